// The game's subscriber at the RR stage: the ad funnel through real placements, tutorial steps, the
// expansion counter, the save-version replay, the splash's first-input row and money milestones; and
// nothing of these at the CPI stage or once the manager is disabled.
#include <gmock/gmock.h>

#include "../../Quenlo.KPI/KPIFixture.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.SaveSystem/ClearSaveDataBeforeVersion.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"
#include "src/game/KPIs/MarketKPISubscriber.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace Quenlo::Monetizations;
using Quenlo::Brackwell::KPIs::MarketKPISubscriber;
using Quenlo::SaveSystem::ClearSaveDataBeforeVersion;
using Quenlo::SaveSystem::Save;
using Quenlo::Utils::SplashScreenController;

namespace {

// Starts the game's KPI subscriber on simulated ads and a recording backend, triggers game events
// and compares the rows that reach `calls`. StartMarketRun builds the money, the level counter,
// the ad hub with its two placements and the manager, then discards the rows sent during startup.
// PlayAdFunnel acts on those placements, so it needs a started run. Tests that restart the game
// must call StartMarketRun again, which makes new assets while saved values carry over and keep
// once-ever rows from repeating.
class MarketKPITest : public kpi_test::KPITest {
protected:
    // A run of the game's subscriber with its money, expansion counter and ad hub.
    MarketKPISubscriber* StartMarketRun(Quenlo::KPI::DevelopingStage stage = Quenlo::KPI::DevelopingStage::RR) {
        StartStore();
        money = rt().CreateAsset<Quenlo::Bank::Resource>("Money");
        // Just below 100, so that a small gain is enough to enter the bucket from 100 to 1000.
        money->initialValue = 90;
        levels = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Expansions");
        hub = rt().CreateAsset<Monetization>("Hub");
        auto* adapter = rt().CreateAsset<PVLMonetization>("PVL Network");
        // The only adapter, at index 0, where PlayAdFunnel later swaps it. Its asset name appears
        // in the ad rows as the network.
        hub->Methods.push_back({engine::Ref<MonetizationMethod>(adapter), engine::Platform::LinuxPlayer});
        // The placement names contain spaces on purpose, so that the rows can show them replaced
        // by underscores. Both placements join the hub before it is initialised.
        openMarket = Placement<InterstitialAd>("Open Market");
        boost = Placement<RewardVideoAd>("Shelf Boost");
        hub->Init();
        auto& sdk = static_cast<engine::SimulatedPublisherSdk&>(engine::PublisherSdk::Of(rt()));
        // With no minimum interval and no showing time, an ad is neither held back nor left
        // running. Its result rows arrive during the call itself, which gives the funnel a fixed
        // order.
        sdk.Settings().interstitialInterval = 0.f;
        for (auto* s : {&sdk.Settings().interstitial, &sdk.Settings().rewardedVideo}) s->showSeconds = 0.f;
        LoadAds();

        // The references are filled in before the manager receives the asset, because the
        // subscriber needs them once the run begins.
        auto* asset = Subscriber<MarketKPISubscriber>(stage);
        asset->currency.Reset(money);
        asset->levelExpansions.Reset(levels);
        asset->monetization.Reset(hub);
        asset->sdks = {"Publisher", "Service"};
        manager = Manager({Entry(Backend())}, asset);
        rt().StepFrames(2);
        // Two frames let the startup rows go out, and clearing them means a test sees only what it
        // causes itself.
        calls.clear();
        // Returns the subscriber the manager holds, not the asset prepared above; the cast gives
        // null if that is of another type.
        return dynamic_cast<MarketKPISubscriber*>(manager->KPISubscriber.Get());
    }
    template <class T>
    T* Placement(const std::string& name) {
        auto* ad = rt().CreateAsset<T>(name);
        ad->monetization.Reset(hub);
        // The hub must know the placement as well as the placement the hub, so the link is made in
        // both directions.
        hub->ads.emplace_back(ad);
        return ad;
    }
    void LoadAds() {
        auto& sdk = static_cast<engine::SimulatedPublisherSdk&>(engine::PublisherSdk::Of(rt()));
        sdk.RequestLoad(engine::AdKind::Interstitial, true);
        sdk.RequestLoad(engine::AdKind::RewardedVideo, true);
    }
    // Everything the ad funnel can send: an offer refused, one accepted and watched, an interstitial
    // shown, then both called with an adapter that serves nothing.
    void PlayAdFunnel() {
        boost->Offer();
        boost->Refused();
        boost->Offer();
        boost->Accept();
        boost->TryCall();
        openMarket->TryCall();
        // Swaps the adapter in place after the successful calls. Both placements then fail to
        // show, and the failure rows name the new adapter.
        hub->Methods[0].method.Reset(rt().CreateAsset<NoMonetization>("No Network"));
        openMarket->TryCall();
        boost->TryCall();
    }

