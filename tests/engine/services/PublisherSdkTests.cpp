// The simulated publisher SDK: loading, showing on the unscaled clock, outcomes, the nothing-to-show path,
// the ad panel's state and calls, its pacing, its settings file and the record of requests.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/testing/Testing.h"

using engine::AdKind;
using engine::AdOutcome;
using engine::PublisherRequest;
using engine::SimulatedPublisherSdk;
using Call = engine::PublisherRequest::Call;

namespace {

class PublisherSdkTest : public engine::testing::RuntimeTest {
protected:
    // Find looks the simulation up in the current runtime on each call, so the result is right
    // after a restart too. It is null once another SDK is installed, and this helper must not be
    // used then.
    SimulatedPublisherSdk& Sdk() { return *SimulatedPublisherSdk::Find(rt()); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it. Earlier content is replaced.
    void WriteSettings(const std::string& text) { std::ofstream(data.Path() / "publisher_sdk.json") << text; }
    // Runs a show and keeps what its completion received.
    bool ShowRewarded() {
        // The completion may run inside this call or during a later step; either way it appends to
        // outcomes. The return value tells only whether the show was accepted.
        return Sdk().ShowRewardedVideo([this](AdOutcome o) { outcomes.push_back(o); });
    }
    std::vector<AdOutcome> outcomes;
};

TEST_F(PublisherSdkTest, AnAdIsReadyOnlyAfterItsLoadTime) {
    // The load time is set before the request. Steps of 0.9 and 0.2 seconds then fall on either
    // side of one second.
    Sdk().Settings().rewardedVideo.loadSeconds = 1.f;
    Sdk().RequestLoad(AdKind::RewardedVideo);
    EXPECT_FALSE(Sdk().IsRewardedVideoReady());
    rt().StepSeconds(0.9);
    EXPECT_FALSE(Sdk().IsRewardedVideoReady());
    rt().StepSeconds(0.2);
    EXPECT_TRUE(Sdk().IsRewardedVideoReady());
}

TEST_F(PublisherSdkTest, NothingToShowAnswersBeforeTheCallReturns) {
    Sdk().Settings().rewardedVideo.fills = false;
    // Passing true finishes the load at once, without stepping time. With fills off there is still
    // nothing to show afterwards.
    Sdk().RequestLoad(AdKind::RewardedVideo, true);
    EXPECT_FALSE(ShowRewarded());
    EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::Failed});
    ASSERT_EQ(Sdk().CountOf(Call::ShowRewardedVideo), 1u);
    // A refused show is recorded too, and the accepted flag is what tells it from one that ran.
    EXPECT_FALSE(Sdk().Requests().back().accepted);
    EXPECT_FALSE(Sdk().CurrentAd());
}

TEST_F(PublisherSdkTest, AShownAdCompletesOnTheUnscaledClockWithItsOutcome) {
    for (auto outcome : {AdOutcome::Completed, AdOutcome::Failed, AdOutcome::Closed}) {
        // The list lives in the fixture, so each pass has to start it empty for the comparison
        // with a single outcome.
        outcomes.clear();
        Sdk().Settings().rewardedVideo.showSeconds = 2.f;
        Sdk().Settings().rewardedVideo.outcome = outcome;
        Sdk().RequestLoad(AdKind::RewardedVideo, true);
        engine::Time::SetTimeScale(0.f);  // an ad that pauses the game still runs its countdown
        ASSERT_TRUE(ShowRewarded());
        // An accepted show returns while the ad is still up; its outcome arrives from a later
        // step.
        EXPECT_TRUE(outcomes.empty());
        ASSERT_TRUE(Sdk().CurrentAd());
        EXPECT_EQ(Sdk().CurrentAd()->kind, AdKind::RewardedVideo);
        EXPECT_FALSE(Sdk().IsRewardedVideoReady()) << "one ad at a time";
        rt().StepSeconds(1.5);
        // Two seconds less 1.5 leaves 0.5. The tolerance allows for time advancing in whole
        // frames.
        EXPECT_NEAR(Sdk().CurrentAd()->secondsLeft, 0.5f, 0.05f);
        EXPECT_TRUE(outcomes.empty());
        // This brings the total to 2.1 seconds, just past the show time.
        rt().StepSeconds(0.6);
        EXPECT_EQ(outcomes, std::vector<AdOutcome>{outcome}) << engine::ToString(outcome);
        EXPECT_FALSE(Sdk().CurrentAd());
        engine::Time::SetTimeScale(1.f);
    }
}

