#include "src/game/Ads/MonetizationHelper.h"

#include "engine/core/Types.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Ads {

using Singletons::MarketPhaseManager;

MonetizationParameters& MonetizationHelper::MonetizationParams() {
    return Singletons::SceneParameters::GetSceneParameters().MonetizationParameters();
}

bool MonetizationHelper::SetUp() {
    // The handlers are added whatever the base step answers, as a removed copy drops them again.
    Singleton<MonetizationHelper>::SetUp();
    if (MonetizationParams().IgnoreInterstitialEventTriggers()) return true;
    MarketPhaseManager::OnMarketPhaseAboutToChange.Add(this, &MonetizationHelper::MarketOpenInterstitial);
    return true;
}

void MonetizationHelper::OnDestroy() {
    MarketPhaseManager::OnMarketPhaseAboutToChange.Remove(this, &MonetizationHelper::MarketOpenInterstitial);
}

void MonetizationHelper::MarketOpenInterstitial(Singletons::EMarketPhase previousPhase) {
    if (!TutorialDone() || !MonetizationParams().InterstitialOpenMarketTrigger()) return;
    if (previousPhase != Singletons::EMarketPhase::Closed) return;
    if (auto* rewarded = rewardedInterstitial.Get(); rewarded && rewarded->IsAvailable()) return;
    if (auto* placement = openMarketStart.Get()) placement->TryCall();
}

void MonetizationHelper::Describe(engine::Schema<MonetizationHelper>& s) {
    s.Field("tutorial", &MonetizationHelper::tutorial)
        .Field("rewardedInterstitial", &MonetizationHelper::rewardedInterstitial)
        .Field("openMarketStart", &MonetizationHelper::openMarketStart);
}

}  // namespace Quenlo::Tillbrook::Ads

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Ads::MonetizationHelper, "Quenlo.Tillbrook.Ads.MonetizationHelper",
                     Quenlo::Utils::SingletonBase)
