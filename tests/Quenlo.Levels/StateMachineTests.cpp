// The level state machine: state changes and their notifications in order, pause and resume with and
// without the time scale, the anchor's type-based forms, and the editor-event relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Subscriptions.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Levels/LevelEditorEvents.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"

using namespace Quenlo::Levels;
using Quenlo::Utils::States::State;
using Quenlo::Utils::States::StateMachine;
using Quenlo::Utils::States::StateMachineAnchor;

namespace {

// Builds machines and states as runtime assets and records what they raise. The subscriptions are
// members of this class, so they are removed before the base class releases the runtime that owns
// those assets.
class StateMachineTest : public engine::testing::RuntimeTest {
protected:
    StateMachineTest() { rt().CreateScene("Main"); }

    // Links both ways: the state needs its machine to activate itself, and the machine needs the
    // state in its list to find it by type. The order of calls matters, since the first state
    // added is the one a fresh machine is in.
    template <class T>
    T* AddState(StateMachine& machine, const std::string& name) {
        T* s = rt().CreateAsset<T>(name);
        s->machine = &machine;
        machine.states.emplace_back(s);
        return s;
    }
    // A machine whose first (default) state is ResumeState, then PauseState.
    StateMachine& PauseMachine(const std::string& name, bool changeTimeScale = false) {
        auto* m = rt().CreateAsset<StateMachine>(name);
        AddState<ResumeState>(*m, name + ".Resume");
        // Only the pause state gets the time scale switch; resuming puts the scale back because
        // the pause state is left.
        AddState<PauseState>(*m, name + ".Pause")->changeTimeScale = changeTimeScale;
        return *m;
    }
    // The anchor searches its machines in the order given here. An empty list is allowed and is a
    // case of its own in the tests.
    StateMachineAnchor& Anchor(std::vector<StateMachine*> machines) {
        auto* anchor = rt().CreateObject("Anchor").AddComponent<StateMachineAnchor>();
        for (auto* m : machines) anchor->machines.emplace_back(m);
        return *anchor;
    }
    // Every notification of a change, in the order raised.
    void Record(StateMachine& machine) {
        // The journal gets its order from the moment each event is raised, since the handlers sit
        // on different events. The handlers for single states are added for the states present
        // now, so call this after the last AddState.
        subs.On(StateMachine::OnAnyStateChanged,
                [this](State* a, State* b) { journal.push_back("any " + Name(a) + ">" + Name(b)); });
        subs.On(machine.OnStateChanged,
                [this](State* a, State* b) { journal.push_back("machine " + Name(a) + ">" + Name(b)); });
        subs.On(State::OnExitAnyEvent, [this](State* s) { journal.push_back("exit-any " + Name(s)); });
        subs.On(State::OnEnterAnyEvent, [this](State* s) { journal.push_back("enter-any " + Name(s)); });
        for (auto& s : machine.states) {
            // Taken as a plain pointer so that the handlers copy it; the loop's reference to the
            // list entry would not outlive the loop.
            State* state = s.Get();
            subs.On(state->OnExitEvent, [this, state] { journal.push_back("exit " + Name(state)); });
            subs.On(state->OnEnterEvent, [this, state] { journal.push_back("enter " + Name(state)); });
            Keep(state->OnExitEditorEvent.AddListener(
                [this, state] { journal.push_back("exit-editor " + Name(state)); }));
            Keep(state->OnEnterEditorEvent.AddListener(
                [this, state] { journal.push_back("enter-editor " + Name(state)); }));
        }
        subs.On(PauseState::OnPause, [this] {
            // The cast keeps the text short, "scale=0" or "scale=1". It also cuts off fractions,
            // so 0.5 would read as 0; tests that use other scales compare the value itself.
            journal.push_back("OnPause scale=" + std::to_string(static_cast<int>(engine::Time::TimeScale())));
        });
        subs.On(ResumeState::OnResume, [this] {
            journal.push_back("OnResume scale=" + std::to_string(static_cast<int>(engine::Time::TimeScale())));
        });
    }
    static std::string Name(State* s) { return s ? s->Name() : "none"; }