TEST_F(PublisherSdkTest, TheShowLineNamesTheAdWithItsArticle) {
    Sdk().Settings().interstitial.showSeconds = 3.f;
    Sdk().Settings().rewardedVideo.showSeconds = 3.f;
    Sdk().RequestLoad(AdKind::Interstitial, true);
    // The completion may be empty, and the last argument forces the show past the interval between
    // interstitials.
    ASSERT_TRUE(Sdk().ShowInterstitial({}, 0.f, true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Publisher SDK: showing an interstitial for 3 s"));
    // The interstitial lasts 3 seconds and only one ad can be up at a time, so it has to end
    // before the rewarded video can be shown.
    rt().StepSeconds(3.5);
    Sdk().RequestLoad(AdKind::RewardedVideo, true);
    ASSERT_TRUE(ShowRewarded());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Publisher SDK: showing a rewarded video for 3 s"));
}

TEST_F(PublisherSdkTest, ThePanelClosesOrSkipsTheShownAd) {
    // Time is not stepped in this test and the ad would last 30 seconds, so the outcomes below can
    // come only from the panel calls.
    Sdk().Settings().rewardedVideo.showSeconds = 30.f;
    Sdk().RequestLoad(AdKind::RewardedVideo, true);
    ASSERT_TRUE(ShowRewarded());
    Sdk().Close();
    EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::Closed});

    Sdk().RequestLoad(AdKind::RewardedVideo, true);
    ASSERT_TRUE(ShowRewarded());
    // Skip ends the countdown early but counts as a full view: the outcome is Completed, where
    // Close gives Closed.
    Sdk().Skip();
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Closed, AdOutcome::Completed}));
    Sdk().Skip();  // nothing shown: nothing happens
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(PublisherSdkTest, AZeroShowTimeCompletesInsideTheCallAndTheNextAdLoads) {
    // In order: the ad fills, loads in half a second, shows for no time and ends as Completed.
    Sdk().Settings().interstitial = {true, 0.5f, 0.f, AdOutcome::Completed};
    Sdk().Settings().interstitialInterval = 0.f;
    Sdk().RequestLoad(AdKind::Interstitial, true);
    std::optional<AdOutcome> got;
    // A negative interval leaves the decision to the one in the settings, which is zero here.
    EXPECT_TRUE(Sdk().ShowInterstitial([&](AdOutcome o) { got = o; }, -1.f, false));
    EXPECT_EQ(got, AdOutcome::Completed);
    // Showing used up the loaded ad. No new request follows, so being ready after 0.6 seconds
    // proves that the next load started by itself.
    EXPECT_FALSE(Sdk().IsInterstitialReady());
    rt().StepSeconds(0.6);
    EXPECT_TRUE(Sdk().IsInterstitialReady());
}

TEST_F(PublisherSdkTest, InterstitialsKeepTheirIntervalUnlessForced) {
    // With no show time each ad ends inside its call, so a refusal below cannot be due to an ad
    // that is still up.
    Sdk().Settings().interstitial.showSeconds = 0.f;
    Sdk().SetInterstitialInterval(10.f);
    // Each attempt loads an ad at once first, which leaves the interval as the only reason for a
    // show to be refused.
    auto show = [&](bool force) {
        Sdk().RequestLoad(AdKind::Interstitial, true);
        return Sdk().ShowInterstitial([](AdOutcome) {}, -1.f, force);
    };
    EXPECT_TRUE(show(false));
    rt().StepSeconds(5);
    // Five of the ten seconds have passed, so this show is refused, while the forced one at the
    // same moment goes through.
    EXPECT_FALSE(show(false));
    EXPECT_TRUE(show(true));
    // 10.1 seconds is longer than the interval even when counted from the forced show.
    rt().StepSeconds(10.1);
    EXPECT_TRUE(show(false));
    EXPECT_EQ(Sdk().InterstitialInterval(), 10.f);
}

