// Day and night: the cycle's transitions from the market phase, the forced day of the first tutorial, the
// night masks and glows it fades, the lamps it switches one by one, and the objects shown at night.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/DayNightCycle/CycleListeners.h"
#include "src/game/DayNightCycle/CycleManager.h"
#include "src/game/DayNightCycle/DarkMaskMaterials.h"
#include "src/game/DayNightCycle/FakeLight.h"
#include "src/game/DayNightCycle/LightSpots.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/TimerManager.h"
#include "tests/game/MarketFixture.h"

namespace {

using namespace Quenlo::Tillbrook::DayNightCycle;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;
using Quenlo::Tillbrook::Singletons::TimerManager;
using Quenlo::Tillbrook::Visual::SingleLightSpot;
using Quenlo::Tutorials::Step;
using Quenlo::Tutorials::Tutorial;

constexpr double kFrame = 1.0 / 50.0;

class DayNightTest : public markettest::MarketTest {
protected:
    DayNightTest() {
        tutorial = rt().CreateAsset<Tutorial>("First");
        for (const char* name : {"Shelf", "Cashier"}) {
            auto* step = rt().CreateAsset<Step>(name);
            step->tutorial.Reset(tutorial);
            tutorial->AddStep(step);
        }
        On(CycleManager::OnStartDay, [this](float d) { Note("startDay " + Seconds(d)); });
        On(CycleManager::OnDay, [this] { Note("day"); });
        On(CycleManager::OnStartNight, [this](float d) { Note("startNight " + Seconds(d)); });
        On(CycleManager::OnNight, [this] { Note("night"); });
    }

    static std::string Seconds(double s) { return std::to_string(static_cast<int>(s * 100 + 0.5)); }
    // Each notification with the scaled time it arrived at, in hundredths of a second.
    void Note(const std::string& what) { journal.push_back(what + " @" + Seconds(engine::Time::TimeSinceStart())); }

    Step* FirstStep() { return tutorial->steps[0].Get(); }
    void FinishTutorial() {
        tutorial->StartTutorial();
        while (!tutorial->IsDone()) tutorial->AdvanceStep();
    }

    // The two managers coming up in the same frame, in either order.
    CycleManager& StartScene(bool cycleFirst) {
        auto& cycleObject = rt().CreateDormantObject("Cycle", nullptr, *rt().ActiveScene());
        auto* cycle = cycleObject.AddComponent<CycleManager>();
        cycle->tutorial.Reset(tutorial);
        cycle->forceDayUntilAfterTutorialStep.Reset(FirstStep());
        auto& timer = rt().CreateDormantObject("Timer", nullptr, *rt().ActiveScene());
        timer.AddComponent<TimerManager>();
        auto& phasesObject = rt().CreateDormantObject("Phases", nullptr, *rt().ActiveScene());
        phases = phasesObject.AddComponent<MarketPhaseManager>();
        if (cycleFirst)
            rt().BringToLife({&cycleObject, &timer, &phasesObject});
        else
            rt().BringToLife({&timer, &phasesObject, &cycleObject});
        return *cycle;
    }

    void Phase(EMarketPhase p) { phases->SetCurrentMarketPhase(p); }

    Tutorial* tutorial = nullptr;
    MarketPhaseManager* phases = nullptr;
    std::vector<std::string> journal;
};

TEST_F(DayNightTest, ADoneTutorialLetsAClosedStartFadeToNightWhicheverManagerStartsFirst) {
    for (bool cycleFirst : {true, false}) {
        SCOPED_TRACE(cycleFirst ? "cycle first" : "phases first");
        Restart();
        rt().CreateScene("Market");
        tutorial = rt().CreateAsset<Tutorial>("First");
        auto* step = rt().CreateAsset<Step>("Only");
        step->tutorial.Reset(tutorial);
        tutorial->AddStep(step);
        FinishTutorial();
        journal.clear();
        auto& cycle = StartScene(cycleFirst);
        cycle.logging = true;
        rt().StepSeconds(3.0, kFrame);
        EXPECT_EQ(journal, (std::vector<std::string>{"startNight 200 @2", "night @202"}));
        EXPECT_EQ(cycle.OldPhase(), EMarketPhase::Closed);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Starting Night"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "On Night"));
}

TEST_F(DayNightTest, TransitionsFollowThePhaseOnceEachAndRunSideBySide) {
    FinishTutorial();
    StartScene(true);
    rt().StepSeconds(3.0, kFrame);
    journal.clear();

    Phase(EMarketPhase::Open);  // at 3 s
    rt().StepSeconds(1.0, kFrame);
    Phase(EMarketPhase::Closed);  // at 4 s, while the day transition runs
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"startDay 200 @300", "startNight 200 @400", "day @500", "night @600"}));

    // The same phase twice starts nothing; None is remembered, so Closed after it starts a night again.
    journal.clear();
    MarketPhaseManager::OnMarketPhaseChanged.Invoke(EMarketPhase::Closed);
    MarketPhaseManager::OnMarketPhaseChanged.Invoke(EMarketPhase::None);
    MarketPhaseManager::OnMarketPhaseChanged.Invoke(EMarketPhase::Closed);
    rt().StepSeconds(2.5, kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"startNight 200 @700", "night @900"}));
}

