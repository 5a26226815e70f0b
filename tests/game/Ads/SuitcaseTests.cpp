// The money suitcase: spawns capped by the ad policy's count (delayed spawns counted while they wait), each
// removal rule, the lifetime frozen by the player or a pause, the reward paid for every live suitcase on one
// video even after they are gone, and the money screen. Videos come from the simulated publisher SDK.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../MarketFixture.h"
#include "AdHub.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/ResourceComponent.h"
#include "src/Quenlo.Bank/TransationEffect.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Suitcase/Suitcase.h"
#include "src/game/Suitcase/SuitcaseMoneyScreen.h"
#include "src/game/Suitcase/SuitcaseRvButton.h"
#include "src/game/Suitcase/SuitcaseSpawner.h"
#include "src/game/UI/IndicatorCanvas.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace {

using engine::Vec3;
using Quenlo::Monetizations::RewardVideoAd;
using Quenlo::Tillbrook::Ads::MonetizationHelper;
using Quenlo::Tillbrook::Suitcase::Suitcase;
using Quenlo::Tillbrook::Suitcase::SuitcaseMoneyScreen;
using Quenlo::Tillbrook::Suitcase::SuitcaseSpawner;
using Quenlo::Tillbrook::Suitcase::SuitcaseSpawners;
using Quenlo::Utils::States::StateMachineAnchor;

// The step for the whole suite: 0.1 s is five frames, which the test that counts one warning per
// frame relies on.
constexpr double kFrame = 0.02;

// A coin flight that lands when the test says, or is torn down without landing.
class HeldEffect : public Quenlo::Bank::Effects::TransationEffect {
public:
    using Transform = engine::Transform;
    using Resource = Quenlo::Bank::Resource;
    // The overloads without a callback have nothing to hold back, so they do nothing. Those with
    // one store it uncalled, and the payment that hangs on it waits for the test.
    void Play(Transform*, Transform*) override {}
    void Play(Transform*, Transform*, Resource*) override {}
    void Play(Transform*, Transform*, Action done) override { held.push_back(std::move(done)); }
    void Play(Transform*, Transform*, Resource*, Action done) override { held.push_back(std::move(done)); }
    void Play(Transform*, Transform*, float, float) override {}
    void Play(Transform*, Transform*, Resource*, float, float) override {}
    void Play(Transform*, Transform*, float, float, Action done) override { held.push_back(std::move(done)); }
    void Play(Transform*, Transform*, Resource*, float, float, Action done) override {
        held.push_back(std::move(done));
    }
    // Callbacks in the order the flights began. Calling one is a landing; destroying one uncalled
    // is a flight torn down on the way.
    std::vector<Action> held;
};

// Sets up one rewarded placement, the money, the policy that counts suitcases and a suitcase
// template. Tests then get suitcases in two ways: through Spawners, which obeys the cap, or
// through Place, which puts one down directly.
class SuitcaseTest : public markettest::MarketTest {
protected:
    SuitcaseTest() : ads(rt()) {
        // The cooldown of 0 gives the placement a timer, which one removal rule needs, without
        // making the video wait.
        suitcaseAd = ads.Rewarded("SuitcaseAd", 0.f);
        Keep(suitcaseAd->OnOffer.Add([this] { ++offers; }));
        money = rt().CreateAsset<Quenlo::Bank::Resource>("Money");
        MakeLevelStates();
        // Play has to be resumed at the start, because a suitcase's lifetime stands still while it
        // is paused.
        StateMachineAnchor::Active<Quenlo::Levels::ResumeState>();
        helper = &Add<MonetizationHelper>("AdPolicy");
        auto& scene = *rt().ActiveScene();
        // A dormant template is not among the suitcases that Live finds. Changes made to it reach
        // only the copies placed afterwards, so tests set it up before they call Place.
        suitcaseTemplate = &rt().CreateDormantObject("Suitcase", nullptr, scene);
        auto* box = suitcaseTemplate->AddComponent<engine::BoxCollider>();
        // A trigger notices the player without pushing him. The box is centred on the suitcase, so
        // a player put at (0, 0.5, 0) is inside that of a suitcase at the origin.
        box->SetTrigger(true);
        box->SetSize(Vec3(2.f));
        auto* suitcase = suitcaseTemplate->AddComponent<Suitcase>();
        suitcase->suitcaseAd.Reset(suitcaseAd);
        suitcase->currency.Reset(money);
    }

