/*
 * Turns game events into analytics reports. Subscribing binds handlers to static events and to two
 * assets, and each handler builds a name and calls an operation inherited from the standard
 * subscriber. Level progress is reported from three places: a bought sector, the first splash, and
 * a replay of past levels after the save-version check. Unsubscribing has to mirror subscribing,
 * so an event added in one must be removed in the other.
 */
#include "src/game/KPIs/MarketKPISubscriber.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "src/Quenlo.KPI/KPIManager.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.SaveSystem/ClearSaveDataBeforeVersion.h"
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"

namespace Quenlo::Brackwell::KPIs {

using Quenlo::Monetizations::Ad;
using Quenlo::Monetizations::InterstitialAd;
using Quenlo::Monetizations::RewardVideoAd;
using Quenlo::SaveSystem::ClearSaveDataBeforeVersion;
using Quenlo::Tutorials::Tutorial;
using Quenlo::Utils::SplashScreenController;

void MarketKPISubscriber::SubscribeToEventsRR(Quenlo::KPI::KPIManager* kpiManager) {
    QuenloKPISubscriber::SubscribeToEventsRR(kpiManager);
    Tutorial::OnAnyStepCompleted.Add(this, &MarketKPISubscriber::TutorialStepChanged);
    Ad::OnAnyCall.Add(this, &MarketKPISubscriber::AdCalled);
    Ad::OnAnyCallFail.Add(this, &MarketKPISubscriber::AdCallFail);
    Ad::OnAnyStart.Add(this, &MarketKPISubscriber::AdStarted);
    Ad::OnAnyFail.Add(this, &MarketKPISubscriber::AdFail);
    Ad::OnAnySuccess.Add(this, &MarketKPISubscriber::AdSuccess);
    RewardVideoAd::OnAnyOffer.Add(this, &MarketKPISubscriber::RewardOffer);
    RewardVideoAd::OnAnyAccept.Add(this, &MarketKPISubscriber::RewardAccept);
    RewardVideoAd::OnAnyRefused.Add(this, &MarketKPISubscriber::RewardRefused);
    // An unassigned asset is skipped, and the rest of the subscriptions still go ahead.
    if (auto* levels = levelExpansions.Get()) {
        levels->OnIncreaseLevel.Add(this, &MarketKPISubscriber::BoughtNewSector);
        subscribedLevels.Reset(levels);
    }
    ClearSaveDataBeforeVersion::OnPosTestDatabase.Add(this, &MarketKPISubscriber::TestDatabase);
    SplashScreenController::OnSplashScreenStarted.Add(this, &MarketKPISubscriber::FirstTimeInput);
    if (auto* money = currency.Get()) {
        money->OnUpdateResource.Add(this, &MarketKPISubscriber::CurrencyUpdate);
        subscribedCurrency.Reset(money);
    }
}

void MarketKPISubscriber::UnsubscribeToEventsRR(Quenlo::KPI::KPIManager* kpiManager) {
    QuenloKPISubscriber::UnsubscribeToEventsRR(kpiManager);
    Tutorial::OnAnyStepCompleted.Remove(this, &MarketKPISubscriber::TutorialStepChanged);
    Ad::OnAnyCall.Remove(this, &MarketKPISubscriber::AdCalled);
    Ad::OnAnyCallFail.Remove(this, &MarketKPISubscriber::AdCallFail);
    Ad::OnAnyStart.Remove(this, &MarketKPISubscriber::AdStarted);
    Ad::OnAnyFail.Remove(this, &MarketKPISubscriber::AdFail);
    Ad::OnAnySuccess.Remove(this, &MarketKPISubscriber::AdSuccess);
    RewardVideoAd::OnAnyOffer.Remove(this, &MarketKPISubscriber::RewardOffer);
    RewardVideoAd::OnAnyAccept.Remove(this, &MarketKPISubscriber::RewardAccept);
    RewardVideoAd::OnAnyRefused.Remove(this, &MarketKPISubscriber::RewardRefused);
    // Static events can be removed by name, but this one belongs to an asset, so it is removed
    // from the asset remembered at binding and not from whatever levelExpansions names now.
    if (auto* levels = subscribedLevels.Get())
        levels->OnIncreaseLevel.Remove(this, &MarketKPISubscriber::BoughtNewSector);
    subscribedLevels.Reset();
    ClearSaveDataBeforeVersion::OnPosTestDatabase.Remove(this, &MarketKPISubscriber::TestDatabase);
    SplashScreenController::OnSplashScreenStarted.Remove(this, &MarketKPISubscriber::FirstTimeInput);
    if (auto* money = subscribedCurrency.Get())
        money->OnUpdateResource.Remove(this, &MarketKPISubscriber::CurrencyUpdate);
    // Forgetting the asset makes a second unsubscribe skip this step.
    subscribedCurrency.Reset();
}

// Takes the name by value and edits that copy, so the caller's string is unchanged. "Double Cash"
// becomes "Double_Cash", and GetISName then gives "IS_Triggered_by_Double_Cash".
std::string MarketKPISubscriber::ChangeToCorrectName(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::string MarketKPISubscriber::GetISName(const std::string& name) {
    return "IS_Triggered_by_" + ChangeToCorrectName(name);
}

std::string MarketKPISubscriber::GetRVName(const std::string& name) { return "RV_" + ChangeToCorrectName(name); }

// Gives an empty string when there is no hub or no active method; the ad report is still sent,
// with that empty name.
std::string MarketKPISubscriber::NetworkName() const {
    auto* hub = monetization.Get();
    auto* method = hub ? hub->Method() : nullptr;
    return method ? method->Name() : std::string();
}

void MarketKPISubscriber::TutorialStepChanged(Tutorial*, Quenlo::Tutorials::Step* step) {
    if (!step) return;
    std::string name = step->Name();
    // Step names lose their spaces instead of gaining underscores as ad names do: "Pick Up Box" is
    // sent as "PickUpBox".
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    TutorialStep(name);
}

// Reports interstitials and lets other ads pass silently. A null ad is harmless here and in the
// other casting handlers, because dynamic_cast of null gives null and no branch is taken.
void MarketKPISubscriber::AdCalled(Ad* ad) {
    if (dynamic_cast<InterstitialAd*>(ad)) InterstitialCalled(GetISName(ad->Name()));
}

void MarketKPISubscriber::AdCallFail(Ad* ad) {
    if (dynamic_cast<InterstitialAd*>(ad))
        InterstitialFailShow(NetworkName(), GetISName(ad->Name()));
    else if (dynamic_cast<RewardVideoAd*>(ad))
        RewardedVideoFailShow(NetworkName(), GetRVName(ad->Name()));
}

// A rewarded video counts as shown when it starts, while an interstitial is reported as shown in
// AdSuccess. Moving either would change what the numbers mean.
void MarketKPISubscriber::AdStarted(Ad* ad) {
    if (dynamic_cast<RewardVideoAd*>(ad)) RewardedVideoShow(NetworkName(), GetRVName(ad->Name()));
}

void MarketKPISubscriber::AdFail(Ad*) {}

void MarketKPISubscriber::AdSuccess(Ad* ad) {
    if (dynamic_cast<InterstitialAd*>(ad))
        InterstitialShow(NetworkName(), GetISName(ad->Name()));
    else if (dynamic_cast<RewardVideoAd*>(ad))
        RewardedReceived(NetworkName(), GetRVName(ad->Name()));
}

void MarketKPISubscriber::RewardOffer(RewardVideoAd* ad) {
    if (ad) RewardedVideoOffered(GetRVName(ad->Name()));
}

void MarketKPISubscriber::RewardAccept(RewardVideoAd* ad) {
    if (ad) RewardedVideoAccepted(GetRVName(ad->Name()));
}

void MarketKPISubscriber::RewardRefused(RewardVideoAd* ad) {
    if (ad) RewardedVideoRefused(GetRVName(ad->Name()));
}

// The new value is the level just finished: a change to 3 completes level 3 and starts level 4.
// The old value is ignored, so one event gives one completion and one start.
void MarketKPISubscriber::BoughtNewSector(int32_t, int32_t newValue) {
    LevelComplete(newValue);
    LevelStart(newValue + 1);
}

void MarketKPISubscriber::TestDatabase(int32_t actualVersion, int32_t databaseVersion, int32_t) {
    // Both conditions must hold: 4 against 5 replays the levels, 5 against 5 does not, and a
    // database version of 6 does not either.
    if (actualVersion < databaseVersion && databaseVersion == 5) PrintLastLevels(Manager());
}

void MarketKPISubscriber::PrintLastLevels(Quenlo::KPI::KPIManager* kpiManager) {
    manager.Reset(kpiManager);
    // A missing upgrade gives -1, so the loop below does not run and nothing is reported.
    const int32_t last = levelExpansions ? levelExpansions->Level() : -1;
    // Level 0 has no completion, and the counter moves on between the two reports. With last at 2
    // the order is start 1, complete 1, start 2, complete 2, start 3, which ends just as
    // BoughtNewSector does for a new value of 2.
    for (int32_t level = 0; level <= last;) {
        if (level != 0) LevelComplete(level);
        ++level;
        LevelStart(level);
    }
}

void MarketKPISubscriber::FirstTimeInput() {
    for (auto& name : sdks) SDKInitialized(name);
    FirstPlayerInput();
    auto* m = Manager();
    // The flag keeps the start of level 1 from being sent again, while the SDK and input reports
    // above go out on each splash. Without a manager there is nowhere to keep the flag, so the
    // level start is not sent.
    if (!m || m->HasFlag("Level1Start", true)) return;
    m->SetFlag("Level1Start", true);
    LevelStart(1);
}

void MarketKPISubscriber::CurrencyUpdate(int32_t oldValue, int32_t newValue) {
    // Only gains are reported, and the value sent is the new balance, not the difference: 10 to 15
    // sends 15, and 15 to 5 sends nothing.
    if (oldValue < newValue) TotalUnitsCollected("Unit", newValue);
}

void MarketKPISubscriber::Describe(engine::Schema<MarketKPISubscriber>& s) {
    s.Field("currency", &MarketKPISubscriber::currency)
        .Field("levelExpansions", &MarketKPISubscriber::levelExpansions)
        .Field("monetization", &MarketKPISubscriber::monetization)
        .Field("sdks", &MarketKPISubscriber::sdks);
}

}  // namespace Quenlo::Brackwell::KPIs

ENGINE_REGISTER_TYPE(Quenlo::Brackwell::KPIs::MarketKPISubscriber, "Quenlo.Brackwell.KPIs.MarketKPISubscriber",
                     Quenlo::KPI::QuenloKPISubscriber)
