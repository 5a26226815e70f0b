// The player's taker: while it overlaps a trigger holding collectables it takes from them tick by tick.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/IBuyable.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationMethod.h"
#include "src/Quenlo.Bank/TriggerTransactor.h"

namespace Quenlo::Bank {

class Collector : public TriggerTransactor {
public:
    engine::AuthoredEvent<int32_t> onCollectEditorEvent;

    static inline engine::Event<Collector*, int32_t> OnAnyCollect;
    engine::Event<int32_t> OnCollect;

    // One tick from one collectable; nothing when it gives less than 1.
    void TryCollect(ICollectable& collectable, engine::Transform& trigger);

    static void Describe(engine::Schema<Collector>& s);

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Quenlo::Bank