    // The manager with one spawn point per position, each a child of it.
    SuitcaseSpawners& Spawners(std::vector<Vec3> points, float delay = -1.f) {
        auto& root = rt().CreateObject("Suitcases");
        // The root stays inactive until the points and the manager have their fields, so none of
        // them starts half set up. The manager gathers the points itself once it is active.
        root.SetActive(false);
        for (auto at : points) {
            auto& point = rt().CreateObject("Point", &root.GetTransform());
            point.GetTransform().SetPosition(at);
            auto* spawner = point.AddComponent<SuitcaseSpawner>();
            spawner->suitcaseTemplate.Reset(suitcaseTemplate);
            // A negative delay means no waiting. Otherwise the shortest and longest wait are the
            // same, which fixes the moment of the spawn: 3 gives 3 s for each point.
            spawner->withDelay = delay >= 0.f;
            spawner->minTimeToSpawn = spawner->maxTimeToSpawn = delay;
        }
        auto* spawners = root.AddComponent<SuitcaseSpawners>();
        spawners->suitcaseAd.Reset(suitcaseAd);
        root.SetActive(true);
        return *spawners;
    }
    // Goes round the spawn points and the cap, so a test can have as many suitcases as it likes.
    // The spawn event keeps the policy's count right, and later removals are taken off that count.
    Suitcase& Place(Vec3 at) {
        auto& object = *rt().Instantiate(*suitcaseTemplate, at, engine::Quat(1.f, 0.f, 0.f, 0.f));
        SuitcaseSpawner::OnSpawn.Invoke();  // as a spawn point does
        return *object.GetComponent<Suitcase>();
    }
    // The suitcases look for this tag. The body is kinematic, so the player stays where a test
    // puts it through long stretches of play and moves only when its position is set.
    engine::SceneObject& Player(Vec3 at) {
        auto& player = rt().CreateObject("Player");
        player.SetTag("Player");
        player.GetTransform().SetPosition(at);
        player.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        player.AddComponent<engine::Rigidbody>()->isKinematic = true;
        return player;
    }
    std::vector<Suitcase*> Live() { return rt().FindObjectsOfType<Suitcase>(); }

    adstest::AdHub ads;
    RewardVideoAd* suitcaseAd = nullptr;
    Quenlo::Bank::Resource* money = nullptr;
    MonetizationHelper* helper = nullptr;
    engine::SceneObject* suitcaseTemplate = nullptr;
    int offers = 0;
};

TEST_F(SuitcaseTest, SpawnsUpToTheCapWithDelayedSpawnsCountedWhileTheyWait) {
    // Three points compete for a cap of two, which is left at its default. The checks at 2.9 s and
    // 3.1 s lie on either side of the 3 s delay.
    Spawners({Vec3(-5, 0, 0), Vec3(5, 0, 0), Vec3(0, 0, 5)}, 3.f);
    rt().StepSeconds(2.9, kFrame);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(helper->SuitcasesPendingNow(), 2) << "two spawns wait, no more";
    EXPECT_EQ(offers, 0) << "nothing to offer yet";
    rt().StepSeconds(0.2, kFrame);
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_EQ(offers, 2) << "one offer per suitcase placed";
    EXPECT_EQ(helper->suitcasesSpawnedNow, 2);
    EXPECT_EQ(helper->SuitcasesPendingNow(), 0);
    for (auto* s : Live()) EXPECT_NE(s->Owner().GetTransform().Parent(), nullptr) << "placed under its point";
    // Ten more seconds are over three times the delay, so the free third point would have spawned
    // by now if the cap let it. They are also far from the end of a suitcase's lifetime, so
    // neither of the two runs out.
    rt().StepSeconds(10.0, kFrame);
    EXPECT_EQ(Live().size(), 2u) << "the cap holds";
    EXPECT_FALSE(MonetizationHelper::CanSpawnSuitcase());

    // No step follows, so the count must drop during the destruction itself.
    rt().DestroyImmediate(&Live()[0]->Owner());
    EXPECT_EQ(helper->suitcasesSpawnedNow, 1) << "a removal frees a place";
}

