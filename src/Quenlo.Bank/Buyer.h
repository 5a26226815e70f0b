// The player's payer: while it overlaps a trigger holding buyables it pays into them tick by tick, each
// tick's size and the pause after it set by the pacing asset.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/IBuyable.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationMethod.h"
#include "src/Quenlo.Bank/TriggerTransactor.h"

namespace Quenlo::Bank {

class Buyer : public TriggerTransactor {
public:
    bool useCache = true;  // pay from the per-frame step over remembered triggers
    engine::AuthoredEvent<int32_t> onBuyEditorEvent;

    static inline engine::Event<Buyer*, IBuyable*> OnEnteredABuyable;
    static inline engine::Event<Buyer*, IBuyable*> OnExitOfBuyable;
    static inline engine::Event<Buyer*, int32_t> OnAnyBuy;
    engine::Event<int32_t> OnBuy;

    // One tick into one buyable; nothing when it cannot pay at least 1.
    void TryBuy(IBuyable& buyable, engine::Transform& trigger);

    static void Describe(engine::Schema<Buyer>& s);

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    struct Remembered {
        engine::Ref<engine::SceneObject> object;
        std::vector<engine::Ref<IBuyable>> buyables;
    };

    std::vector<Remembered> buyableObjectsCache;  // in entry order
};

}  // namespace Quenlo::Bank