    levelstest::Subscriptions subs;
    std::vector<std::string> journal;
};

TEST_F(StateMachineTest, AFreshMachineIsInItsFirstStateWithoutHavingEnteredIt) {
    StateMachine& m = PauseMachine("M");
    Anchor({&m});
    Record(m);
    EXPECT_TRUE(StateMachineAnchor::IsActive<ResumeState>());
    EXPECT_FALSE(StateMachineAnchor::IsActive<PauseState>());
    // The first state counts as current although no enter event was raised for it, as the empty
    // journal shows.
    EXPECT_EQ(m.Current(), m.states[0].Get());
    EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, PausingRaisesEveryNotificationInOrderAndResumingMirrorsIt) {
    StateMachine& m = PauseMachine("M", true);
    Anchor({&m});
    Record(m);

    EXPECT_TRUE(StateMachineAnchor::Active<PauseState>());
    // The machine's change is announced first, class-wide and then on the machine, followed by
    // everything about the old state and then everything about the new one. OnPause comes last and
    // already sees the stopped clock.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"any M.Resume>M.Pause", "machine M.Resume>M.Pause", "exit-any M.Resume",
                                        "exit M.Resume", "exit-editor M.Resume", "enter-any M.Pause", "enter M.Pause",
                                        "enter-editor M.Pause", "OnPause scale=0"}));
    EXPECT_TRUE(StateMachineAnchor::IsActive<PauseState>());
    EXPECT_FALSE(StateMachineAnchor::IsActive<ResumeState>());

    journal.clear();
    EXPECT_TRUE(StateMachineAnchor::Active<ResumeState>());
    // The same nine steps with the states swapped; by the time OnResume runs, the scale is back at
    // 1.
    EXPECT_EQ(journal, (std::vector<std::string>{"any M.Pause>M.Resume", "machine M.Pause>M.Resume", "exit-any M.Pause",
                                                 "exit M.Pause", "exit-editor M.Pause", "enter-any M.Resume",
                                                 "enter M.Resume", "enter-editor M.Resume", "OnResume scale=1"}));
    EXPECT_TRUE(StateMachineAnchor::IsActive<ResumeState>());
}

TEST_F(StateMachineTest, PauseWithTheTimeScaleStopsTheGameClockAndResumeSetsExactlyOne) {
    StateMachine& m = PauseMachine("M", true);
    Anchor({&m});
    // Starts from a scale other than 1, so the test can tell setting 1 apart from restoring the
    // earlier value.
    engine::Time::SetTimeScale(0.5f);
    rt().StepFrames(3, 0.1);
    StateMachineAnchor::Active<PauseState>();
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    const float paused = engine::Time::TimeSinceStart();
    rt().StepSeconds(2.0, 0.1);
    // Exact equality is right here: twenty steps at scale 0 add nothing to the clock.
    EXPECT_EQ(engine::Time::TimeSinceStart(), paused);

    StateMachineAnchor::Active<ResumeState>();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);  // not the 0.5 in force before the pause
    rt().StepFrames(10, 0.1);
    // Ten frames of 0.1 s at scale 1 add one second; at the old 0.5 they would add only half of
    // that. The tolerance covers the rounding of the summed floats.
    EXPECT_NEAR(engine::Time::TimeSinceStart(), paused + 1.f, 1e-4);
}

TEST_F(StateMachineTest, PauseWithoutTheTimeScaleIsOnlyLogical) {
    StateMachine& m = PauseMachine("M", false);
    Anchor({&m});
    int pauses = 0;
    // The handler refers to a local variable but stays in subs until the fixture goes, so all
    // state changes have to happen inside the test body.
    subs.On(PauseState::OnPause, [&] { ++pauses; });
    engine::Time::SetTimeScale(0.5f);
    StateMachineAnchor::Active<PauseState>();
    EXPECT_EQ(pauses, 1);
    // With changeTimeScale off, neither pausing nor resuming touches the 0.5 set above.
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_TRUE(StateMachineAnchor::IsActive<PauseState>());
    StateMachineAnchor::Active<ResumeState>();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(StateMachineTest, ActivatingTheCurrentStateLeavesAndEntersItAgain) {
    StateMachine& m = PauseMachine("M", true);
    Anchor({&m});
    Record(m);
    StateMachineAnchor::Active<PauseState>();
    journal.clear();
    std::vector<float> scales;
    // These two handlers sample the scale in the middle of a change, which the journal does not
    // show. The exit event comes before the pause state restores the scale and gives 0; the enter
    // event comes before it is stopped again and gives 1.
    subs.On(State::OnExitAnyEvent, [&](State*) { scales.push_back(engine::Time::TimeScale()); });
    subs.On(State::OnEnterAnyEvent, [&](State*) { scales.push_back(engine::Time::TimeScale()); });

    StateMachineAnchor::Active<PauseState>();
    EXPECT_EQ(journal, (std::vector<std::string>{"any M.Pause>M.Pause", "machine M.Pause>M.Pause", "exit-any M.Pause",
                                                 "exit M.Pause", "exit-editor M.Pause", "enter-any M.Pause",
                                                 "enter M.Pause", "enter-editor M.Pause", "OnPause scale=0"}));
    // Leaving restored the scale before entering set it to 0 again.
    EXPECT_EQ(scales, (std::vector<float>{0.f, 1.f}));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);

    // The same for the resume state: its OnResume runs again.
    StateMachineAnchor::Active<ResumeState>();
    journal.clear();
    StateMachineAnchor::Active<ResumeState>();
    EXPECT_EQ(journal.back(), "OnResume scale=1");
    // Exactly one exit shows that the resume state was really left once, not just entered a second
    // time.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit M.Resume"), 1);
}

