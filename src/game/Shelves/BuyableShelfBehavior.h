// The expansion that builds a shelf once the player has paid for it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Schema.h"
#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Tillbrook::Shelves {

// Its two events are static, so a listener subscribes once for every buyable shelf and tells them
// apart by the pointer passed along.
class BuyableShelfBehavior : public Interactables::ExpansionBuyable {
public:
    static inline engine::Event<BuyableShelfBehavior*> OnAboutToBuyShelf;
    static inline engine::Event<BuyableShelfBehavior*> OnShelfBought;

    Interactables::EExpansionTypes ExpansionType() const override { return Interactables::EExpansionTypes::Shelf; }
    // These take no arguments because the expansion's events carry none; they add this object as
    // the sender.
    void RaiseOnShelfBought() { OnShelfBought.Invoke(this); }
    void RaiseOnAboutToBuyShelf() { OnAboutToBuyShelf.Invoke(this); }

    static void Describe(engine::Schema<BuyableShelfBehavior>&) {}

protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace Quenlo::Tillbrook::Shelves
