// The ad policy: the market leaving Closed requests the open-market interstitial at once; the timer check
// requests its interstitial every period (or restarts its cooldown while another ad shows); each game event
// requests its placement after its delay; nothing before the main tutorial or with a trigger off.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "../MarketFixture.h"
#include "AdHub.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Shelves/BuyableShelfBehavior.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace {

using engine::PublisherRequest;
using Quenlo::Monetizations::Ad;
using Quenlo::Monetizations::InterstitialAd;
using Quenlo::Tillbrook::Ads::MonetizationHelper;
using Quenlo::Tillbrook::Ads::MonetizationParameters;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;

// Fifty steps make a second. The tests stop 0.05 s or more before or after a deadline, so rounding
// to whole frames can't change a result.
constexpr double kFrame = 0.02;

// Builds the hub, two interstitials and a finished tutorial once per test, while the policy itself
// is made on demand by Helper. Calls are counted per placement through the event shared by all
// ads, so a request to the wrong placement is seen as well.
class MonetizationHelperTest : public markettest::MarketTest {
protected:
    MonetizationHelperTest() : ads(rt()) {
        openMarket = ads.Interstitial("OpenMarket");
        rewarded = ads.Interstitial("RewardedInterstitial");
        rewarded->isRewarded = true;
        tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Main");
        tutorial->steps.emplace_back(rt().CreateAsset<Quenlo::Tutorials::Step>("Only"));
        // The tutorial has a single step, so index 1 is past the end and means done. Tests set it
        // back to 0 for a tutorial still under way.
        tutorial->SetIndex(1);
        On(Ad::OnAnyCall, [this](Ad* ad) { ++calls[ad]; });
    }

    // Each call adds another policy that listens to the same global events. A test that loops must
    // destroy the old one first, and must set any tuning that is read at creation before it calls
    // this.
    MonetizationHelper& Helper() {
        auto& helper = Add<MonetizationHelper>("AdPolicy");
        helper.tutorial.Reset(tutorial);
        helper.openMarketStart.Reset(openMarket);
        helper.rewardedInterstitial.Reset(rewarded);
        return helper;
    }
    // How often the placement was called (shown or not).
    int& Calls(Ad* placement) { return calls[placement]; }
    // Placements that were only looked up through Calls have an entry of zero and add nothing to
    // the sum.
    int CallsBesides(Ad* placement) {
        int total = 0;
        for (auto& [ad, count] : calls) total += ad != placement ? count : 0;
        return total;
    }
    MonetizationParameters& Params() { return tuning->MonetizationParameters(); }

    adstest::AdHub ads;
    InterstitialAd* openMarket = nullptr;
    InterstitialAd* rewarded = nullptr;
    Quenlo::Tutorials::Tutorial* tutorial = nullptr;
    std::map<Ad*, int> calls;
};