TEST_F(StateMachineTest, TheAnchorActsOnTheFirstMachineThatHasTheState) {
    // This machine comes first in the anchor but has no pause state, so the search must go past it
    // and not stop there.
    auto* onlyStart = rt().CreateAsset<StateMachine>("OnlyStart");
    AddState<StartState>(*onlyStart, "OnlyStart.Start");
    StateMachine& first = PauseMachine("First");
    StateMachine& second = PauseMachine("Second");
    Anchor({onlyStart, &first, &second});
    int pauses = 0;
    subs.On(PauseState::OnPause, [&] { ++pauses; });

    EXPECT_TRUE(StateMachineAnchor::Active<PauseState>());
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(first.IsActive<PauseState>());
    // The search ends at the first match, so the second machine keeps its state although it has a
    // pause state too.
    EXPECT_TRUE(second.IsActive<ResumeState>());
    EXPECT_TRUE(StateMachineAnchor::IsActive<PauseState>());
    EXPECT_TRUE(StateMachineAnchor::IsActive<ResumeState>());  // the second machine still is
    // No machine has a WinState, so the request answers false.
    EXPECT_FALSE(StateMachineAnchor::Active<WinState>());
    EXPECT_FALSE(StateMachineAnchor::IsActive<WinState>());
}

TEST_F(StateMachineTest, NoAnchorOrAnAnchorWithoutMachinesAnswersFalse) {
    StateMachine& m = PauseMachine("M");
    // The machine exists, but the type-based calls reach machines through an anchor, and there is
    // none yet.
    EXPECT_FALSE(StateMachineAnchor::Active<PauseState>());
    EXPECT_FALSE(StateMachineAnchor::IsActive<ResumeState>());
    Anchor({});
    EXPECT_FALSE(StateMachineAnchor::Active<PauseState>());
    EXPECT_FALSE(StateMachineAnchor::IsActive<ResumeState>());
    EXPECT_TRUE(m.IsActive<ResumeState>());  // untouched
}

