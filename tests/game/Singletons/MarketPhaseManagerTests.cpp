// The market day: the phase order from None, both phase events and the day counter in stored settings,
// the optional phase timer with its counted stop under pause and resume, and the safe class-wide reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../MarketFixture.h"
#include "engine/core/Time.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/SaveSystem.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/TimerManager.h"

using Quenlo::Tillbrook::SaveSystem;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;
using Quenlo::Tillbrook::Singletons::TimerManager;

namespace {

// Runs the market's phase cycle and its countdown, recording events as text so that their order
// can be compared in one step. StartMarket adds the timer and then the phase manager, whose first
// phase is entered on the next frame. From there phases change by a direct call or when a timer
// runs out, and the day count goes to stored settings. PhaseTimerTest leaves the phase manager out
// and drives the timer through the level states' pause and resume.
std::string Text(EMarketPhase p) {
    switch (p) {
        case EMarketPhase::None:
            return "None";
        case EMarketPhase::Open:
            return "Open";
        case EMarketPhase::Closed:
            return "Closed";
    }
    // Reached for a value outside the three enumerators, so a bad phase shows up in the journal as
    // a question mark.
    return "?";
}

class MarketPhaseTest : public markettest::MarketTest {
protected:
    // The timer first: the phase manager's first phase may start a timer.
    MarketPhaseManager& StartMarket(EMarketPhase dayEnd = EMarketPhase::Closed) {
        Add<TimerManager>("Timer");
        auto& object = rt().CreateObject("Phases");
        // Switched off while the component is added, so dayEndHappensOnPhase is set before the
        // manager wakes.
        object.SetActive(false);
        auto* manager = object.AddComponent<MarketPhaseManager>();
        manager->dayEndHappensOnPhase = dayEnd;
        object.SetActive(true);
        return *manager;
    }
    // The first event carries the phase being left and the second the phase entered, so a change
    // from Closed to Open reads "about Closed", "changed Open". The day handler reads the stored
    // value during the event, which proves the count is saved before listeners hear of it.
    void Record() {
        On(MarketPhaseManager::OnMarketPhaseAboutToChange,
           [this](EMarketPhase p) { journal.push_back("about " + Text(p)); });
        On(MarketPhaseManager::OnMarketPhaseChanged,
           [this](EMarketPhase p) { journal.push_back("changed " + Text(p)); });
        On(MarketPhaseManager::OnDayCounterChanged,
           [this] { journal.push_back("day " + std::to_string(SaveSystem::GetInt("DaysPassed"))); });
    }
    // Returns a reference into the tuning asset, so tests change the live values. Set them before
    // the phase that uses them is entered.
    auto& Timing() { return tuning->timerAndPhasesParameters; }

    std::vector<std::string> journal;
};

TEST_F(MarketPhaseTest, SceneStartEntersClosedCountingADayWithoutATimer) {
    Record();
    StartMarket();
    // Activation alone does not enter a phase; nothing is counted or stored until a frame has run.
    EXPECT_FALSE(SaveSystem::HasKey("DaysPassed"));
    rt().StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"about None", "day 1", "changed Closed"}));
    EXPECT_EQ(SaveSystem::GetInt("DaysPassed"), 1);
    EXPECT_FLOAT_EQ(TimerManager::Timer(), 0.f);
    EXPECT_FALSE(TimerManager::IsTimerRunning());
}