TEST_F(DayNightTest, TheFirstTutorialHoldsTheDayUntilItsStepIsComplete) {
    auto& shownAtNight = rt().CreateObject("Lantern");
    shownAtNight.AddComponent<ActiveOnDay>();
    tutorial->StartTutorial();
    auto& cycle = StartScene(true);
    rt().Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"day @2"}));  // from the start step of the first frame
    EXPECT_FALSE(shownAtNight.ActiveSelf());
    EXPECT_EQ(cycle.OldPhase(), EMarketPhase::Open);

    Phase(EMarketPhase::Open);
    Phase(EMarketPhase::Closed);
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(journal.size(), 1u);

    tutorial->AdvanceStep();    // the first step completes
    Phase(EMarketPhase::Open);  // already remembered as Open: nothing
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(journal.size(), 1u);
    Phase(EMarketPhase::Closed);
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(journal.back(), "night @802");
    EXPECT_TRUE(shownAtNight.ActiveSelf());
}

TEST_F(DayNightTest, MasksStartTransparentAndFadeOverTheTransitionWhileTheDoorGlowEndsExact) {
    FinishTutorial();
    auto* dark = rt().CreateAsset<engine::Material>("Dark");
    dark->SetMainColor({0.f, 0.f, 0.2f, 0.8f});
    // The overlay is a child, collected as the tree comes to life; a hidden one is left out.
    auto& maskObject = rt().CreateDormantObject("Mask", nullptr, *rt().ActiveScene());
    maskObject.AddComponent<DarkMaskMaterials>();
    auto& overlay = rt().CreateDormantObject("Overlay", &maskObject.GetTransform(), *rt().ActiveScene());
    auto* mask = overlay.AddComponent<engine::MeshRenderer>();
    mask->SetSharedMaterial(dark);
    auto& hidden = rt().CreateDormantObject("Hidden", &maskObject.GetTransform(), *rt().ActiveScene());
    hidden.SetActive(false);
    auto* hiddenMask = hidden.AddComponent<engine::MeshRenderer>();
    hiddenMask->SetSharedMaterial(dark);

    auto* glow = rt().CreateAsset<engine::Material>("Glow");
    glow->SetColor("_TintColor", {1.f, 0.8f, 0.4f, 1.f});
    auto& doorObject = rt().CreateDormantObject("Door", nullptr, *rt().ActiveScene());
    auto* door = doorObject.AddComponent<engine::MeshRenderer>();
    door->SetSharedMaterial(glow);
    doorObject.AddComponent<FakeLight>();
    doorObject.AddComponent<DoorLight>();
    rt().BringToLife({&maskObject, &doorObject});

    EXPECT_FLOAT_EQ(mask->GetMaterial()->MainColor().a, 0.f);             // transparent whatever the phase
    EXPECT_FLOAT_EQ(door->GetMaterial()->GetColor("_TintColor").a, 1.f);  // the glow keeps its authored look
    EXPECT_FLOAT_EQ(dark->MainColor().a, 0.8f);                           // the shared material is untouched

    StartScene(true);  // Closed: a night of 2 s
    rt().StepSeconds(1.0, kFrame);
    EXPECT_NEAR(mask->GetMaterial()->MainColor().a, 0.4f, 0.02f);
    EXPECT_NEAR(door->GetMaterial()->GetColor("_TintColor").r, 0.5f, 0.03f);
    rt().StepSeconds(1.5, kFrame);
    EXPECT_NEAR(mask->GetMaterial()->MainColor().a, 0.8f, 0.02f);
    EXPECT_NEAR(door->GetMaterial()->GetColor("_TintColor").r, 1.f, 1e-5f);

    Phase(EMarketPhase::Open);
    rt().Step(kFrame);  // the first frame of a day fade shows the night look
    EXPECT_NEAR(mask->GetMaterial()->MainColor().a, 0.8f, 0.02f);
    rt().StepSeconds(2.5, kFrame);
    EXPECT_NEAR(mask->GetMaterial()->MainColor().a, 0.f, 0.02f);
    EXPECT_NEAR(door->GetMaterial()->GetColor("_TintColor").a, 0.f, 1e-5f);
}

