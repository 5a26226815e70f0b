// The scene side of tutorials: step behaviours bound to their step, starters blocked by other tutorials,
// the timer step, step events and the package's scene-start helpers.
#include <gmock/gmock.h>

#include "TutorialTestFixture.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Starters/TutorialStarters.h"
#include "src/Quenlo.Tutorials/StepBehaviour.h"
#include "src/Quenlo.Tutorials/StepEvents.h"
#include "src/Quenlo.Tutorials/TimerStepBehaviour.h"
#include "src/Quenlo.Tutorials/TutorialBehaviour.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace tutorialtest {
namespace {

// Completes its step when told to, and notes what the base called.
class ProbeStep : public Quenlo::Tutorials::StepBehaviour {
public:
    // Points at the fixture's list and has to be set before the object comes to life, or the first
    // note is lost. While it is null, notes are dropped.
    std::vector<std::string>* calls = nullptr;
    void Complete() { Next(); }

protected:
    void StepSubscribeEvents() override { Note("subscribe"); }
    void StepUnsubscribeEvents() override { Note("unsubscribe"); }
    void StartStep() override { Note("start"); }
    void EndStep() override { Note("end"); }

private:
    void Note(const char* what) {
        if (calls) calls->push_back(what);
    }
};

// Its hooks are empty, so nothing but a test's own call to StartTutorial sets it off.
class Starter : public Quenlo::Tutorials::TutorialBehaviour {
protected:
    void SubscribeEvents() override {}
    void UnSubscribeEvents() override {}
};

class BehaviourTest : public TutorialTest {
protected:
    // The runtime goes first: its teardown still reports to `calls`.
    ~BehaviourTest() override { runtime_.reset(); }

