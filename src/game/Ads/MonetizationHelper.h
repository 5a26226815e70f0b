// The game's ad policy singleton: requests interstitials on a timer and a moment after game events (the
// market opening, dirt cleaned, a sector, a shelf or an upgrade level bought), and counts the live money
// suitcases against their cap.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Monetizations/Ad.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/Singletons/MonetizationParameters.h"

namespace Quenlo::Upgrades {
class Upgrade;
}
namespace Quenlo::Tillbrook::Interactables {
class DirtClumpBehavior;
}
namespace Quenlo::Tillbrook::Sectors {
class BuyableSectorBehavior;
}
namespace Quenlo::Tillbrook::Shelves {
class BuyableShelfBehavior;
}

namespace Quenlo::Tillbrook::Ads {

class MonetizationHelper : public Quenlo::Utils::Singleton<MonetizationHelper> {
public:
    using Ad = Quenlo::Monetizations::Ad;

    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<Ad> boughtShelf;
    engine::Ref<Ad> interstitialExpansion;
    engine::Ref<Ad> cleaningSectorReward;
    engine::Ref<Ad> boughtUpgrade;
    engine::Ref<Ad> interstitial;
    engine::Ref<Ad> rewardedInterstitial;
    engine::Ref<Ad> openMarketStart;
    float timerCheckEveryXSeconds = 1.f;
    int32_t suitcasesSpawnedNow = 0;  // run-time
    float boughtShelfDelayTrigger = 1.f;
    float cleaningDelayTrigger = 1.f;
    float buySectorDelayTrigger = 1.f;
    float upgradeDelayTrigger = 1.f;

    // Nothing in the game raises it yet; the rewarded-interstitial panel, the avatar and the close-up
    // camera listen.
    static inline engine::Event<> OnShowRewardablePopup;

    // The current scene's record, read at every call.
    static MonetizationParameters& MonetizationParams();
    // Live suitcases plus the delayed spawns still waiting to place one, below the cap; false without a
    // helper.
    static bool CanSpawnSuitcase();

    void IncreaseSuitcaseCounter() { ++suitcasesSpawnedNow; }
    void DecreaseSuitcaseCounter() { --suitcasesSpawnedNow; }
    // A spawn point's delayed spawn counts against the cap from its start until it places its suitcase or
    // is given up, so the manager does not start a new one every frame of the delay.
    void AddPendingSuitcase() { ++suitcasesPendingNow; }
    void ReleasePendingSuitcase();
    int32_t SuitcasesPendingNow() const { return suitcasesPendingNow; }

    void MarketOpenInterstitial(Singletons::EMarketPhase previousPhase);
    void DirtCleanedInterstitial(Interactables::DirtClumpBehavior* clump);
    void BoughtSectorInterstitial(Sectors::BuyableSectorBehavior* sector);
    void BoughtShelfInterstitial(Shelves::BuyableShelfBehavior* shelf);
    void BoughtUpgradeInterstitial(Quenlo::Upgrades::Upgrade* upgrade, int32_t oldValue, int32_t newValue);

    static void Describe(engine::Schema<MonetizationHelper>& s);

protected:
    bool SetUp() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine InterstitialTimerLoop();
    engine::Routine ISDelayed(float delay, engine::Ref<Ad> interstitialAd);
    void Delayed(float delay, Ad* placement);
    void SubscribeTriggers(bool add);
    // No main tutorial set: nothing to wait for.
    bool TutorialDone() const { return !tutorial || tutorial->IsDone(); }

    int32_t suitcasesPendingNow = 0;
};

}  // namespace Quenlo::Tillbrook::Ads
