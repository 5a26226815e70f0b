// The game's analytics subscriber: at the RR stage binds the standard subscriber's operations to the
// game's own events (tutorial steps, ad placements, the expansion counter, the save-version check, the
// splash and the money balance).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.KPI/QuenloKPISubscriber.h"
#include "src/Quenlo.Monetizations/Ad.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Brackwell::KPIs {

class MarketKPISubscriber : public Quenlo::KPI::QuenloKPISubscriber {
public:
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<Quenlo::Upgrades::Upgrade> levelExpansions;
    engine::Ref<Quenlo::Monetizations::Monetization> monetization;
    std::vector<std::string> sdks;

    void SubscribeToEventsRR(Quenlo::KPI::KPIManager* kpiManager) override;
    void UnsubscribeToEventsRR(Quenlo::KPI::KPIManager* kpiManager) override;

    void PrintLastLevels(Quenlo::KPI::KPIManager* kpiManager);

    static std::string ChangeToCorrectName(std::string name);
    static std::string GetISName(const std::string& name);
    static std::string GetRVName(const std::string& name);

    static void Describe(engine::Schema<MarketKPISubscriber>& s);

private:
    void TutorialStepChanged(Quenlo::Tutorials::Tutorial* tutorial, Quenlo::Tutorials::Step* step);
    void AdCalled(Quenlo::Monetizations::Ad* ad);
    void AdCallFail(Quenlo::Monetizations::Ad* ad);
    void AdStarted(Quenlo::Monetizations::Ad* ad);
    void AdFail(Quenlo::Monetizations::Ad* ad);
    void AdSuccess(Quenlo::Monetizations::Ad* ad);
    void RewardOffer(Quenlo::Monetizations::RewardVideoAd* ad);
    void RewardAccept(Quenlo::Monetizations::RewardVideoAd* ad);
    void RewardRefused(Quenlo::Monetizations::RewardVideoAd* ad);
    void BoughtNewSector(int32_t oldValue, int32_t newValue);
    void TestDatabase(int32_t actualVersion, int32_t databaseVersion, int32_t minCompatibilityDatabaseVersion);
    void FirstTimeInput();
    void CurrencyUpdate(int32_t oldValue, int32_t newValue);

    // The asset name of the hub's active network adapter.
    std::string NetworkName() const;

    // The assets whose instance events were bound, so the same ones are unbound.
    engine::Ref<Quenlo::Upgrades::Upgrade> subscribedLevels;
    engine::Ref<Quenlo::Bank::Resource> subscribedCurrency;
};

}  // namespace Quenlo::Brackwell::KPIs