TEST_F(SuitcaseTest, APointDisabledDuringItsDelayGivesUpItsSpawnAndItsPlace) {
    // With one place for two points, the second can spawn only if the first gives its place back.
    tuning->MonetizationParameters().maxSuitcasesAtOnce = 1;
    auto& spawners = Spawners({Vec3(-5, 0, 0), Vec3(5, 0, 0)}, 3.f);
    rt().Step(kFrame);
    ASSERT_EQ(helper->SuitcasesPendingNow(), 1);
    SuitcaseSpawner* waiting = nullptr;
    // Which point was chosen is not assumed; the one with a pending spawn is looked up.
    for (auto& ref : spawners.spawners) {
        auto* point = dynamic_cast<SuitcaseSpawner*>(ref.Get());
        if (point->PendingSpawns() > 0) waiting = point;
    }
    ASSERT_NE(waiting, nullptr);
    waiting->SetEnabled(false);
    // Half a second more than the delay, to leave the other point time to be chosen and then wait
    // its full 3 s. If the disabled point kept its place, nothing would be live by the end.
    rt().StepSeconds(3.5, kFrame);
    ASSERT_EQ(Live().size(), 1u) << "the other point took the place";
    EXPECT_NE(Live()[0]->Owner().GetTransform().Parent(), &waiting->GetTransform());

    // A point disabled after its suitcase appeared keeps that suitcase.
    auto* holder = dynamic_cast<SuitcaseSpawner*>(
        &*Live()[0]->Owner().GetTransform().Parent()->Owner().GetComponent<SuitcaseSpawner>());
    holder->SetEnabled(false);
    rt().StepSeconds(1.0, kFrame);
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(SuitcaseTest, WithNoPointToSpawnAtItWarnsEachFrameAndOffersNothing) {
    auto& spawners = Spawners({Vec3(0, 0, 0)});
    // Switched off before the first step, so no point has had a chance to spawn.
    for (auto& ref : spawners.spawners) dynamic_cast<SuitcaseSpawner*>(ref.Get())->SetEnabled(false);
    // Drops what the setup logged. The next 0.1 s are five frames, hence exactly five warnings.
    log.Clear();
    rt().StepSeconds(0.1, kFrame);
    EXPECT_EQ(log.CountContaining(SuitcaseSpawners::NoSpawnWarning), 5u);
    EXPECT_EQ(offers, 0);
    EXPECT_TRUE(Live().empty());
}

// The cases share one runtime, so each must leave no suitcase, no money and a count of zero for
// the next.
TEST_F(SuitcaseTest, EachRemovalRuleRemovesEveryLiveSuitcaseWithoutPaying) {
    struct Case {
        const char* what;
        std::function<void()> sweep;
    };
    const Case cases[] = {
        {"its lifetime runs out", [this] { rt().StepSeconds(60.1, kFrame); }},
        {"the offer is missed", [] { SuitcaseMoneyScreen::OnMissIt.Invoke(); }},
        {"the next wave is called",
         [] { Quenlo::Tillbrook::Customers::CustomersManager::OnAboutToCallNextWave.Invoke(2); }},
        {"the video fails",
         [this] {
             ads.NextVideo(engine::AdOutcome::Failed);
             suitcaseAd->TryCall();
         }},
        {"the video is closed early",
         [this] {
             // The outcome stays set after this case, but the one that follows plays no video.
             ads.NextVideo(engine::AdOutcome::Closed);
             suitcaseAd->TryCall();
         }},
        {"the placement's cooldown restarts", [this] { suitcaseAd->Timer()->ResetTimer(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have used up the loaded video.
        ads.Ready();
        Place(Vec3(-5, 0, 0));
        Place(Vec3(5, 0, 0));
        // At 59 s both are still inside their 60 s lifetime. The one step after the sweep brings
        // them only to 59.02 s, so in the cases that pass no time themselves the rule must have
        // removed them, not their age.
        rt().StepSeconds(59.0, kFrame);
        ASSERT_EQ(Live().size(), 2u);
        c.sweep();
        rt().Step(kFrame);
        EXPECT_TRUE(Live().empty());
        EXPECT_EQ(money->CurrentValue(), 0);
        EXPECT_EQ(helper->suitcasesSpawnedNow, 0);
    }
}

TEST_F(SuitcaseTest, TheLifetimeStandsStillWhileThePlayerIsThereOrPlayIsPaused) {
    auto& suitcase = Place(Vec3(0, 0, 0));
    auto& player = Player(Vec3(0, 0.5f, 0));
    // Ten seconds longer than the lifetime, so a clock that ran at all near the player would have
    // removed the suitcase.
    rt().StepSeconds(70.0, kFrame);
    EXPECT_EQ(Live().size(), 1u) << "the player stands at it";
    EXPECT_TRUE(suitcase.PlayerIsNear());
    player.GetTransform().SetPosition(Vec3(20, 0, 0));
    // The pause begins before any step is taken with the player gone, so no lifetime passes
    // between the two ways of freezing it.
    StateMachineAnchor::Active<Quenlo::Levels::PauseState>();
    rt().StepSeconds(70.0, kFrame);
    EXPECT_EQ(Live().size(), 1u) << "paused";
    StateMachineAnchor::Active<Quenlo::Levels::ResumeState>();
    // The 140 s so far have used up nothing: the suitcase outlasts another 59 s and is gone by
    // 60.2 s, just past its 60 s.
    rt().StepSeconds(59.0, kFrame);
    EXPECT_EQ(Live().size(), 1u);
    rt().StepSeconds(1.2, kFrame);
    EXPECT_TRUE(Live().empty());
}

TEST_F(SuitcaseTest, OneWatchedVideoPaysEverySuitcaseEvenWhenTheCoinsLandAfterThem) {
    auto* effect = rt().CreateAsset<HeldEffect>("Coins");
    // Set on the template before anything is placed, so both copies carry the effect.
    suitcaseTemplate->GetComponent<Suitcase>()->effect.Reset(effect);
    auto& counter = rt().CreateObject("MoneyCounter");
    auto* anchor = rt().CreateAsset<Quenlo::Bank::UIResourceComponent>("MoneyAnchor");
    money->Add(anchor);
    anchor->SetUITransform(&counter.GetTransform());
    Place(Vec3(-5, 0, 0));
    Place(Vec3(5, 0, 0));
    rt().Step(kFrame);
    float collected = 0.f;
    // Added up separately from the balance, because the event reports the reward when the video
    // ends while the money itself waits for the coins.
    Keep(Suitcase::OnMoneyCollected.Add([&](float reward) { collected += reward; }));
    ASSERT_TRUE(suitcaseAd->TryCall());
    rt().Step(kFrame);
    EXPECT_TRUE(Live().empty()) << "the video's end removes them";
    EXPECT_EQ(collected, 2.f * 12345.f) << "no expansion ever recorded: 12345 each";
    ASSERT_EQ(effect->held.size(), 2u);
    EXPECT_EQ(money->CurrentValue(), 0) << "paid when the coins land";
    // The first flight lands and pays its own 12345 only; the second still waits.
    effect->held[0]();
    EXPECT_EQ(money->CurrentValue(), 12345);
    // This destroys both callbacks. The one already called must not pay again, and the one never
    // called must pay as it goes, so the total is 24690 and not 12345 or 37035.
    effect->held.clear();  // the second flight torn down before it landed
    EXPECT_EQ(money->CurrentValue(), 2 * 12345);
}

TEST_F(SuitcaseTest, TheMoneyScreenFollowsThePlayerAndHidesWhenItsSuitcaseIsSweptAway) {
    auto& screenObject = rt().CreateObject("SuitcaseScreen");
    screenObject.SetActive(false);
    auto& panel = rt().CreateObject("Panel", &screenObject.GetTransform());
    auto* label = panel.AddComponent<engine::ui::Text>();
    auto* screen = screenObject.AddComponent<SuitcaseMoneyScreen>();
    screen->suitcaseAd.Reset(suitcaseAd);
    screen->valueText.Reset(label);
    screenObject.SetActive(true);
    // The panel must start hidden, or the check that it shows when the player steps in would pass
    // without anything happening.
    screen->Hide();

    auto& older = Place(Vec3(0, 0, 0));
    rt().Step(kFrame);
    auto& player = Player(Vec3(0, 0.5f, 0));
    rt().StepSeconds(0.1, kFrame);
    EXPECT_TRUE(panel.ActiveSelf()) << "shown as the player steps in";
    // Ten units off, so its box doesn't touch the player, who stays near the older one.
    Place(Vec3(10, 0, 0));
    rt().Step(kFrame);
    EXPECT_TRUE(older.PlayerIsNear());
    // 12345 is shown in thousands with two decimals: 12.345 rounds to 12.35k.
    EXPECT_EQ(label->text, "<sprite=0>12.35k") << "the newest suitcase's reward";
    player.GetTransform().SetPosition(Vec3(0, 0.5f, 30));
    rt().StepSeconds(0.1, kFrame);
    EXPECT_FALSE(panel.ActiveSelf()) << "hidden as the player leaves";

    player.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    rt().StepSeconds(0.1, kFrame);
    ASSERT_TRUE(panel.ActiveSelf());
    // Sweeps the suitcases away while the player stands still. He never walks out of the box, so
    // the screen has to hide because of the removal itself.
    Quenlo::Tillbrook::Customers::CustomersManager::OnAboutToCallNextWave.Invoke(1);
    rt().Step(kFrame);
    EXPECT_TRUE(Live().empty());
    EXPECT_FALSE(panel.ActiveSelf()) << "its suitcase is gone under the player";
}

TEST_F(SuitcaseTest, TheWorldButtonShowsTheRewardWhileThePlayerIsThereAndATapAsksForTheVideo) {
    // The canvas that indicators are spawned into is in place before the suitcase that needs one.
    auto& canvas = rt().CreateObject("Indicators");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<Quenlo::Tillbrook::UI::IndicatorCanvas>();
    auto& scene = *rt().ActiveScene();
    auto& indicator = rt().CreateDormantObject("Indicator", nullptr, scene);
    indicator.AddComponent<engine::ui::RectTransform>();
    indicator.AddComponent<engine::ui::Button>();
    auto& label = rt().CreateDormantObject("Label", &indicator.GetTransform(), scene);
    label.AddComponent<Quenlo::Tillbrook::Suitcase::RvButtonValueText>()->text.Reset(
        label.AddComponent<engine::ui::Text>());
    // Hung under the suitcase template before Place, so the copy brings its own button along.
    auto& buttonObject = rt().CreateDormantObject("WatchButton", &suitcaseTemplate->GetTransform(), scene);
    buttonObject.AddComponent<Quenlo::Tillbrook::UI::SpawnIndicatorInCanvas>()->indicatorTemplate.Reset(&indicator);
    auto* button = buttonObject.AddComponent<Quenlo::Tillbrook::Suitcase::SuitcaseRvButton>();
    button->suitcaseAd.Reset(suitcaseAd);
    button->valueTextPrefix = "+";

    auto& suitcase = Place(Vec3(0, 0, 0));
    rt().Step(kFrame);
    // Looks up the button on the placed copy; the one configured above belongs to the dormant
    // template and shows nothing.
    auto* world = suitcase.Owner().GetComponentInChildren<Quenlo::Tillbrook::Suitcase::SuitcaseRvButton>();
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(world->IndicatorSpawn()->ShouldBeVisible());
    auto& player = Player(Vec3(0, 0.5f, 0));
    rt().StepSeconds(0.1, kFrame);
    EXPECT_TRUE(world->IndicatorSpawn()->ShouldBeVisible());
    ASSERT_NE(world->ValueText(), nullptr);
    // The same 12345 as on the money screen, here with the button's own prefix in front.
    EXPECT_EQ(world->ValueText()->text, "+12.35k");
    player.GetTransform().SetPosition(Vec3(30, 0, 0));
    rt().StepSeconds(0.1, kFrame);
    EXPECT_FALSE(world->IndicatorSpawn()->ShouldBeVisible());

    // The click is raised directly, with no pointer involved. The player has already left and the
    // indicator is hidden, so the video and its payment don't depend on his being near.
    world->IndicatorButton()->onClick.Invoke();
    // One step is enough, since the hub's videos load and finish in no time.
    rt().Step(kFrame);
    EXPECT_EQ(money->CurrentValue(), 12345) << "no coin flight set: paid at once";
    EXPECT_TRUE(Live().empty());
}

}  // namespace
