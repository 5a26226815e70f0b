// Ad placements through the hub and the publisher SDK's adapter: TryCall while disabled, cooling down,
// not ready and ready; success, failure and close, answered inside the call or later; the events in
// their order, the time scale, the frame-rate meter and the hub's showing state.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/Application.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Monetizations/BannerAd.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Utils/Diagnostics/FPSCounter.h"

using engine::AdOutcome;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Quenlo::Monetizations;
using Quenlo::Utils::CooldownTimer;
using Quenlo::Utils::FPS::FPSCounter;

namespace {

// Sets up a hub with one adapter, two placements and the simulated publisher SDK, and records the
// events of all layers as lines of text. A test usually records, calls a placement and compares
// what Take returns with a list built from Layers, Hub and Join.
class AdTest : public engine::testing::RuntimeTest {
protected:
    AdTest() {
        rt().CreateScene("Main");
        hub = rt().CreateAsset<Monetization>("Hub");
        adapter = rt().CreateAsset<PVLMonetization>("PVL");
        // The hub picks its adapter by platform, and these tests run as the Linux player. Another
        // platform here leaves the hub without an adapter.
        hub->Methods.push_back({engine::Ref<MonetizationMethod>(adapter), engine::Platform::LinuxPlayer});
        // Both placements are in the hub's list before Init runs, since Init goes through the
        // listed placements' timers.
        openMarket = Placement<InterstitialAd>("OpenMarket");
        boost = Placement<RewardVideoAd>("Boost");
        hub->Init();
        // Keeps the SDK's own spacing of interstitials from holding back tests that show several
        // in a row.
        sdk().Settings().interstitialInterval = 0.f;
        sdk().RequestLoad(engine::AdKind::Interstitial, true);
        sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
        // Created dormant so that dontDestroyOnLoad is already off when the counter comes to life.
        auto& fps = rt().CreateDormantObject("FPS", nullptr, *rt().ActiveScene());
        fps.AddComponent<FPSCounter>()->dontDestroyOnLoad = false;
        rt().BringToLife(fps);
    }
    ~AdTest() override {
        // A token does not say which event it came from, so each one is removed from every event
        // that RecordClassWide subscribes to. An event added there has to be added here as well,
        // or its handler would outlive the test on a class-wide event.
        for (auto t : tokens) {
            for (auto* e : {&Ad::OnAnyCall, &Ad::OnAnyCallFail, &Ad::OnAnyStart, &Ad::OnAnySuccess, &Ad::OnAnyFail,
                            &Ad::OnAnyEnd, &Monetization::OnAnyAdStarted, &Monetization::OnAnyAdSuccess,
                            &Monetization::OnAnyAdFail, &Monetization::OnAnyAdEnded})
                e->Remove(t);
            Monetization::OnShowingAd.Remove(t);
            Monetization::OnHideAd.Remove(t);
        }
        // Released here, while the events list still exists, because handlers on the placements
        // and the hub write to it.
        runtime_.reset();
    }

    // A placement made in a test body comes after the fixture's Init, so a test that needs Init to
    // handle it has to call Init again.
    template <class T>
    T* Placement(const std::string& name) {
        auto* ad = rt().CreateAsset<T>(name);
        ad->monetization.Reset(hub);
        hub->ads.emplace_back(ad);
        return ad;
    }
    engine::SimulatedPublisherSdk& sdk() { return *engine::SimulatedPublisherSdk::Find(rt()); }
    // Sets both ad kinds alike, so a test need not care which placement it calls. With showSeconds
    // at 0 the answer arrives inside the call; otherwise the runtime has to be stepped that far.
    void Outcome(AdOutcome outcome, float showSeconds) {
        for (auto* s : {&sdk().Settings().interstitial, &sdk().Settings().rewardedVideo}) {
            s->outcome = outcome;
            s->showSeconds = showSeconds;
        }
    }
    static std::string NameOf(Ad* ad) { return ad ? ad->Name() : "none"; }

