/*
 * Checks after every expansion purchase whether enough of the market has been bought, and if so
 * raises a static event for the rest of the game. The check can be turned off by a field, while
 * CompleteAnyTrigger raises the event without any check.
 */
#include "src/game/NewMarkets/MarketCompleteEvents.h"

#include "engine/core/Types.h"
#include "src/game/Singletons/ExpansionManager.h"

namespace Quenlo::Tillbrook::NewMarkets {

using Singletons::ExpansionManager;

void MarketCompleteEvents::Awake() {
    ExpansionManager::OnAnyExpansionBought.Add(this, &MarketCompleteEvents::CheckCompleteExpansionsThreshold);
}

void MarketCompleteEvents::OnDestroy() {
    ExpansionManager::OnAnyExpansionBought.Remove(this, &MarketCompleteEvents::CheckCompleteExpansionsThreshold);
}

void MarketCompleteEvents::CheckCompleteExpansionsThreshold() {
    // Reaching the threshold exactly counts. The field is in percent and is compared as a
    // fraction, so 80 becomes 0.8. Nothing remembers an earlier trigger, so each further purchase
    // above the threshold raises the event again.
    if (completesOnBoughtExpThreshold && !(ExpansionManager::ExpansionsBoughtPercentage() < NormalizedThreshold()))
        CompleteAnyTrigger();
}

void MarketCompleteEvents::Describe(engine::Schema<MarketCompleteEvents>& s) {
    s.Field("completesOnBoughtExpThreshold", &MarketCompleteEvents::completesOnBoughtExpThreshold)
        .Field("boughtExpansionsThreshold", &MarketCompleteEvents::boughtExpansionsThreshold);
    // Registered by name so that both can also be called from outside the purchase event.
    s.Method("CheckCompleteExpansionsThreshold", &MarketCompleteEvents::CheckCompleteExpansionsThreshold)
        .Method("CompleteAnyTrigger", &MarketCompleteEvents::CompleteAnyTrigger);
}

}  // namespace Quenlo::Tillbrook::NewMarkets

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::MarketCompleteEvents,
                     "Quenlo.Tillbrook.NewMarkets.MarketCompleteEvents", engine::Behaviour)