TEST_F(MarketPhaseTest, PhasesAlternateAndDaysCountOnTheConfiguredPhaseAcrossSceneStarts) {
    Record();
    auto& manager = StartMarket();
    rt().StepFrames(1);
    // Closed is the day end here: entering it at the start gives day 1, Open adds nothing, and the
    // return to Closed gives day 2.
    MarketPhaseManager::ChangePhaseNow();
    EXPECT_EQ(manager.PreviousMarketPhase(), EMarketPhase::Closed);
    MarketPhaseManager::ChangePhaseNow();
    EXPECT_EQ(journal, (std::vector<std::string>{"about None", "day 1", "changed Closed", "about Closed",
                                                 "changed Open", "about Open", "day 2", "changed Closed"}));
    EXPECT_EQ(MarketPhaseManager::DayCounter(), 2);

    // The phase lives in memory; the count is stored and grows again at the next scene start.
    Restart();
    rt().CreateScene("Market");
    tuning = rt().CreateAsset<Quenlo::Tillbrook::Singletons::GlobalParameters>("Tuning");
    Add<Quenlo::Tillbrook::Singletons::SceneParameters>("SceneParameters").sceneParameters.Reset(tuning);
    // The handlers from Record are still attached after the restart, so the journal is just
    // emptied. Recording again would enter each event twice.
    journal.clear();
    // With Open as the day end, entering Closed at the start counts nothing, and the change to
    // Open lifts the stored 2 to 3.
    auto& again = StartMarket(EMarketPhase::Open);
    EXPECT_EQ(again.CurrentMarketPhase(), EMarketPhase::None);
    rt().StepFrames(1);
    MarketPhaseManager::ChangePhaseNow();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"about None", "changed Closed", "about Closed", "day 3", "changed Open"}));
}

TEST_F(MarketPhaseTest, SettingTheCurrentPhaseRaisesAndCountsNothing) {
    auto& manager = StartMarket();
    rt().StepFrames(1);
    // Recording starts after the first phase, so the journal holds nothing but what the repeated
    // assignment raises.
    Record();
    manager.SetCurrentMarketPhase(EMarketPhase::Closed);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(MarketPhaseManager::DayCounter(), 1);
}

TEST_F(MarketPhaseTest, AnOpenPhaseTimerClosesTheMarketAndCountsADay) {
    Timing().openPhaseIgnoresTimer = false;
    Timing().openPhaseDuration = 20.f;
    StartMarket();
    rt().StepFrames(1);
    MarketPhaseManager::ChangePhaseNow();
    EXPECT_TRUE(TimerManager::IsTimerRunning());
    EXPECT_FLOAT_EQ(TimerManager::Timer(), 20.f);
    // At 19.5 of 20 seconds the market is still open; one more second passes the end. That second
    // Closed phase makes the count 2, after the one at scene start.
    rt().StepSeconds(19.5);
    EXPECT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Open));
    rt().StepSeconds(1.0);
    EXPECT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Closed));
    EXPECT_EQ(MarketPhaseManager::DayCounter(), 2);
    EXPECT_FALSE(TimerManager::IsTimerRunning());
}

TEST_F(MarketPhaseTest, APhaseTimerOfNoLengthIsIgnoredWithOneWarning) {
    Timing().openPhaseIgnoresTimer = false;
    Timing().closedPhaseIgnoresTimer = false;
    Timing().openPhaseDuration = 0.f;
    Timing().closedPhaseDuration = -1.f;
    StartMarket();
    rt().StepFrames(1);
    MarketPhaseManager::ChangePhaseNow();
    // A countdown of 0 would end at once and flip the phase, so staying Open over these frames
    // shows that none was started. Both phases have a bad duration, yet one warning covers them.
    rt().StepFrames(3);
    EXPECT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Open));
    EXPECT_EQ(MarketPhaseManager::DayCounter(), 1);
    EXPECT_EQ(log.CountContaining("needs a duration above 0"), 1u);
}

TEST_F(MarketPhaseTest, WithoutAManagerTheClassWideReadsAreSafe) {
    MarketPhaseManager::ChangePhaseNow();
    MarketPhaseManager::SetDayCounter(5);
    // False even for None: a missing manager is not the same as a manager in phase None. The day
    // count reads -1, and the attempt to set it stores nothing.
    EXPECT_FALSE(MarketPhaseManager::IsInPhase(EMarketPhase::None));
    EXPECT_EQ(MarketPhaseManager::DayCounter(), -1);
    EXPECT_FALSE(SaveSystem::HasKey("DaysPassed"));
}