class LampTest : public DayNightTest {
protected:
    SingleLightSpot& Spot(const std::string& name) {
        auto* controller = rt().CreateAsset<engine::AnimatorController>("Spot");
        controller->parameters.push_back({"On", engine::AnimatorParameterType::Bool});
        auto& o = rt().CreateDormantObject(name, nullptr, *rt().ActiveScene());
        o.AddComponent<engine::Animator>()->controller.Reset(controller);
        auto* spot = o.AddComponent<SingleLightSpot>();
        rt().BringToLife(o);
        return *spot;
    }
    int Lit() {
        int n = 0;
        for (auto* s : spots) n += s->IsOn() ? 1 : 0;
        return n;
    }
    // The lit count sampled every frame for `seconds`, recording each change with its time.
    std::vector<std::pair<double, int>> Watch(double seconds) {
        std::vector<std::pair<double, int>> changes;
        int last = Lit();
        for (double t = 0; t < seconds; t += kFrame) {
            rt().Step(kFrame);
            if (Lit() != last) changes.push_back({engine::Time::TimeSinceStart(), last = Lit()});
        }
        return changes;
    }

    std::vector<SingleLightSpot*> spots;
};

TEST_F(LampTest, NightfallDarkensEveryLampThenLightsThemOneByOneAndDaybreakReverses) {
    engine::Random::Seed(7);
    FinishTutorial();
    auto& group = *rt().CreateObject("Lamps").AddComponent<RandomEnableSpotLights>();
    for (const char* name : {"A", "B", "C", "D"}) spots.push_back(&Spot(name));
    for (auto* s : spots) s->TurnOnLight();
    rt().StepSeconds(0.2, kFrame);
    EXPECT_EQ(group.Spots().size(), 4u);  // each registered 0.1 s after its enabling

    auto& cycle = StartScene(true);
    cycle.delayToNight = 0.f;
    rt().Step(kFrame);
    EXPECT_EQ(Lit(), 0);
    EXPECT_TRUE(group.AreLightsOn());
    auto changes = Watch(5.0);
    ASSERT_EQ(changes.size(), 4u);
    double previous = engine::Time::TimeSinceStart() - 5.0;
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, static_cast<int>(i) + 1);
        EXPECT_GE(changes[i].first - previous, 0.5 - 1e-3);
        EXPECT_LE(changes[i].first - previous, 1.0 + kFrame + 1e-3);
        previous = changes[i].first;
    }

    // A spot enabled at night lights as soon as it registers, and the finished routine leaves it so.
    spots.push_back(&Spot("E"));
    EXPECT_FALSE(spots.back()->IsOn());
    rt().StepSeconds(0.15, kFrame);
    EXPECT_TRUE(spots.back()->IsOn());

    Phase(EMarketPhase::Open);
    rt().Step(kFrame);
    EXPECT_EQ(Lit(), 5);  // every lamp lit, then dark one at a time
    rt().StepSeconds(1.2, kFrame);
    EXPECT_GE(Lit(), 3);
    EXPECT_LE(Lit(), 4);

    // Nightfall while the daybreak routine runs: every lamp dark at once, lit again in turn.
    Phase(EMarketPhase::Closed);
    rt().Step(kFrame);
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(Watch(6.0).size(), 5u);
    EXPECT_EQ(Lit(), 5);
}

TEST_F(LampTest, ASpotLeavingBeforeItRegistersIsNeverSwitched) {
    auto& group = *rt().CreateObject("Lamps").AddComponent<RandomEnableSpotLights>();
    auto& spot = Spot("Brief");
    rt().Step(0.05);
    spot.Owner().SetActive(false);
    rt().StepSeconds(0.5, kFrame);
    EXPECT_TRUE(group.Spots().empty());
    group.EnableSpots();
    rt().StepSeconds(2.0, kFrame);
    EXPECT_FALSE(spot.IsOn());
}

}  // namespace