    // Runs configure while the object is dormant, so the component finds its step or tutorial set
    // when it subscribes. A lambda does not let T be deduced through std::function, so callers
    // name the type.
    template <class T>
    T& Make(std::function<void(T&)> configure) {
        engine::SceneObject& o = rt().CreateDormantObject(typeid(T).name(), nullptr, *rt().ActiveScene());
        T* c = o.AddComponent<T>();
        configure(*c);
        rt().BringToLife(o);
        return *c;
    }
    ProbeStep& Probe(Step* step) {
        return Make<ProbeStep>([&](ProbeStep& p) {
            p.step.Reset(step);
            p.calls = &calls;
        });
    }
    Starter& StarterOf(Tutorial* t) {
        return Make<Starter>([&](Starter& s) { s.tutorial.Reset(t); });
    }
    std::vector<std::string> calls;
};

// Subscribing happens at creation and unsubscribing at destruction; start and end come from the
// step in between.
TEST_F(BehaviourTest, AStepBehaviourHearsItsStepFromCreationToDestruction) {
    ProbeStep& shelf = Probe(StepOf(main, 0));
    EXPECT_THAT(calls, ElementsAre("subscribe"));
    shelf.Complete();  // not started yet: the step is not complete, but nothing is current
    EXPECT_EQ(main->Index(), -1);
    main->StartTutorial();
    shelf.Complete();
    EXPECT_THAT(calls, ElementsAre("subscribe", "start", "end"));
    EXPECT_EQ(main->Index(), 1);
    shelf.Complete();  // its step is complete now
    EXPECT_EQ(main->Index(), 1);

    rt().DestroyImmediate(&shelf.Owner());
    EXPECT_THAT(calls, ElementsAre("subscribe", "start", "end", "unsubscribe"));
    // Destroying the owner must take its handlers off the step, which outlives it and would
    // otherwise call into a destroyed component.
    EXPECT_EQ(StepOf(main, 0)->OnStart.Count(), 0u);
    EXPECT_EQ(StepOf(main, 0)->OnEnd.Count(), 0u);
}

// Skipping moves the index from 0 past both steps to 2 without an end note, and completing the
// probe afterwards must not move it further.
TEST_F(BehaviourTest, ASkippedStepKeepsItsBehaviourButItsNextDoesNothing) {
    ProbeStep& shelf = Probe(StepOf(main, 0));
    main->StartTutorial();
    main->Skip();
    EXPECT_THAT(calls, ElementsAre("subscribe", "start"));
    shelf.Complete();
    EXPECT_EQ(main->Index(), 2);
}

// The starter is asked once, while the blocker runs. Ending the blocker's single step ends that
// tutorial, and the starter then starts main by itself, at index 0.
TEST_F(BehaviourTest, AStarterWaitsForItsBlockerToEnd) {
    Tutorial* intro = MakeTutorial("Intro", {"Walk"});
    main->tutorialsBlockers.emplace_back(intro);
    Starter& starter = StarterOf(main);
    intro->StartTutorial();
    starter.StartTutorial();
    EXPECT_TRUE(starter.WaitToStartedTutorial());
    EXPECT_FALSE(main->IsStarted());

    StepOf(intro, 0)->Next();
    EXPECT_FALSE(starter.WaitToStartedTutorial());
    EXPECT_EQ(main->Index(), 0);
}

TEST_F(BehaviourTest, AStarterWaitsForItsBlockerToBeSkipped) {
    Tutorial* intro = MakeTutorial("Intro", {"Walk"});
    Tutorial* unrelated = MakeTutorial("Unrelated", {"Look"});
    main->tutorialsBlockers.emplace_back(intro);
    Starter& starter = StarterOf(main);
    intro->StartTutorial();
    // Runs beside the blocker without being listed as one, so its end must not release the
    // starter.
    unrelated->StartTutorial();
    starter.StartTutorial();
    unrelated->Skip();  // another tutorial finishing re-checks, but the blocker still runs
    EXPECT_TRUE(starter.WaitToStartedTutorial());
    EXPECT_FALSE(main->IsStarted());

    intro->Skip();
    EXPECT_FALSE(starter.WaitToStartedTutorial());
    EXPECT_EQ(main->Index(), 0);
}

// A listed blocker counts only while it is running, so one that was not started holds nothing
// back.
TEST_F(BehaviourTest, AnUnblockedStarterStartsAtOnce) {
    Tutorial* intro = MakeTutorial("Intro", {"Walk"});
    main->tutorialsBlockers.emplace_back(intro);  // never started: it does not block
    StarterOf(main).StartTutorial();
    EXPECT_EQ(main->Index(), 0);
}

// The default time is 2 seconds: after 1.9 the step still runs, and after 2.1 in all it has
// completed.
TEST_F(BehaviourTest, TheTimerStepCompletesAfterItsTimeUnlessTheStepEndsFirst) {
    auto& timer = Make<Quenlo::Tutorials::TimerStepBehaviour>(
        [&](Quenlo::Tutorials::TimerStepBehaviour& t) { t.step.Reset(StepOf(main, 0)); });
    EXPECT_EQ(timer.time, 2.f);
    main->StartTutorial();
    rt().StepSeconds(1.9);
    EXPECT_EQ(main->Index(), 0);
    rt().StepSeconds(0.2);
    EXPECT_EQ(main->Index(), 1);

    // Starts the same step afresh, which also starts a new wait.
    main->ResetTutorial();
    main->StartTutorial();
    rt().StepSeconds(1.0);
    StepOf(main, 0)->Next();  // ended early: the wait is cancelled
    // This makes 3 seconds since the restart, past the timer's 2, and the index must still be 1,
    // moved by the manual call alone.
    rt().StepSeconds(2.0);
    EXPECT_EQ(main->Index(), 1);
}

TEST_F(BehaviourTest, StepEventsForwardTheStartAndTheEnd) {
    auto& forward = Make<Quenlo::Tutorials::StepEvents>([&](Quenlo::Tutorials::StepEvents& e) {
        e.step.Reset(StepOf(main, 0));
        // Both listeners are added while the object is dormant, so they are in place before the
        // step can start.
        Keep(e.onStartStep.AddListener([this] { calls.push_back("onStartStep"); }));
        Keep(e.onEndStep.AddListener([this] { calls.push_back("onEndStep"); }));
    });
    main->StartTutorial();
    StepOf(main, 0)->Next();
    EXPECT_THAT(calls, ElementsAre("onStartStep", "onEndStep"));
    rt().DestroyImmediate(&forward.Owner());
    EXPECT_EQ(StepOf(main, 0)->OnStart.Count(), 0u);
}

// Covers a stored index being cleared at scene load and a delayed start that passes over a
// tutorial flagged as skipped.
TEST_F(BehaviourTest, SceneStartHelpers) {
    Tutorial* flagged = MakeTutorial("Flagged", {"Wave"});
    flagged->skipped = true;

    main->useIndexCache = true;
    // Stores index 1 as if an earlier run had reached the second step; the final index of 0 shows
    // that it was cleared and not resumed.
    engine::StoredSettings::Current().SetInt(main->IndexPersistentKey(), 1);
    Make<Quenlo::Market::Tutorials::InitialLoadTutorials>(
        [&](auto& s) { s.tutorials = {engine::Ref<Tutorial>(main)}; });
    EXPECT_TRUE(log.Contains("Cleared Main"));

    // Recording begins before the starter exists, so the skip it reports is caught.
    Record(flagged);
    Make<Quenlo::Market::Tutorials::StartTutorialsAtCreation>([&](auto& s) {
        s.tutorials = {engine::Ref<Tutorial>(main), engine::Ref<Tutorial>(flagged)};
    });
    // The start comes after about 2 seconds: at 1.9 main has no index yet, and at 2.1 it is on its
    // first step.
    rt().StepSeconds(1.9);
    EXPECT_EQ(main->Index(), -1);
    rt().StepSeconds(0.2);
    EXPECT_EQ(main->Index(), 0);
    EXPECT_THAT(Take(), ::testing::Contains("skipped"));
}

}  // namespace
}  // namespace tutorialtest