TEST_F(MonetizationHelperTest, OpeningRequestsTheOpenMarketInterstitialOnlyWhenEverythingAllowsIt) {
    struct Case {
        const char* what;
        // The phase the market is leaving, which is what the event passes: Closed means it is
        // about to open.
        EMarketPhase left;
        bool tutorialDone, triggerOn, ignoreTriggers, rewardedAvailable;
        size_t shown;
    };
    // The first row allows the ad. Each later row changes exactly one of its conditions, so a zero
    // there can be put down to that condition alone.
    const Case cases[] = {
        {"the market opens", EMarketPhase::Closed, true, true, false, false, 1},
        {"the market closes", EMarketPhase::Open, true, true, false, false, 0},
        {"before the main tutorial is done", EMarketPhase::Closed, false, true, false, false, 0},
        {"the opening trigger off", EMarketPhase::Closed, true, false, false, false, 0},
        {"event triggers ignored at creation", EMarketPhase::Closed, true, true, true, false, 0},
        {"the rewarded interstitial offered instead", EMarketPhase::Closed, true, true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tutorial->SetIndex(c.tutorialDone ? 1 : 0);
        Params().interstitial_openMarket_trigger = c.triggerOn;
        Params().ignoreInterstitialEventTriggers = c.ignoreTriggers;
        rewarded->enabled = c.rewardedAvailable;
        auto& helper = Helper();
        ads.Ready();
        // Cleared after the reload, so the count below covers this case's requests only.
        ads.sdk().ClearRequests();
        ASSERT_TRUE(openMarket->IsAvailable()) << "only the policy holds it back";

        MarketPhaseManager::OnMarketPhaseAboutToChange.Invoke(c.left);
        EXPECT_EQ(ads.sdk().CountOf(PublisherRequest::Call::ShowInterstitial), c.shown) << "at once, no delay";
        // Five frames let anything the request started run out before the policy goes.
        rt().StepSeconds(0.1, kFrame);
        // The policy must be gone before the next case raises the event, or two of them would
        // answer it.
        rt().DestroyImmediate(&helper.Owner());
    }
}

TEST_F(MonetizationHelperTest, TimerCheckCallsItsInterstitialEveryPeriodWhenAllowed) {
    struct Case {
        const char* what;
        bool onTimer, requiresOpen, tutorialDone, placementSet;
        int callsAfterTwoPeriods;
    };
    const Case cases[] = {
        {"every period", true, false, true, true, 2},
        {"the timer check off", false, false, true, true, 0},
        {"the market must be open and is closed", true, true, true, true, 0},
        {"before the main tutorial is done", true, false, false, true, 0},
        {"no interstitial set", true, false, true, false, 0},
    };
    // Nothing in this test opens the market, so the case that needs it open finds it closed.
    Add<MarketPhaseManager>("Phases");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Params().callInterstitialsOnTimer = c.onTimer;
        Params().ittRequiresMarketOpen = c.requiresOpen;
        tutorial->SetIndex(c.tutorialDone ? 1 : 0);
        // A new placement for each case starts with a count of zero, although the map is not
        // cleared between cases.
        auto* timed = ads.Interstitial("Timed");
        // The reference stays good while other placements are added, as a std::map doesn't move
        // its entries. Clearing the map would break it.
        int& count = Calls(timed);
        auto& helper = Helper();
        helper.timerCheckEveryXSeconds = 1.5f;
        if (c.placementSet) helper.interstitial.Reset(timed);
        // Just short of the 1.5 s period. The next 1.6 s bring the total to 3.05 s, past the
        // checks at 1.5 and 3.0 but well before the one at 4.5.
        rt().StepSeconds(1.45, kFrame);
        EXPECT_EQ(count, 0) << "the first check comes one period after the start";
        rt().StepSeconds(1.6, kFrame);
        EXPECT_EQ(count, c.callsAfterTwoPeriods);
        rt().DestroyImmediate(&helper.Owner());
    }
}

TEST_F(MonetizationHelperTest, TimerCheckRestartsTheCooldownInsteadWhileAnotherAdShows) {
    Params().callInterstitialsOnTimer = true;
    // A cooldown of 0 still gives the placement a timer, whose restarts are counted below. Left
    // out, the argument is -1 and there would be no timer.
    auto* timed = ads.Interstitial("Timed", 0.f);
    int& count = Calls(timed);
    int restarts = 0;
    On(timed->Timer()->OnResetTimer, [&restarts] { ++restarts; });
    Helper().interstitial.Reset(timed);
    // Long enough for the video to be showing at all the checks in the 3.05 s that follow.
    ads.sdk().Settings().rewardedVideo.showSeconds = 10.f;
    ASSERT_TRUE(ads.Rewarded("Video")->TryCall());
    ASSERT_TRUE(ads.hub->IsShowingAd());

    rt().StepSeconds(3.05, kFrame);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(restarts, 3) << "once per period while the video shows";
}