TEST_F(StateMachineTest, WritingCurrentRaisesTheMachineEventFirstAndNeitherLeavesNorEnters) {
    StateMachine& m = PauseMachine("M", true);
    Record(m);
    m.SetCurrent(m.GetState<PauseState>());
    // Direct assignment announces the change in the reverse order of Active, the machine's event
    // before the class-wide one, and raises no exit or enter event.
    EXPECT_EQ(journal, (std::vector<std::string>{"machine M.Resume>M.Pause", "any M.Resume>M.Pause"}));
    EXPECT_TRUE(m.IsActive<PauseState>());
    // The pause state would set the scale to 0, but it does that on entering, and SetCurrent does
    // not enter it.
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(StateMachineTest, TheLevelStatesRaiseTheirClassWideEventsOnEnter) {
    auto* m = rt().CreateAsset<StateMachine>("Level");
    // Added first, so it is the machine's default state and StartState is really changed to. Going
    // back to it at the end adds nothing to the raised list.
    AddState<LoadedState>(*m, "Loaded");
    auto* start = AddState<StartState>(*m, "Start");
    auto* win = AddState<WinState>(*m, "Win");
    auto* lose = AddState<LoseState>(*m, "Lose");
    std::vector<std::string> raised;
    subs.On(StartState::OnStart, [&] { raised.push_back("start"); });
    subs.On(WinState::OnWin, [&] { raised.push_back("win"); });
    subs.On(LoseState::OnLose, [&] { raised.push_back("lose"); });
    start->Active();
    win->Active();
    lose->Active();
    m->GetState<LoadedState>()->Active();
    EXPECT_EQ(raised, (std::vector<std::string>{"start", "win", "lose"}));
    EXPECT_TRUE(m->IsActive<LoadedState>());
    // The losing state still belongs to the machine; it just is no longer the current one.
    EXPECT_TRUE(lose->machine.Get() == m && !lose->IsActive());
}

TEST_F(StateMachineTest, NextLevelRaisesOnNextBeforeItRaisesTheLevel) {
    auto* m = rt().CreateAsset<StateMachine>("Level");
    AddState<LoadedState>(*m, "Loaded");
    auto* next = AddState<NextLevelState>(*m, "Next");
    auto* market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
    next->levelUpgrade = market;
    std::vector<int> levelsSeen;
    subs.On(NextLevelState::OnNext, [&] { levelsSeen.push_back(market->Level()); });
    subs.On(Quenlo::Upgrades::Upgrade::OnAnyIncreaseLevel,
            [&](Quenlo::Upgrades::Upgrade*, int32_t, int32_t to) { levelsSeen.push_back(100 + to); });
    next->Active();
    next->Active();
    // The first activation sees level 0 and then the rise to 1, the second sees level 1 and then
    // the rise to 2. The second one also shows that activating the current state again raises the
    // level again.
    EXPECT_EQ(levelsSeen, (std::vector<int>{0, 101, 1, 102}));
    EXPECT_EQ(market->Level(), 2);

    next->levelUpgrade = nullptr;
    next->Active();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NextLevelState 'Next' has no level upgrade to raise"));
}

TEST_F(StateMachineTest, BadStatesAreRefusedWithAnError) {
    StateMachine& m = PauseMachine("M");
    // Created without AddState, so it has no machine to change.
    auto* orphan = rt().CreateAsset<PauseState>("Orphan");
    orphan->Active();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "State 'Orphan' has no state machine"));
    EXPECT_FALSE(orphan->IsActive());
    m.Active(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "State machine 'M': cannot change to an empty state"));
    // The refused request leaves the machine in the state it had.
    EXPECT_TRUE(m.IsActive<ResumeState>());
    auto* empty = rt().CreateAsset<StateMachine>("Empty");
    // With no states there is no default to fall back on, so the current state is null and every
    // type query answers false.
    EXPECT_EQ(empty->Current(), nullptr);
    EXPECT_FALSE(empty->IsActive<PauseState>());
}

TEST_F(StateMachineTest, LevelEditorEventsRelayFiveEventsUntilDestroyed) {
    StateMachine& m = PauseMachine("M");
    auto* start = AddState<StartState>(m, "Start");
    auto* win = AddState<WinState>(m, "Win");
    auto* lose = AddState<LoseState>(m, "Lose");
    auto* next = AddState<NextLevelState>(m, "Next");
    // The next-level state needs an upgrade, or activating it would log an error.
    next->levelUpgrade = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
    Anchor({&m});
    auto& o = rt().CreateObject("Relay");
    auto* relay = o.AddComponent<Quenlo::Levels::Utils::LevelEditorEvents>();
    std::vector<std::string> relayed;
    Keep(relay->OnStartLevel.AddListener([&] { relayed.push_back("start"); }));
    Keep(relay->OnWinLevel.AddListener([&] { relayed.push_back("win"); }));
    Keep(relay->OnLoseLevel.AddListener([&] { relayed.push_back("lose"); }));
    Keep(relay->OnPaused.AddListener([&] { relayed.push_back("paused"); }));
    Keep(relay->OnResumed.AddListener([&] { relayed.push_back("resumed"); }));
    o.SetActive(false);  // the relay hears the events whether or not its object is active

    start->Active();
    win->Active();
    lose->Active();
    next->Active();  // not relayed
    StateMachineAnchor::Active<PauseState>();
    StateMachineAnchor::Active<ResumeState>();
    EXPECT_EQ(relayed, (std::vector<std::string>{"start", "win", "lose", "paused", "resumed"}));

    // The object is still there until a frame has been stepped, so the step below has to come
    // before the checks.
    rt().Destroy(&o);
    rt().Step(0.016);
    relayed.clear();
    start->Active();
    StateMachineAnchor::Active<PauseState>();
    EXPECT_TRUE(relayed.empty());
    // The relay was the only subscriber in this test, so a count of 0 proves that it removed its
    // own handlers. Calling Record here would add a handler to OnPause and spoil the second count.
    EXPECT_EQ(StartState::OnStart.Count(), 0u);
    EXPECT_EQ(PauseState::OnPause.Count(), 0u);
}

}  // namespace