    Quenlo::Bank::Resource* money = nullptr;
    Quenlo::Upgrades::Upgrade* levels = nullptr;
    Monetization* hub = nullptr;
    InterstitialAd* openMarket = nullptr;
    RewardVideoAd* boost = nullptr;
};

TEST_F(MarketKPITest, TheAdFunnelNamesItsPlacementsWithUnderscores) {
    StartMarketRun();
    rt().StepSeconds(2.0);
    PlayAdFunnel();
    const std::string time = " [TotalPlayTimeInSeconds=";
    // An assertion rather than an expectation, since the fixed indices below would run past the
    // end of a shorter list. The funnel gives four offer rows, two for the watched video, two for
    // the shown interstitial and three for the failed calls.
    ASSERT_EQ(calls.size(), 11u) << ::testing::PrintToString(calls);
    // Compared by prefix because the play time that follows is a measured fraction; it is parsed
    // and checked once at the end.
    EXPECT_THAT(calls[0], StartsWith("design RewardedVideo_Offered : RV_Shelf_Boost = 0" + time));
    EXPECT_THAT(calls[1], StartsWith("design RewardedVideo_Refused : RV_Shelf_Boost = 0" + time));
    EXPECT_THAT(calls[2], StartsWith("design RewardedVideo_Offered : RV_Shelf_Boost = 0" + time));
    EXPECT_THAT(calls[3], StartsWith("design RewardedVideo_Accepted : RV_Shelf_Boost = 0" + time));
    EXPECT_EQ(calls[4], "ad RewardedVideo Show PVL Network RV_Shelf_Boost");
    EXPECT_EQ(calls[5], "ad RewardedVideo RewardReceived PVL Network RV_Shelf_Boost");
    EXPECT_THAT(calls[6], StartsWith("design Interstitial_Called : IS_Triggered_by_Open_Market = 0" + time));
    EXPECT_EQ(calls[7], "ad Interstitial Show PVL Network IS_Triggered_by_Open_Market");
    // The call is reported even though no ad can be shown. The rewarded video has no such row, so
    // its failed call adds only the failure.
    EXPECT_THAT(calls[8], StartsWith("design Interstitial_Called : IS_Triggered_by_Open_Market = 0" + time));
    EXPECT_EQ(calls[9], "ad Interstitial FailedShow No Network IS_Triggered_by_Open_Market");
    EXPECT_EQ(calls[10], "ad RewardedVideo FailedShow No Network RV_Shelf_Boost");
    // Takes the text after the marker; std::stof stops at the closing bracket.
    const float seconds = std::stof(calls[0].substr(calls[0].find(time) + time.size()));
    EXPECT_NEAR(seconds, 2.0f, 0.1f) << "play time so far, saved or not";
}

TEST_F(MarketKPITest, TutorialStepsLevelsAndTheVersionReplay) {
    StartMarketRun();
    auto* tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("First Steps");
    auto* step = rt().CreateAsset<Quenlo::Tutorials::Step>("Look Around");
    // After 61 seconds the row below still says 60, because it carries the saved play time and not
    // the running one.
    rt().StepSeconds(61.0);  // one save: 60 stored seconds
    calls.clear();
    Quenlo::Tutorials::Tutorial::OnAnyStepCompleted.Invoke(tutorial, step);
    // Here the space in the step's name is dropped, unlike in the placement names, where it
    // becomes an underscore.
    EXPECT_THAT(calls, ElementsAre("design TutorialStep : LookAround = 60"));

    levels->SetLevel(2);
    calls.clear();
    levels->SetLevel(3);
    // Reaching level 3 closes progression 3 and opens 4, so the started number is one ahead of the
    // level.
    EXPECT_THAT(calls, ElementsAre("progression 3 Complete", "progression 4 Start"));

    levels->SetLevel(2);  // the counter stores the larger level only when raised; read it back
    const int32_t level = levels->Level();
    struct Case {
        int32_t actual, database;
        bool replays;
    } cases[] = {{1, 5, true}, {4, 5, true}, {5, 5, false}, {1, 4, false}, {1, 6, false}};
    // A replay needs a database version of exactly 5 and an older actual version: 4 with 5
    // replays, while 5 with 5, 1 with 4 and 1 with 6 send nothing.
    for (auto& c : cases) {
        calls.clear();
        ClearSaveDataBeforeVersion::OnPosTestDatabase.Invoke(c.actual, c.database, 1);
        if (!c.replays) {
            EXPECT_THAT(calls, IsEmpty()) << c.actual << " " << c.database;
            continue;
        }
        std::vector<std::string> expected;
        // Rebuilds the whole history up to the current level. Level 2, for example, gives 1 Start,
        // 1 Complete, 2 Start, 2 Complete, 3 Start; level 0 has no Complete row because nothing
        // was finished before it.
        for (int32_t n = 0; n <= level; ++n) {
            if (n != 0) expected.push_back("progression " + std::to_string(n) + " Complete");
            expected.push_back("progression " + std::to_string(n + 1) + " Start");
        }
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(MarketKPITest, TheSplashReportsSdksFirstInputOncePerSessionAndLevelOneOnceEver) {
    StartMarketRun();
    SplashScreenController::OnSplashScreenStarted.Invoke();
    EXPECT_THAT(calls, ElementsAre("design Publisher_Initialized = 0", "design Service_Initialized = 0",
                                   "design FirstPlayerInput = 0", "progression 1 Start",
                                   "design Initializing SplashScreen = 0"));
    calls.clear();
    // A second splash in the same session repeats the SDK rows and the splash row, but neither the
    // first input nor the level start.
    SplashScreenController::OnSplashScreenStarted.Invoke();
    EXPECT_THAT(calls, ElementsAre("design Publisher_Initialized = 0", "design Service_Initialized = 0",
                                   "design Initializing SplashScreen = 0"));
    // The restart separates the two kinds of memory: the first input is reported again in the new
    // session, while the start of level 1 stays away because it was saved.
    RestartGame();
    StartMarketRun();
    SplashScreenController::OnSplashScreenStarted.Invoke();
    EXPECT_THAT(calls, ElementsAre("design Publisher_Initialized = 0", "design Service_Initialized = 0",
                                   "design FirstPlayerInput = 0", "design Initializing SplashScreen = 0"));
}

TEST_F(MarketKPITest, AMoneyBucketIsReportedOnceEverAndSpendingSendsNothing) {
    StartMarketRun();
    money->Gain(50);  // 90 to 140
    money->Spend(100);
    // The balance goes from 90 to 140, down to 40 and back up to 100. It enters the bucket twice,
    // yet only one row is expected.
    money->Gain(60);
    EXPECT_THAT(calls, ElementsAre("design TotalUnitCollected : 100.000to1000.000 = 0"));
    RestartGame();
    StartMarketRun();
    money->Spend(100);
    // Reaching the bucket again after the restart stays silent; only the larger gain that follows
    // enters a new one and sends a row.
    money->Gain(100);
    money->Gain(1000);
    EXPECT_THAT(calls, ElementsAre("design TotalUnitCollected : 1000.000more = 0"));
    // The saved flag carries the bucket's own label, so each bucket is remembered separately and
    // across restarts.
    EXPECT_EQ(Save::GetInt("UniqueKey-Unit_100.000to1000.000"), 1);
}

TEST_F(MarketKPITest, TheCPIStageAndADisabledManagerSendNoneOfTheGamesRows) {
    auto* s = StartMarketRun(Quenlo::KPI::DevelopingStage::CPI);
    SplashScreenController::OnSplashScreenStarted.Invoke();
    // The splash row does not depend on the stage, while the SDK, first input and level rows seen
    // at RR are missing.
    EXPECT_THAT(calls, ElementsAre("design Initializing SplashScreen = 0"));
    EXPECT_FALSE(s->HadFirstInput()) << "so no drop is ever watched";
    calls.clear();
    PlayAdFunnel();
    levels->SetLevel(1);
    money->Gain(500);
    // Null arguments are enough, because at this stage no row may be built from the tutorial or
    // the step.
    Quenlo::Tutorials::Tutorial::OnAnyStepCompleted.Invoke(nullptr, nullptr);
    EXPECT_THAT(calls, IsEmpty());

    RestartGame();
    StartMarketRun();
    // Disabled only after a complete start at RR, so the check covers a subscriber that was
    // already listening and has to stop.
    manager->SetEnabled(false);
    calls.clear();
    PlayAdFunnel();
    levels->SetLevel(1);
    money->Gain(500);
    // Versions 1 and 5 would trigger the replay in an enabled run, so silence here comes from the
    // disabled manager. Even the splash row, which the CPI stage still sends, must be absent.
    ClearSaveDataBeforeVersion::OnPosTestDatabase.Invoke(1, 5, 1);
    SplashScreenController::OnSplashScreenStarted.Invoke();
    EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