    // Every layer of the placement and of the hub, as lines naming the layer.
    void Record(Ad* ad) {
        // The class-wide part must run once per test. A test with two placements calls the two
        // parts itself, as a second Record would enter each class-wide line twice.
        RecordClassWide();
        RecordPlacement(ad);
    }
    void RecordPlacement(Ad* ad) {
        struct Layer {
            const char* name;
            engine::Event<>* instance;
            engine::AuthoredEvent<>* list;
        };
        for (auto l :
             {Layer{"call", &ad->OnCall, &ad->OnCallEditorEvent},
              Layer{"callFail", &ad->OnCallFail, &ad->OnCallFailEditorEvent},
              Layer{"start", &ad->OnStart, &ad->OnStartEditorEvent},
              Layer{"success", &ad->OnSuccess, &ad->OnSuccessEditorEvent},
              Layer{"fail", &ad->OnFail, &ad->OnFailEditorEvent}, Layer{"end", &ad->OnEnd, &ad->OnEndEditorEvent}}) {
            // Copied into a string that the handlers capture by value, since they live longer than
            // the loop variable.
            std::string name = l.name;
            Keep(l.instance->Add([this, name] { events.push_back(name); }));
            Keep(l.list->AddListener([this, name] { events.push_back("list " + name); }));
        }
    }
    // The placements' class-wide events and the hub's layers.
    void RecordClassWide() {
        // Holds the fixture pointer and nothing local, so copies of it stay valid in handlers that
        // run after this method has returned.
        auto add = [this](std::string line) { events.push_back(std::move(line)); };
        struct Layer {
            std::string name;
            Ad::AdEvent* any;
            engine::AuthoredEvent<>* list;
        };
        // The first six have no list because authored lists belong to a single placement and are
        // recorded by RecordPlacement. The hub's four have one each.
        for (auto l : {Layer{"any call", &Ad::OnAnyCall, nullptr}, Layer{"any callFail", &Ad::OnAnyCallFail, nullptr},
                       Layer{"any start", &Ad::OnAnyStart, nullptr}, Layer{"any success", &Ad::OnAnySuccess, nullptr},
                       Layer{"any fail", &Ad::OnAnyFail, nullptr}, Layer{"any end", &Ad::OnAnyEnd, nullptr},
                       Layer{"hub started", &Monetization::OnAnyAdStarted, &hub->OnAnyAdStartedEditorEvent},
                       Layer{"hub success", &Monetization::OnAnyAdSuccess, &hub->OnAnyAdSuccessEditorEvent},
                       Layer{"hub fail", &Monetization::OnAnyAdFail, &hub->OnAnyAdFailEditorEvent},
                       Layer{"hub ended", &Monetization::OnAnyAdEnded, &hub->OnAnyAdEndedEditorEvent}}) {
            std::string name = l.name;
            // Release gives up the automatic removal, so the token goes into the tokens list and
            // the destructor has to remove the handler.
            tokens.push_back(l.any->Add([add, name](Ad* a) { add(name + " " + NameOf(a)); }).Release());
            if (l.list) Keep(l.list->AddListener([add, name] { add("list " + name); }));
        }
        tokens.push_back(Monetization::OnShowingAd.Add([add] { add("showing"); }).Release());
        tokens.push_back(Monetization::OnHideAd.Add([add] { add("hide"); }).Release());
    }
    // Returns the lines and empties the record, so each comparison covers only what happened since
    // the previous one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // One step of a placement in the order raised: its own event, the class-wide event, the
    // authored list. Layers("call", "Boost") gives "call", "any call Boost", "list call".
    static std::vector<std::string> Layers(const std::string& name, const std::string& ad) {
        return {name, "any " + name + " " + ad, "list " + name};
    }
    // The hub raises just two layers per step, the class-wide event and then its list. The list
    // carries no placement, so its line has no name.
    static std::vector<std::string> Hub(const std::string& name, const std::string& ad) {
        return {"hub " + name + " " + ad, "list hub " + name};
    }
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    // The runtime owns these assets; the pointers are not valid once the destructor has reset it.
    Monetization* hub = nullptr;
    PVLMonetization* adapter = nullptr;
    InterstitialAd* openMarket = nullptr;
    RewardVideoAd* boost = nullptr;
    std::vector<std::string> events;
    std::vector<engine::EventToken> tokens;
};

TEST_F(AdTest, ADisabledOrCoolingDownPlacementRaisesNothing) {
    Record(boost);
    boost->enabled = false;
    EXPECT_FALSE(boost->TryCall());
    EXPECT_FALSE(boost->IsAvailable());

    boost->enabled = true;
    auto* timer = rt().CreateAsset<CooldownTimer>("BoostCooldown");
    timer->maxTime = 10.f;
    // Starts the ten seconds of cooldown, which the 10.1 stepped below just exceed.
    timer->ResetTimer();
    boost->timer.Reset(timer);
    EXPECT_FALSE(boost->TryCall());
    EXPECT_FALSE(boost->IsAvailable());
    // Neither refusal raises anything, not even the call or callFail events, and the network is
    // not asked.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(sdk().CountOf(engine::PublisherRequest::Call::ShowRewardedVideo), 0u);

    rt().StepSeconds(10.1);
    EXPECT_TRUE(boost->IsTimerFinished());
    EXPECT_TRUE(boost->IsAvailable());
}

TEST_F(AdTest, ARewardedVideoThatIsNotReadyFailsItsCall) {
    hub->logAds = true;
    sdk().Settings().rewardedVideo.fills = false;
    Record(boost);
    EXPECT_FALSE(boost->TryCall());
    // The call is announced and then fails at the placement. The hub has no part in it, so none of
    // its lines appear.
    EXPECT_EQ(Take(), Join({Layers("call", "Boost"), Layers("callFail", "Boost")}));
    EXPECT_TRUE(log.Contains("Monetization: Boost is not available"));
    EXPECT_EQ(sdk().CountOf(engine::PublisherRequest::Call::ShowRewardedVideo), 0u);
}

TEST_F(AdTest, AnInterstitialTheNetworkCannotShowAnswersWithoutAPlacement) {
    sdk().Settings().interstitial.fills = false;
    hub->logAds = true;
    Record(openMarket);
    EXPECT_FALSE(openMarket->TryCall());
    // Unlike the rewarded video, the interstitial does not stop at callFail: the request goes on,
    // and the hub reports a failure without a placement. The placement itself therefore gets no
    // start, fail or end.
    EXPECT_EQ(Take(), Join({Layers("call", "OpenMarket"), Hub("fail", "none"), Hub("ended", "none"), {"hide"}}));
    EXPECT_TRUE(log.Contains("Monetization: OpenMarket shown!"));
    EXPECT_FALSE(hub->IsShowingAd());
    EXPECT_FALSE(FPSCounter::IsStopped());
}

TEST_F(AdTest, AReadyPlacementReportsEachOutcomeInsideTheCallOrLater) {
    struct Case {
        AdOutcome outcome;
        const char* step;  // the placement's layer for this outcome
    };
    RecordClassWide();
    // Both placements share one class-wide recording, so each class-wide line appears once per
    // step.
    RecordPlacement(openMarket);
    RecordPlacement(boost);
    // Two timings, three outcomes and two placements make twelve rounds. A closed ad counts as
    // failed for both kinds.
    for (float showSeconds : {0.f, 2.f})
        for (auto c :
             {Case{AdOutcome::Completed, "success"}, Case{AdOutcome::Failed, "fail"}, Case{AdOutcome::Closed, "fail"}})
            for (Ad* ad : std::vector<Ad*>{openMarket, boost}) {
                SCOPED_TRACE(ad->Name() + " " + engine::ToString(c.outcome) + " after " + std::to_string(showSeconds) +
                             " s");
                Outcome(c.outcome, showSeconds);
                // Both kinds are requested again so that each round starts with an ad loaded,
                // whatever the round before used up.
                sdk().RequestLoad(engine::AdKind::Interstitial, true);
                sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
                auto started = Join(
                    {Layers("call", ad->Name()), Layers("start", ad->Name()), Hub("started", ad->Name()), {"showing"}});
                auto finished = Join({Layers(c.step, ad->Name()),
                                      Hub(c.step, ad->Name()),
                                      Layers("end", ad->Name()),
                                      Hub("ended", ad->Name()),
                                      {"hide"}});
                // True says that the ad was shown, not that it succeeded; it holds for the failed
                // and closed outcomes too.
                EXPECT_TRUE(ad->TryCall());
                if (showSeconds > 0.f) {
                    EXPECT_EQ(Take(), started);
                    EXPECT_TRUE(hub->IsShowingAd());
                    EXPECT_EQ(hub->LastAd(), ad);
                    EXPECT_TRUE(FPSCounter::IsStopped());
                    // The extra 0.1 s carries the run past the moment at which the ad answers.
                    rt().StepSeconds(showSeconds + 0.1);
                    EXPECT_EQ(Take(), finished);
                } else {
                    // With no show time the whole sequence, start and finish, is in the record
                    // before TryCall returns.
                    EXPECT_EQ(Take(), Join({started, finished}));
                }
                EXPECT_FALSE(hub->IsShowingAd());
                EXPECT_EQ(hub->LastAd(), nullptr);
                EXPECT_FALSE(FPSCounter::IsStopped());
            }
}

TEST_F(AdTest, TheEndOfAnAdThatPausedTheGameRestoresTheTimeScaleItHad) {
    boost->pauseGameOnAd = true;
    Outcome(AdOutcome::Completed, 1.f);
    // The values 0.5 and 0 tell restoring apart from simply setting 1: a game that was already
    // stopped must stay stopped after the ad.
    for (float before : {1.f, 0.5f, 0.f}) {
        sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
        engine::Time::SetTimeScale(before);
        // No time scale is negative, so this value would remain visible if OnEnd were never
        // raised.
        float atEnd = -1.f;
        auto token = boost->OnEnd.Add([&] { atEnd = engine::Time::TimeScale(); });
        ASSERT_TRUE(boost->TryCall());
        EXPECT_EQ(engine::Time::TimeScale(), 0.f);
        // The ad finishes although the time scale is 0, so its running time does not depend on the
        // game clock.
        rt().StepSeconds(1.1);
        EXPECT_EQ(atEnd, before) << "OnEnd already sees the scale put back";
        EXPECT_EQ(engine::Time::TimeScale(), before);
        // The handler refers to a variable of this round, so it has to go before the next round
        // begins.
        boost->OnEnd.Remove(token);
    }
}

TEST_F(AdTest, ARequestWhileAnotherAdShowsLeavesThatAdAlone) {
    Outcome(AdOutcome::Completed, 2.f);
    ASSERT_TRUE(boost->TryCall());
    EXPECT_FALSE(openMarket->IsAvailable());
    // Recording starts after the first ad is on screen, so its start is not in the lines compared
    // below.
    Record(openMarket);
    EXPECT_FALSE(openMarket->TryCall()) << "the network shows one ad at a time";
    // The refused request gets a failure without a placement but no "hide" line, since the first
    // ad is still showing.
    EXPECT_EQ(Take(), Join({Layers("call", "OpenMarket"), Hub("fail", "none"), Hub("ended", "none")}));
    EXPECT_TRUE(hub->IsShowingAd());
    EXPECT_EQ(hub->LastAd(), boost);
    EXPECT_TRUE(FPSCounter::IsStopped()) << "the shown ad still covers the screen";
    int granted = 0;
    Keep(boost->OnSuccess.Add([&] { ++granted; }));
    rt().StepSeconds(2.1);
    // The first ad still pays out exactly once, so the second request neither took nor repeated
    // its answer.
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(hub->IsShowingAd());
}

TEST_F(AdTest, ARefusedRequestLetsTheFrameRateMeterRunAgain) {
    // Overrides only the readiness checks. The requests to show fall through to the base class,
    // which turns them down, so the call gets past the checks and fails at the last step.
    struct Refusing : MonetizationMethod {
        bool CheckInterstitialAvailable() const override { return true; }
        bool CheckRewardedVideoAvailable() const override { return true; }
        bool CheckBannerAvailable() const override { return true; }
    };
    auto* refusing = static_cast<Refusing*>(rt().AddAsset(std::make_unique<Refusing>()));
    hub->Methods[0].method.Reset(refusing);
    Record(boost);
    EXPECT_FALSE(boost->TryCall());
    EXPECT_EQ(Take(), Layers("call", "Boost")) << "nothing follows a refusal";
    EXPECT_FALSE(FPSCounter::IsStopped());
}

TEST_F(AdTest, IgnoredAdsAreGrantedInsideTheCallWithoutTheNetwork) {
    hub->ignoreAds = true;
    Record(boost);
    EXPECT_TRUE(boost->TryCall());
    // The full sequence of a successful ad, including "showing" and "hide", is raised before
    // TryCall returns, while the SDK counts no request.
    EXPECT_EQ(Take(), Join({Layers("call", "Boost"),
                            Layers("start", "Boost"),
                            Hub("started", "Boost"),
                            {"showing"},
                            Layers("success", "Boost"),
                            Hub("success", "Boost"),
                            Layers("end", "Boost"),
                            Hub("ended", "Boost"),
                            {"hide"}}));
    EXPECT_EQ(sdk().CountOf(engine::PublisherRequest::Call::ShowRewardedVideo), 0u);

    sdk().Settings().rewardedVideo.fills = false;  // the readiness check still gates the call
    EXPECT_FALSE(boost->TryCall());
}

TEST_F(AdTest, SwitchedOffOrWithoutAnAdapterNothingIsAvailable) {
    hub->useMonetization = false;
    EXPECT_FALSE(boost->IsAvailable());
    EXPECT_FALSE(openMarket->IsAvailable());
    EXPECT_FALSE(openMarket->TryCall());
    hub->useMonetization = true;
    // The only adapter is now meant for another platform, so the hub finds none, which turns
    // monetization off even with useMonetization set.
    hub->Methods[0].platform = engine::Platform::Android;
    EXPECT_EQ(hub->Method(), nullptr);
    EXPECT_FALSE(hub->UseMonetization());
    EXPECT_FALSE(openMarket->IsAvailable());
    // A direct request then counts as granted.
    Record(openMarket);
    EXPECT_TRUE(hub->CallInterstitial(openMarket));
    // Success and end are reported, but no start and no "showing", because no ad was put on
    // screen. The "call" lines are missing too, as the request went past TryCall.
    EXPECT_EQ(Take(), Join({Layers("success", "OpenMarket"),
                            Hub("success", "OpenMarket"),
                            Layers("end", "OpenMarket"),
                            Hub("ended", "OpenMarket"),
                            {"hide"}}));
}

TEST_F(AdTest, PlacementListsMatchTheExactKind) {
    // Derived from the rewarded kind and added to the hub, yet it must not appear in
    // GetRewardedAds, which lists the exact type.
    struct SpecialVideo : RewardVideoAd {};
    auto* rewardedItt = Placement<InterstitialAd>("RewardedItt");
    rewardedItt->isRewarded = true;
    auto* special = static_cast<SpecialVideo*>(rt().AddAsset(std::make_unique<SpecialVideo>()));
    hub->ads.emplace_back(special);
    Placement<BannerAd>("Banner");
    // A rewarded interstitial is still an interstitial, so it appears in both interstitial lists
    // but not among the rewarded videos.
    EXPECT_THAT(hub->GetInterstitialAds(), ElementsAre(openMarket, rewardedItt));
    EXPECT_THAT(hub->GetRewardedInterstitialAds(), ElementsAre(rewardedItt));
    EXPECT_THAT(hub->GetRewardedAds(), ElementsAre(boost));
}

TEST_F(AdTest, ListedTimersRestartAtStartUpAndAtEachEnd) {
    auto* cooldown = rt().CreateAsset<CooldownTimer>("InterstitialCooldown");
    cooldown->maxTime = 30.f;
    openMarket->timer.Reset(cooldown);
    openMarket->timersToResetOnEndAd.emplace_back(cooldown);
    log.Clear();
    // The fixture ran Init before this timer was listed, so it runs again here; clearing the log
    // first lets the counts start from zero.
    hub->Init();
    EXPECT_EQ(log.CountContaining("Reset timer: InterstitialCooldown"), 1u);
    EXPECT_FALSE(openMarket->TryCall());
    rt().StepSeconds(30.1);
    Outcome(AdOutcome::Completed, 0.f);
    // The ad ends inside this call, so the timer has been restarted by the time it returns. The
    // log count below covers both restarts, the one at Init and this one.
    EXPECT_TRUE(openMarket->TryCall());
    EXPECT_EQ(log.CountContaining("Reset timer: InterstitialCooldown"), 2u);
    EXPECT_FALSE(openMarket->IsTimerFinished());
}

TEST_F(AdTest, AnUnknownInterstitialOutcomeGrantsNoReward) {
    // A network whose interstitial reports no outcome.
    struct Silent : engine::PublisherSdk {
        bool IsRewardedVideoReady() override { return true; }
        bool IsInterstitialReady() override { return true; }
        bool ShowRewardedVideo(Completion) override { return false; }
        // Accepts the request and keeps the callback, so the test decides when the answer comes
        // and what it says.
        bool ShowInterstitial(Completion done, float, bool) override {
            pending = std::move(done);
            return true;
        }
        void GameStarted(int) override {}
        void GameFinished(bool, int) override {}
        bool IsInAbSample(std::string_view) override { return false; }
        float InterstitialInterval() const override { return 0; }
        void SetInterstitialInterval(float) override {}
        void ShowSettingsPanel() override {}
        Completion pending;
    };
    auto silent = std::make_unique<Silent>();
    // Taken before the move below, which hands the network over and leaves the unique pointer
    // empty.
    Silent* network = silent.get();
    engine::PublisherSdk::Install(rt(), std::move(silent));
    auto* rewardedItt = Placement<InterstitialAd>("RewardedItt");
    rewardedItt->isRewarded = true;
    // Each pair is a placement and the number of successes expected. An unknown outcome counts as
    // success for a plain interstitial, but one that pays a reward needs a definite answer.
    for (auto [ad, granted] : {std::pair<InterstitialAd*, int>{openMarket, 1}, {rewardedItt, 0}}) {
        int successes = 0;
        auto token = ad->OnSuccess.Add([&] { ++successes; });
        ASSERT_TRUE(ad->TryCall());
        network->pending(AdOutcome::Unknown);
        EXPECT_EQ(successes, granted) << ad->Name();
        EXPECT_FALSE(hub->IsShowingAd());
        // The counter belongs to this round of the loop, so the handler must not outlive it.
        ad->OnSuccess.Remove(token);
    }
}

TEST_F(AdTest, OffersRaiseTheirListBeforeTheClassWideEvent) {
    std::vector<std::string> got;
    Keep(boost->OnOffer.Add([&] { got.push_back("offer"); }));
    Keep(boost->OnOfferEditorEvent.AddListener([&] { got.push_back("list offer"); }));
    auto token = RewardVideoAd::OnAnyOffer.Add([&](RewardVideoAd*) { got.push_back("any offer"); });
    Keep(boost->OnAccept.Add([&] { got.push_back("accept"); }));
    Keep(boost->OnRefused.Add([&] { got.push_back("refused"); }));
    boost->Offer();
    boost->Accept();
    boost->Refused();
    // Removed by hand because the fixture's destructor does not go through the offer event.
    RewardVideoAd::OnAnyOffer.Remove(token);
    EXPECT_THAT(got, ElementsAre("offer", "list offer", "any offer", "accept", "refused"));
}

TEST_F(AdTest, TheFirstAnchorInitialisesTheHubOnce) {
    EXPECT_TRUE(MonetizationAnchor::IsMonetizationAnchorInvalid());
    EXPECT_FALSE(MonetizationAnchor::IsShowingAd());
    auto anchor = [&] {
        // The object stays dormant until the hub is set, so the anchor finds its hub when it comes
        // to life.
        auto& o = rt().CreateDormantObject("Ads", nullptr, *rt().ActiveScene());
        auto* a = o.AddComponent<MonetizationAnchor>();
        a->monetization.Reset(hub);
        rt().BringToLife(o);
        return a;
    };
    auto* cooldown = rt().CreateAsset<CooldownTimer>("Cooldown");
    // Init logs a reset for each listed timer, which turns the number of these log lines into a
    // count of how often Init ran.
    boost->timersToResetOnEndAd.emplace_back(cooldown);
    log.Clear();
    // Held weakly: the second anchor's object is gone after the frame.
    engine::Ref<MonetizationAnchor> first(anchor());
    engine::Ref<MonetizationAnchor> second(anchor());
    // The second anchor's removal takes effect with the frame, so the checks have to come after
    // it.
    rt().StepFrames(1);
    EXPECT_EQ(log.CountContaining("Reset timer: Cooldown"), 1u);
    EXPECT_NE(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr) << "the second anchor removes itself";
    EXPECT_EQ(MonetizationAnchor::GetMonetization(), hub);
    EXPECT_TRUE(MonetizationAnchor::IsMonetizationAnchorValid());
    EXPECT_TRUE(MonetizationAnchor::IsRewardedAvailable());
    EXPECT_TRUE(MonetizationAnchor::IsMonetizationEnabled());
    // The two are the fixture's placements, OpenMarket and Boost, reached through the anchor's
    // hub.
    EXPECT_EQ(MonetizationAnchor::Ads().size(), 2u);
    EXPECT_EQ(adapter->monetization.Get(), hub);
}

}  // namespace