// Supplies a level machine with resume and pause states, an anchor that owns it and a timer, then
// runs a frame so they have started before a test begins.
class PhaseTimerTest : public MarketPhaseTest {
protected:
    PhaseTimerTest() {
        using namespace Quenlo::Levels;
        auto* machine = rt().CreateAsset<Quenlo::Utils::States::StateMachine>("Levels");
        for (Quenlo::Utils::States::State* state :
             {static_cast<Quenlo::Utils::States::State*>(rt().CreateAsset<ResumeState>("Resume")),
              static_cast<Quenlo::Utils::States::State*>(rt().CreateAsset<PauseState>("Pause"))}) {
            state->machine = machine;
            machine->states.emplace_back(state);
        }
        Add<Quenlo::Utils::States::StateMachineAnchor>("Anchor").machines.emplace_back(machine);
        Add<TimerManager>("Timer");
        rt().StepFrames(1);
    }
    // Goes through the level state instead of calling the timer, so the tests also cover the
    // timer's reaction to state changes. It needs the anchor made in the constructor.
    static void Pause() { Quenlo::Utils::States::StateMachineAnchor::Active<Quenlo::Levels::PauseState>(); }
    static void Resume() { Quenlo::Utils::States::StateMachineAnchor::Active<Quenlo::Levels::ResumeState>(); }
};

TEST_F(PhaseTimerTest, PauseAndResumeMoveTheCountedStop) {
    int paused = 0;
    On(TimerManager::OnTimerPaused, [&] { ++paused; });
    TimerManager::StartNewTimer(10.f);
    EXPECT_EQ(TimerManager::TimerRunningLock(), 0);
    rt().StepSeconds(1.0);
    const float afterRun = TimerManager::Timer();
    // The tolerance allows for time being counted in whole frames. Later checks compare with this
    // measured value, so the rounding does not add up.
    EXPECT_NEAR(afterRun, 9.f, 0.05f);

    Pause();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(TimerManager::TimerRunningLock(), 1);
    rt().StepSeconds(2.0);
    EXPECT_FLOAT_EQ(TimerManager::Timer(), afterRun);

    Resume();
    EXPECT_EQ(TimerManager::TimerRunningLock(), 0);
    rt().StepSeconds(1.0);
    EXPECT_NEAR(TimerManager::Timer(), afterRun - 1.f, 0.05f);
}

TEST_F(PhaseTimerTest, TheLockIsNotClampedAndANewTimerClearsIt) {
    EXPECT_EQ(TimerManager::TimerRunningLock(), 1);  // stopped until a timer starts
    // The timer runs while the lock is 0 or less. Two releases take it from 1 to -1, and the three
    // pauses below take it to 2, which StartNewTimer resets to 0.
    TimerManager::UnpauseTimer();
    TimerManager::UnpauseTimer();
    EXPECT_EQ(TimerManager::TimerRunningLock(), -1);
    EXPECT_TRUE(TimerManager::IsTimerRunning());
    TimerManager::PauseTimer();
    TimerManager::PauseTimer();
    TimerManager::PauseTimer();
    EXPECT_FALSE(TimerManager::IsTimerRunning());
    TimerManager::StartNewTimer(2.f);
    EXPECT_EQ(TimerManager::TimerRunningLock(), 0);

    std::vector<float> changes;
    int ended = 0;
    On(TimerManager::OnTimerChanged, [&](float now, float) { changes.push_back(now); });
    On(TimerManager::OnTimerEnded, [&] { ++ended; });
    rt().StepSeconds(3.0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(TimerManager::TimerRunningLock(), 1);  // the end stops it
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 0.f);
    // Once ended, the timer must stay silent, so further frames may not add to the list of
    // changes.
    const auto count = changes.size();
    rt().StepFrames(5);
    EXPECT_EQ(changes.size(), count);
}

TEST_F(PhaseTimerTest, ATimerStartedAtZeroEndsAtOnce) {
    int ended = 0;
    On(TimerManager::OnTimerEnded, [&] { ++ended; });
    // The end is raised inside this call, with no frame run. Starting clears the lock to 0 and
    // ending raises it to 1.
    TimerManager::StartNewTimer(0.f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(TimerManager::TimerRunningLock(), 1);
}

}  // namespace