TEST_F(PublisherSdkTest, EveryRequestIsRecorded) {
    Sdk().Settings().abSamples = {{"bigShelves", true}, {"fastCashier", false}};
    // Requests recorded earlier would shift the positions checked below.
    Sdk().ClearRequests();
    Sdk().GameStarted(3);
    Sdk().GameFinished(true, 0);
    EXPECT_TRUE(Sdk().IsInAbSample("bigShelves"));
    EXPECT_FALSE(Sdk().IsInAbSample("fastCashier"));
    // A sample name missing from the settings counts as not being in the sample; it is no error.
    EXPECT_FALSE(Sdk().IsInAbSample("unknown"));
    Sdk().ShowSettingsPanel();
    EXPECT_TRUE(Sdk().IsSettingsPanelOpen());

    auto& r = Sdk().Requests();
    // Two game calls, three sample questions and the panel make six. The assertion stops the test
    // before the indexing below could go out of range.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].call, Call::GameStarted);
    EXPECT_EQ(r[0].number, 3);
    EXPECT_EQ(r[1].call, Call::GameFinished);
    EXPECT_TRUE(r[1].flag);
    EXPECT_EQ(r[2].key, "bigShelves");
    // For a sample question the accepted flag holds the answer that was given.
    EXPECT_TRUE(r[2].accepted);
    EXPECT_EQ(r[4].key, "unknown");
    EXPECT_EQ(r[5].call, Call::ShowSettingsPanel);
}

TEST_F(PublisherSdkTest, SettingsComeFromTheDataFolder) {
    WriteSettings(R"({"rewardedVideo": {"fills": false, "showSeconds": 5, "outcome": "Closed"},
                      "interstitial": {"loadSeconds": 0}, "abSamples": {"a": true}, "interstitialInterval": 180})");
    auto s = engine::SimulatedPublisherSettings::Load();
    EXPECT_FALSE(s.rewardedVideo.fills);
    EXPECT_EQ(s.rewardedVideo.showSeconds, 5.f);
    EXPECT_EQ(s.rewardedVideo.outcome, AdOutcome::Closed);
    EXPECT_EQ(s.interstitial.loadSeconds, 0.f);
    EXPECT_EQ(s.interstitialInterval, 180.f);
    EXPECT_TRUE(s.abSamples.at("a"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    // The runtime's default SDK reads the same file.
    Restart();
    // The restart replaces the runtime, so the SDK is looked up again; a pointer taken before it
    // would belong to the old one.
    EXPECT_FALSE(SimulatedPublisherSdk::Find(rt())->Settings().rewardedVideo.fills);
}

TEST_F(PublisherSdkTest, BadSettingsKeepTheDefaultsWithAWarning) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // Four kinds of mistake: text that is not JSON, an unknown outcome name, a value of the wrong
    // type and an unknown key. Apart from the first, the warning gives the path to the faulty
    // entry.
    for (auto c : {Case{"{not json", "not valid JSON"},
                   Case{R"({"rewardedVideo": {"outcome": "Great"}})", "/rewardedVideo/outcome"},
                   Case{R"({"interstitial": {"showSeconds": "long"}})", "/interstitial/showSeconds"},
                   Case{R"({"bannerAds": true})", "/bannerAds: unknown key"}}) {
        // Each pass must find its own warning, not one left from the pass before.
        log.Clear();
        WriteSettings(c.text);
        auto s = engine::SimulatedPublisherSettings::Load();
        // Both defaults are checked in every case, so an error in one entry may not disturb the
        // other. Load returns usable settings even when the file cannot be parsed.
        EXPECT_EQ(s.rewardedVideo.outcome, AdOutcome::Completed);
        EXPECT_EQ(s.interstitial.showSeconds, 3.f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.text;
    }
}

TEST_F(PublisherSdkTest, ARealSdkCanReplaceTheSimulation) {
    // The smallest complete implementation. It never calls a completion, so it serves only to show
    // that calls reach the installed object.
    struct Fixed : engine::PublisherSdk {
        bool IsRewardedVideoReady() override { return true; }
        bool IsInterstitialReady() override { return true; }
        bool ShowRewardedVideo(Completion) override { return true; }
        bool ShowInterstitial(Completion, float, bool) override { return true; }
        void GameStarted(int) override {}
        void GameFinished(bool, int) override {}
        bool IsInAbSample(std::string_view) override { return true; }
        float InterstitialInterval() const override { return 1.f; }
        void SetInterstitialInterval(float) override {}
        void ShowSettingsPanel() override {}
    };
    // Install takes ownership, and the new object takes the simulation's place for this runtime.
    engine::PublisherSdk::Install(rt(), std::make_unique<Fixed>());
    EXPECT_EQ(SimulatedPublisherSdk::Find(rt()), nullptr);
    // The simulation would answer false for a name it does not know, so true can only come from
    // the replacement.
    EXPECT_TRUE(engine::PublisherSdk::Current().IsInAbSample("x"));
    rt().StepFrames(2);  // the removed simulation no longer takes part in the frame
}

}  // namespace
