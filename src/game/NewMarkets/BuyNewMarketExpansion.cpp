/*
 * Turns the purchase events of one expansion into static events that listeners can follow without
 * holding the instance, and starts the move to the next market once the purchase is done. SetUp
 * and TearDown mirror each other, so each handler added is also removed.
 */
#include "src/game/NewMarkets/BuyNewMarketExpansion.h"

#include "engine/core/Types.h"
#include "src/game/NewMarkets/MarketStageManager.h"

namespace Quenlo::Tillbrook::NewMarkets {

void BuyNewMarketExpansion::SetUp() {
    // The handlers are attached before the base SetUp runs, so an event raised during that call
    // would already reach them.
    OnStartInteraction.Add(this, &BuyNewMarketExpansion::InteractedWithMarketExpansion);
    OnAboutToExpand.Add(this, &BuyNewMarketExpansion::AboutToBuyNewMarketExpansion);
    OnExpansion.Add(this, &BuyNewMarketExpansion::BoughtNewMarketExpansion);
    ExpansionBuyable::SetUp();
}

void BuyNewMarketExpansion::TearDown() {
    OnStartInteraction.Remove(this, &BuyNewMarketExpansion::InteractedWithMarketExpansion);
    OnAboutToExpand.Remove(this, &BuyNewMarketExpansion::AboutToBuyNewMarketExpansion);
    OnExpansion.Remove(this, &BuyNewMarketExpansion::BoughtNewMarketExpansion);
    ExpansionBuyable::TearDown();
}

void BuyNewMarketExpansion::BoughtNewMarketExpansion() {
    // Listeners hear of the purchase before the stage manager starts its transition.
    OnBoughtNewMarketExpansion.Invoke();
    MarketStageManager::TryAdvanceToNextStage(false);
}

}  // namespace Quenlo::Tillbrook::NewMarkets

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::BuyNewMarketExpansion,
                     "Quenlo.Tillbrook.NewMarkets.BuyNewMarketExpansion",
                     Quenlo::Tillbrook::Interactables::ExpansionBuyable)
