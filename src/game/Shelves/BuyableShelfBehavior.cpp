/*
 * Passes the expansion's own events on to the class-wide shelf events. The handlers are attached
 * before the base SetUp, so an event raised inside it is still forwarded, and detached before the
 * base TearDown, so one raised there is not.
 */
#include "src/game/Shelves/BuyableShelfBehavior.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Shelves {

void BuyableShelfBehavior::SetUp() {
    OnExpansion.Add(this, &BuyableShelfBehavior::RaiseOnShelfBought);
    OnAboutToExpand.Add(this, &BuyableShelfBehavior::RaiseOnAboutToBuyShelf);
    ExpansionBuyable::SetUp();
}

void BuyableShelfBehavior::TearDown() {
    OnExpansion.Remove(this, &BuyableShelfBehavior::RaiseOnShelfBought);
    OnAboutToExpand.Remove(this, &BuyableShelfBehavior::RaiseOnAboutToBuyShelf);
    ExpansionBuyable::TearDown();
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::BuyableShelfBehavior, "Quenlo.Tillbrook.Shelves.BuyableShelfBehavior",
                     Quenlo::Tillbrook::Interactables::ExpansionBuyable)
