// A timed special offer on an exotic shelf: while boosted the shelf refills itself and its product sells.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Shelves {

class Shelf;

class ShelfBoost : public engine::Behaviour {
public:
    static inline engine::Event<ShelfBoost*> OnShelfCanBeBoosted;
    static inline engine::Event<ShelfBoost*> OnShelfBoosted;
    static inline engine::Event<ShelfBoost*> OnBoostRanOut;
    engine::Event<> OnPlayerNearBoostShelf;
    engine::Event<> OnPlayerLeftBoostShelf;

    bool IsBoosted() const;
    Shelf* ShelfBehavior() const { return shelfBehavior.Get(); }
    void AllowBoost();
    void ActivateBoostEffect();
    void EndBoostEffect();

    static void Describe(engine::Schema<ShelfBoost>& s);

protected:
    engine::Ref<Shelf> shelfBehavior;
};

}  // namespace Quenlo::Tillbrook::Shelves
