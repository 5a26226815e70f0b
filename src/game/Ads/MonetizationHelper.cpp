/*
 * Decides when the game asks for interstitial ads and whether another suitcase may spawn. Requests
 * come by two routes: game events, handled by the methods subscribed in SetUp, and a polling loop
 * started in Start. Each route tests the tutorial and its parameters first, then calls TryCall on
 * a placement, for most events after a delay. Suitcase events keep the count that CanSpawnSuitcase
 * compares with the limit, and OnDestroy removes the handlers.
 */
#include "src/game/Ads/MonetizationHelper.h"

#include "engine/core/EventBinding.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Ads/SuitcaseEvents.h"
#include "src/game/ExtensionMethods.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Shelves/BuyableShelfBehavior.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Ads {

using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

MonetizationParameters& MonetizationHelper::MonetizationParams() {
    return Singletons::SceneParameters::GetSceneParameters().MonetizationParameters();
}

// Without a helper instance the answer is no.
bool MonetizationHelper::CanSpawnSuitcase() {
    auto* helper = Instance();
    if (!helper) return false;
    // Pending suitcases take up room as well as spawned ones: with a limit of 3, two spawned and
    // one pending make 3 < 3 false.
    return helper->suitcasesSpawnedNow + helper->suitcasesPendingNow < MonetizationParams().MaxSuitcasesAtOnce();
}

void MonetizationHelper::ReleasePendingSuitcase() {
    // The test keeps the count from going below 0, which would let CanSpawnSuitcase exceed the
    // limit.
    if (suitcasesPendingNow > 0) --suitcasesPendingNow;
}

bool MonetizationHelper::SetUp() {
    // The handlers are added whatever the base step answers, as a removed copy drops them again.
    Singleton<MonetizationHelper>::SetUp();
    SuitcaseEvents::OnSuitcasePlaced.Add(this, &MonetizationHelper::IncreaseSuitcaseCounter);
    SuitcaseEvents::OnSuitcaseRemoved.Add(this, &MonetizationHelper::DecreaseSuitcaseCounter);
    // This parameter turns off the event triggers only; suitcase counting is already subscribed,
    // and Start decides on the timer separately.
    if (MonetizationParams().IgnoreInterstitialEventTriggers()) return true;
    SubscribeTriggers(true);
    return true;
}

void MonetizationHelper::Start() {
    if (MonetizationParams().CallInterstitialsOnTimer()) StartRoutine(InterstitialTimerLoop());
}

void MonetizationHelper::OnDestroy() {
    SuitcaseEvents::OnSuitcasePlaced.Remove(this, &MonetizationHelper::IncreaseSuitcaseCounter);
    SuitcaseEvents::OnSuitcaseRemoved.Remove(this, &MonetizationHelper::DecreaseSuitcaseCounter);
    // Not tied to the parameter read in SetUp, so the triggers are removed even if its value has
    // changed since.
    SubscribeTriggers(false);
}

// Adding and removing share this one list, so a trigger added here is also removed on destruction.
void MonetizationHelper::SubscribeTriggers(bool add) {
    engine::Bind(add, MarketPhaseManager::OnMarketPhaseAboutToChange, this,
                 &MonetizationHelper::MarketOpenInterstitial);
    engine::Bind(add, Interactables::DirtClumpBehavior::OnAnyDirtCleaned, this,
                 &MonetizationHelper::DirtCleanedInterstitial);
    engine::Bind(add, Sectors::BuyableSectorBehavior::OnAfterBuySector, this,
                 &MonetizationHelper::BoughtSectorInterstitial);
    engine::Bind(add, Shelves::BuyableShelfBehavior::OnShelfBought, this, &MonetizationHelper::BoughtShelfInterstitial);
    engine::Bind(add, Quenlo::Upgrades::Upgrade::OnAnyUpdateLevel, this,
                 &MonetizationHelper::BoughtUpgradeInterstitial);
}

engine::Routine MonetizationHelper::InterstitialTimerLoop() {
    // Without a placement the loop ends before its first wait and is not started again.
    if (!interstitial) co_return;
    for (;;) {
        // The wait stands at the top so that every continue below passes through it; otherwise a
        // closed market or unfinished tutorial would spin the loop within one frame. It also means
        // the first attempt comes only after a full interval.
        co_await ExtensionMethods::WaitForSecondsLite(this, timerCheckEveryXSeconds);
        auto& params = MonetizationParams();
        if (params.IttRequiresMarketOpen() && !MarketPhaseManager::IsInPhase(EMarketPhase::Open)) continue;
        if (!TutorialDone()) continue;
        // Fetched again after each wait, because the placement may have been destroyed meanwhile;
        // that ends the loop for good.
        auto* placement = interstitial.Get();
        if (!placement) co_return;
        // While another ad is on screen the placement's cooldown starts over, so no interstitial follows it
        // straight away.
        if (Quenlo::Monetizations::MonetizationAnchor::IsShowingAd())
            placement->ResetTimers();
        else
            placement->TryCall();
    }
}

