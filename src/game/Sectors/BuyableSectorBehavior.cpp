/*
 * Forwards two purchase events that it gets through ExpansionBuyable to static events carrying
 * this sector, so one subscription covers every instance. SetUp and TearDown must be called in
 * pairs to keep the handlers balanced.
 */
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Sectors {

void BuyableSectorBehavior::SetUp() {
    ExpansionBuyable::SetUp();
    OnExpansionBought.Add(this, &BuyableSectorBehavior::RaiseOnAboutToBuySector);
    OnAfterExpansionBought.Add(this, &BuyableSectorBehavior::RaiseOnSectorBought);
}

void BuyableSectorBehavior::TearDown() {
    ExpansionBuyable::TearDown();
    // Remove names the same object and method as Add did; a handler left behind would still refer
    // to this object after its teardown.
    OnExpansionBought.Remove(this, &BuyableSectorBehavior::RaiseOnAboutToBuySector);
    OnAfterExpansionBought.Remove(this, &BuyableSectorBehavior::RaiseOnSectorBought);
}

void BuyableSectorBehavior::Describe(engine::Schema<BuyableSectorBehavior>& s) {
    s.Field("resource", &BuyableSectorBehavior::resource);
}

}  // namespace Quenlo::Tillbrook::Sectors

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Sectors::BuyableSectorBehavior,
                     "Quenlo.Tillbrook.Sectors.BuyableSectorBehavior",
                     Quenlo::Tillbrook::Interactables::ExpansionBuyable)