TEST_F(MonetizationHelperTest, EachGameEventCallsItsOwnPlacementAfterItsDelay) {
    using Quenlo::Tillbrook::Interactables::DirtClumpBehavior;
    using Quenlo::Tillbrook::Sectors::BuyableSectorBehavior;
    using Quenlo::Tillbrook::Shelves::BuyableShelfBehavior;
    using Quenlo::Upgrades::Upgrade;
    using H = MonetizationHelper;
    using P = MonetizationParameters;
    // The pointers to members let one loop body fill, time and switch off a different field of the
    // policy and its tuning for each event.
    struct Case {
        const char* what;
        std::function<void()> raise;
        engine::Ref<Ad> H::*placement;
        float H::*delay;
        bool P::*flag;
    };
    // An upgrade event carries the old and the new level, with -1 for locked. New levels 0 and 1
    // go by the hiring trigger and 2 by the upgrade trigger, yet both use the same placement and
    // delay.
    const Case cases[] = {
        {"dirt cleaned", [] { DirtClumpBehavior::OnAnyDirtCleaned.Invoke(nullptr); }, &H::cleaningSectorReward,
         &H::cleaningDelayTrigger, &P::interstitial_rewardCleaning_trigger},
        {"a sector bought", [] { BuyableSectorBehavior::OnAfterBuySector.Invoke(nullptr); }, &H::interstitialExpansion,
         &H::buySectorDelayTrigger, &P::interstitial_newExpansion_trigger},
        {"a shelf bought", [] { BuyableShelfBehavior::OnShelfBought.Invoke(nullptr); }, &H::boughtShelf,
         &H::boughtShelfDelayTrigger, &P::interstitial_newShelf_trigger},
        {"a worker hired (locked to 0)", [] { Upgrade::OnAnyUpdateLevel.Invoke(nullptr, -1, 0); }, &H::boughtUpgrade,
         &H::upgradeDelayTrigger, &P::interstitial_hiredWorker_trigger},
        {"a worker hired (to level 1)", [] { Upgrade::OnAnyUpdateLevel.Invoke(nullptr, 0, 1); }, &H::boughtUpgrade,
         &H::upgradeDelayTrigger, &P::interstitial_hiredWorker_trigger},
        {"a worker upgraded (to level 2)", [] { Upgrade::OnAnyUpdateLevel.Invoke(nullptr, 1, 2); }, &H::boughtUpgrade,
         &H::upgradeDelayTrigger, &P::interstitial_upgradeWorker_trigger},
    };
    engine::Ref<Ad> H::*const all[] = {&H::cleaningSectorReward, &H::interstitialExpansion, &H::boughtShelf,
                                       &H::boughtUpgrade};
    for (const auto& c : cases) {
        // Variant 0 must lead to a call, 1 has the event's own trigger off, and 2 has the tutorial
        // unfinished.
        for (int variant = 0; variant < 3; ++variant) {
            const bool allowed = variant == 0;
            SCOPED_TRACE(std::string(c.what) + (variant == 1   ? ", its trigger off"
                                                : variant == 2 ? ", tutorial not done"
                                                               : ""));
            // Fresh parameters undo the trigger that an earlier variant switched off. Variant 0
            // relies on the triggers being on by default.
            tuning->monetizationParameters = P{};
            // The other trigger of the same event stays on, so only the new level can have chosen.
            if (variant == 1) Params().*c.flag = false;
            tutorial->SetIndex(variant == 2 ? 0 : 1);
            auto& helper = Helper();
            // All four fields get a placement of their own before the target replaces one of them.
            // An event that picks the wrong field is then counted by CallsBesides, where an empty
            // field would hide it.
            for (auto field : all) (helper.*field).Reset(ads.Interstitial("Other"));
            auto* target = ads.Interstitial("Target");
            (helper.*c.placement).Reset(target);
            helper.*c.delay = 0.7f;
            // Without this, the call made in an earlier variant would still be in the sum of the
            // other placements.
            calls.clear();

            c.raise();
            // 0.6 s is short of the 0.7 s delay, and the next 0.2 s bring the total to 0.8 s, just
            // past it.
            rt().StepSeconds(0.6, kFrame);
            EXPECT_EQ(Calls(target), 0) << "not before the delay";
            rt().StepSeconds(0.2, kFrame);
            EXPECT_EQ(Calls(target), allowed ? 1 : 0);
            EXPECT_EQ(CallsBesides(target), 0);
            rt().DestroyImmediate(&helper.Owner());
        }
    }
}

}  // namespace