// The Ref is held by value across the wait, so a placement that is unset or destroyed by then is
// skipped. The tutorial and parameter tests made by the caller are not repeated after the delay.
engine::Routine MonetizationHelper::ISDelayed(float delay, engine::Ref<Ad> interstitialAd) {
    co_await engine::Seconds{delay};
    if (auto* placement = interstitialAd.Get()) placement->TryCall();
}

void MonetizationHelper::Delayed(float delay, Ad* placement) {
    StartRoutine(ISDelayed(delay, engine::Ref<Ad>(placement)));
}

void MonetizationHelper::MarketOpenInterstitial(EMarketPhase previousPhase) {
    if (!TutorialDone() || !MonetizationParams().InterstitialOpenMarketTrigger()) return;
    // Only a change out of Closed counts, so a return to Open from some other phase asks for no
    // ad.
    if (previousPhase != EMarketPhase::Closed) return;
    // An available rewarded interstitial takes precedence, and openMarketStart is then not called.
    // With that placement unset, the check is passed over.
    if (auto* rewarded = rewardedInterstitial.Get(); rewarded && rewarded->IsAvailable()) return;
    if (auto* placement = openMarketStart.Get()) placement->TryCall();
}

// The flag is read when the dirt is cleaned, and the delay runs from that moment. Each cleaning
// starts its own routine, so several can be waiting at once.
void MonetizationHelper::DirtCleanedInterstitial(Interactables::DirtClumpBehavior*) {
    if (!TutorialDone() || !MonetizationParams().InterstitialRewardCleaningTrigger()) return;
    Delayed(cleaningDelayTrigger, cleaningSectorReward.Get());
}

void MonetizationHelper::BoughtSectorInterstitial(Sectors::BuyableSectorBehavior*) {
    if (!TutorialDone() || !MonetizationParams().InterstitialNewExpansionTrigger()) return;
    Delayed(buySectorDelayTrigger, interstitialExpansion.Get());
}

void MonetizationHelper::BoughtShelfInterstitial(Shelves::BuyableShelfBehavior*) {
    if (!TutorialDone() || !MonetizationParams().InterstitialNewShelfTrigger()) return;
    Delayed(boughtShelfDelayTrigger, boughtShelf.Get());
}

// The previous level is ignored: reaching level 1 consults the hiring flag, reaching level 3 the
// upgrade flag. Both cases use the same delay and the same placement.
void MonetizationHelper::BoughtUpgradeInterstitial(Quenlo::Upgrades::Upgrade*, int32_t, int32_t newValue) {
    if (!TutorialDone()) return;
    auto& params = MonetizationParams();
    // The new level alone tells hiring (locked to 0 or 1) from upgrading.
    const bool flag =
        newValue <= 1 ? params.InterstitialHiredWorkerTrigger() : params.InterstitialUpgradeWorkerTrigger();
    if (!flag) return;
    Delayed(upgradeDelayTrigger, boughtUpgrade.Get());
}

void MonetizationHelper::Describe(engine::Schema<MonetizationHelper>& s) {
    // The suitcase counts are not described here, since they are kept up at run time by the events
    // and not authored.
    s.Field("tutorial", &MonetizationHelper::tutorial)
        .Field("boughtShelf", &MonetizationHelper::boughtShelf)
        .Field("interstitialExpansion", &MonetizationHelper::interstitialExpansion)
        .Field("cleaningSectorReward", &MonetizationHelper::cleaningSectorReward)
        .Field("boughtUpgrade", &MonetizationHelper::boughtUpgrade)
        .Field("interstitial", &MonetizationHelper::interstitial)
        .Field("rewardedInterstitial", &MonetizationHelper::rewardedInterstitial)
        .Field("openMarketStart", &MonetizationHelper::openMarketStart)
        .Field("timerCheckEveryXSeconds", &MonetizationHelper::timerCheckEveryXSeconds)
        .Field("boughtShelfDelayTrigger", &MonetizationHelper::boughtShelfDelayTrigger)
        .Field("cleaningDelayTrigger", &MonetizationHelper::cleaningDelayTrigger)
        .Field("buySectorDelayTrigger", &MonetizationHelper::buySectorDelayTrigger)
        .Field("upgradeDelayTrigger", &MonetizationHelper::upgradeDelayTrigger);
}

}  // namespace Quenlo::Tillbrook::Ads

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Ads::MonetizationHelper, "Quenlo.Tillbrook.Ads.MonetizationHelper",
                     Quenlo::Utils::SingletonBase)
