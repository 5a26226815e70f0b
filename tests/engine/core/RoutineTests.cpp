// Routines: synchronous first segment, every wait kind, time scale 0, nesting, stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// Runs coroutine routines through simulated frames and checks when they resume. A test puts a
// behaviour on an object, hands a routine to StartRoutine, which runs it at once up to its first
// wait, then steps the runtime and compares the trace the routine appended to. Because the trace
// keeps order, it shows both that a wait ended and what ran before it. Later behaviours also log
// update phases or numeric tags, which places a resume within a frame or among other routines.
// Many expectations depend on the exact step lengths.
class Host : public Behaviour {
public:
    std::vector<std::string> trace;
    int fixedSteps = 0;

    Routine WaitFrame() {
        trace.push_back("begin");
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(Time::FrameCount()));
    }
    Routine WaitScaled(double s) {
        co_await Seconds{s};
        trace.push_back("scaled");
    }
    Routine WaitUnscaled(double s) {
        co_await UnscaledSeconds{s};
        trace.push_back("unscaled");
    }
    // Takes a pointer because the routine type refuses a reference parameter here. The flag has to
    // outlive the wait, since the condition reads it through the pointer.
    Routine WaitUntil(const bool* flag) {
        co_await Until{[flag] { return *flag; }};
        trace.push_back("until");
    }
    Routine WaitFixed() {
        co_await NextFixedStep{};
        trace.push_back("fixed " + std::to_string(fixedSteps));
    }
    Routine WaitEndOfFrame() {
        co_await EndOfFrame{};
        trace.push_back("end " + std::to_string(Time::FrameCount()));
    }
    Routine Inner() {
        trace.push_back("inner start");
        co_await Seconds{0.1};
        trace.push_back("inner end");
    }
    Routine Outer() {
        trace.push_back("outer start");
        // The inner routine is awaited directly, without StartRoutine. Its first segment runs
        // within the outer one's, so both start entries are in the trace before a frame has
        // passed.
        co_await Inner();
        trace.push_back("outer end");
    }
    // Adds one tick per frame until something stops it, so the trace length tells how many
    // routines were alive in how many frames.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            trace.push_back("tick");
        }
    }
    Routine WaitOther(RoutineHandle other) {
        co_await other;
        trace.push_back("other done");
    }

protected:
    void FixedUpdate() override { ++fixedSteps; }
};

class RoutineTest : public engine::testing::RuntimeTest {
protected:
    Host& MakeHost() { return *rt().CreateObject("host").AddComponent<Host>(); }
};

TEST_F(RoutineTest, FirstSegmentRunsSynchronouslyAndTheFirstWaitLastsAFrame) {
    Host& h = MakeHost();
    h.StartRoutine(h.WaitFrame());
    EXPECT_EQ(h.trace, (std::vector<std::string>{"begin"}));
    rt().Step(0.016);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"begin", "frame 1"}));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsUntilTheNextFrame) {
    Host& h = MakeHost();
    h.StartRoutine(h.WaitScaled(0));
    EXPECT_TRUE(h.trace.empty());
    rt().Step(0.016);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"scaled"}));
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroAndUnscaledOnesDoNot) {
    Host& h = MakeHost();
    h.StartRoutine(h.WaitScaled(0.5));
    h.StartRoutine(h.WaitUnscaled(0.5));
    Time::SetTimeScale(0.f);
    rt().StepSeconds(1.0, 0.1);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"unscaled"}));
    EXPECT_EQ(h.fixedSteps, 0) << "no fixed step at time scale 0";
    Time::SetTimeScale(1.f);
    // Four frames of 0.1 reach 0.4 of the 0.5 seconds, so the wait holds; the fifth ends it. The
    // ten frames at time scale 0 must have added nothing, or it would end earlier.
    rt().StepFrames(4, 0.1);
    EXPECT_EQ(h.trace.size(), 1u);
    rt().Step(0.1);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(RoutineTest, ConditionFixedStepAndEndOfFrameWaits) {
    Host& h = MakeHost();
    bool flag = false;
    h.StartRoutine(h.WaitUntil(&flag));
    rt().StepFrames(3);
    EXPECT_TRUE(h.trace.empty());
    flag = true;
    rt().Step(0.016);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"until"}));

    h.trace.clear();
    rt().Step(0.001);  // let the fixed accumulator settle below a step
    h.StartRoutine(h.WaitFixed());
    // Read after the start and before the step. FixedUpdate raises the count to before + 1 and the
    // routine resumes after that, so it logs the raised number.
    int before = h.fixedSteps;
    rt().Step(0.02);
    ASSERT_EQ(h.trace.size(), 1u);
    EXPECT_EQ(h.trace[0], "fixed " + std::to_string(before + 1)) << "resumes after the next fixed step";

    h.trace.clear();
    h.StartRoutine(h.WaitEndOfFrame());
    // The count goes up during the step, so a resume at the end of that frame sees this number
    // plus one.
    uint64_t frame = Time::FrameCount();
    rt().Step(0.016);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"end " + std::to_string(frame + 1)}));
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentInTheFrameItEnds) {
    Host& h = MakeHost();
    h.StartRoutine(h.Outer());
    EXPECT_EQ(h.trace, (std::vector<std::string>{"outer start", "inner start"}));
    // Two frames of 0.05 make up the inner wait of 0.1. Both end entries must be there after the
    // second, with no further frame for the outer routine.
    rt().StepSeconds(0.1, 0.05);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, AwaitingAStartedRoutineResumesWhenItEnds) {
    Host& h = MakeHost();
    RoutineHandle inner = h.StartRoutine(h.WaitScaled(0.1));
    h.StartRoutine(h.WaitOther(inner));
    rt().StepSeconds(0.1, 0.05);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"scaled", "other done"}));
}

TEST_F(RoutineTest, StopOneAndStopAll) {
    Host& h = MakeHost();
    RoutineHandle a = h.StartRoutine(h.Forever());
    h.StartRoutine(h.Forever());
    rt().Step(0.016);
    EXPECT_EQ(h.trace.size(), 2u);
    h.StopRoutine(a);
    EXPECT_FALSE(a);
    rt().Step(0.016);
    // Two ticks came from the first frame with both routines. Only the second routine is left, so
    // this frame adds one.
    EXPECT_EQ(h.trace.size(), 3u);
    h.StopAllRoutines();
    rt().StepFrames(3);
    EXPECT_EQ(h.trace.size(), 3u);
    EXPECT_EQ(rt().Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndOnDeactivationButNotOnDisable) {
    Host& h = MakeHost();
    h.StartRoutine(h.Forever());
    // Disabling the behaviour and deactivating its object differ: the first lets the routine tick
    // once more, the second ends it for good.
    h.SetEnabled(false);
    rt().Step(0.016);
    EXPECT_EQ(h.trace.size(), 1u) << "a disabled behaviour's routine goes on";
    h.Owner().SetActive(false);
    rt().StepFrames(3);
    EXPECT_EQ(h.trace.size(), 1u);
    h.Owner().SetActive(true);
    rt().StepFrames(3);
    EXPECT_EQ(h.trace.size(), 1u) << "reactivation does not restart it";
    EXPECT_FALSE(h.StartRoutine(Routine{})) << "an empty routine starts nothing";
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    Host& h = MakeHost();
    h.Owner().SetActive(false);
    // The refusal shows in two ways: the returned handle is false, and a warning is logged.
    EXPECT_FALSE(h.StartRoutine(h.Forever()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
    Host& h = MakeHost();
    h.StartRoutine(h.Forever());
    rt().Destroy(&h.Owner());
    rt().StepFrames(3);
    EXPECT_EQ(rt().Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingAPlainComponentLeavesRoutinesWithoutOwnerRunning) {
    Host& h = MakeHost();
    // Started on the routine list itself with a null owner, so no object's deactivation may end
    // it. The other object carries a plain Component, which has no routines; if its deactivation
    // were matched against a null owner, this routine would end too.
    rt().Routines().Start(h.Forever(), nullptr);
    auto& other = rt().CreateObject("other");
    other.AddComponent<Component>();
    other.SetActive(false);
    rt().StepFrames(2);
    EXPECT_EQ(h.trace.size(), 2u);
}

TEST_F(RoutineTest, FixedStepsPerFrameFollowTheAccumulatedTime) {
    Host& h = MakeHost();
    rt().Step(0);  // Start runs before the first FixedUpdate
    std::vector<int> perFrame;
    for (int i = 0; i < 4; ++i) {
        int before = h.fixedSteps;
        rt().Step(0.05);
        perFrame.push_back(h.fixedSteps - before);
    }
    // With a fixed step of 0.02, the first 0.05 gives 2 steps and leaves 0.01. The next frame then
    // has 0.06, which gives 3 steps and leaves nothing, and the pattern repeats.
    EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 2, 3}));
    Time::SetTimeScale(0.5f);
    int before = h.fixedSteps;
    // At half scale 0.08 counts as 0.04, which is two fixed steps of 0.02.
    rt().Step(0.08);
    EXPECT_EQ(h.fixedSteps - before, 2) << "scaled time feeds the fixed clock";
}

// Marks the frame phases in one trace with the routines, so a resume shows the phase it came in.
enum class LastWait { Seconds, EndOfFrame, FixedStep };

// Writes its own update phases and its routines' progress into one trace. A phase entry between
// two routine entries means they did not run directly after each other.
class PhaseHost : public Behaviour {
public:
    std::vector<std::string> trace;

    // The leading frame wait keeps the routine alive past its first segment, so the waiter is
    // already waiting when it ends. The chosen last wait then decides the phase in which it ends.
    Routine Awaited(LastWait last) {
        co_await NextFrame{};
        if (last == LastWait::Seconds) co_await Seconds{0.05};
        if (last == LastWait::EndOfFrame) co_await EndOfFrame{};
        if (last == LastWait::FixedStep) co_await NextFixedStep{};
        trace.push_back("awaited ends");
    }
    // Starts the awaited routine from its own first segment, so the waiter was started earlier. A
    // pass in start order reaches the waiter before the awaited routine has ended, yet it must
    // still resume in the same phase.
    Routine StartThenAwait(LastWait last) {
        RoutineHandle h = StartRoutine(Awaited(last));
        co_await h;
        trace.push_back("waiter resumes");
    }
    Routine Await(RoutineHandle h) {
        co_await h;
        trace.push_back("waiter resumes");
    }

protected:
    void FixedUpdate() override { trace.push_back("fixed"); }
    void Update() override { trace.push_back("update"); }
    void LateUpdate() override { trace.push_back("late"); }
};

struct HandleWaitCase {
    const char* name;
    LastWait last;
    bool waiterFirst;
};

class HandleWait : public RoutineTest, public ::testing::WithParamInterface<HandleWaitCase> {};

TEST_P(HandleWait, ResumesInThePhaseTheAwaitedRoutineEnds) {
    auto& h = *rt().CreateObject("host").AddComponent<PhaseHost>();
    rt().Step(0.02);
    if (GetParam().waiterFirst) {
        h.StartRoutine(h.StartThenAwait(GetParam().last));
    } else {
        RoutineHandle awaited = h.StartRoutine(h.Awaited(GetParam().last));
        h.StartRoutine(h.Await(awaited));
    }
    // One frame goes to the leading wait and three more to Seconds{0.05}, as 3 x 0.02 = 0.06. Six
    // frames leave room for these and for the shorter waits.
    rt().StepFrames(6, 0.02);
    auto end = std::find(h.trace.begin(), h.trace.end(), "awaited ends");
    ASSERT_NE(end, h.trace.end());
    // Guards the dereference below: if the waiter never resumed and nothing else was logged, there
    // would be no entry to read.
    ASSERT_NE(end + 1, h.trace.end());
    // The very next entry has to be the waiter's. A resume in a later phase would have "update",
    // "late" or "fixed" in between.
    EXPECT_EQ(*(end + 1), "waiter resumes");
}

const HandleWaitCase kHandleWaitCases[] = {
    {"StartedAfterTheWaiterEndsInTheFrame", LastWait::Seconds, true},
    {"StartedAfterTheWaiterEndsAtTheEndOfTheFrame", LastWait::EndOfFrame, true},
    {"StartedAfterTheWaiterEndsAfterAFixedStep", LastWait::FixedStep, true},
    {"StartedBeforeTheWaiterEndsAtTheEndOfTheFrame", LastWait::EndOfFrame, false},
    {"StartedBeforeTheWaiterEndsAfterAFixedStep", LastWait::FixedStep, false},
};

// GoogleTest builds the test names from this, so the case names must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Orders, HandleWait, ::testing::ValuesIn(kHandleWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, AStoppedRoutineReleasesItsWaiterInTheSameFrame) {
    Host& h = MakeHost();
    RoutineHandle forever = h.StartRoutine(h.Forever());
    h.StartRoutine(h.WaitOther(forever));
    rt().Step(0.02);
    h.StopRoutine(forever);
    rt().Step(0.02);
    // There is one tick from the first frame and none from the second, because the routine was
    // stopped between them; the waiter is released instead of waiting forever.
    EXPECT_EQ(h.trace, (std::vector<std::string>{"tick", "other done"}));
}

// Finished routines' places are taken by later ones: a pass still goes in the order routines started, and
// what a finished routine's wait held goes with it.
class Ticker : public Behaviour {
public:
    std::vector<int> ticks;
    Routine Tick(int tag) {
        for (;;) {
            co_await NextFrame{};
            ticks.push_back(tag);
        }
    }
    Routine Hold(std::shared_ptr<int> held) {
        // Named: g++ 12 copies a temporary of a co_await bytewise and destroys both, which would release
        // the capture twice.
        Until filled{[held] { return *held > 0; }};
        // Moving hands the capture to the wait instead of copying it, which is why the test can
        // expect exactly three owners.
        co_await std::move(filled);
    }
};

TEST_F(RoutineTest, LaterRoutinesInFinishedOnesPlacesKeepStartOrderAndReleaseWhatTheyHeld) {
    auto& t = *rt().CreateObject("ticker").AddComponent<Ticker>();
    std::vector<RoutineHandle> first;
    for (int i = 0; i < 300; ++i) first.push_back(t.StartRoutine(t.Tick(i)));
    auto held = std::make_shared<int>(0);
    t.StartRoutine(t.Hold(held));
    EXPECT_EQ(held.use_count(), 3);  // here, in the frame and in the wait
    // Ends tags 0 to 199 and leaves 200 to 299 running, which frees many places ahead of the
    // survivors.
    for (int i = 0; i < 200; ++i) t.StopRoutine(first[static_cast<size_t>(i)]);
    *held = 1;
    rt().Step(0.02);
    // Setting the value to 1 lets the holding routine finish in this step. Its frame and its wait
    // must both have let go, leaving the test's own pointer.
    EXPECT_EQ(held.use_count(), 1);
    for (int i = 300; i < 500; ++i) t.StartRoutine(t.Tick(i));
    // Drops the ticks of the previous step, which came from tags 200 to 299 only.
    t.ticks.clear();
    rt().Step(0.02);
    std::vector<int> expected;
    for (int i = 200; i < 500; ++i) expected.push_back(i);
    // Going by place, the new tags 300 to 499 could come before the survivors. Start order puts
    // 200 to 299 first.
    EXPECT_EQ(t.ticks, expected);
    EXPECT_EQ(rt().Routines().Count(), 300u);
    // The oldest handle must stay finished even if a later routine now occupies its place.
    EXPECT_FALSE(rt().Routines().IsRunning(first[0]));
}

// Reference parameters dangle while a routine waits; the routine type refuses them at compile time.
static_assert(kSafeRoutineParameters<Host&, int, RoutineHandle, const Host*>);
// For a member coroutine the first parameter is the object it is called on, so a reference to an
// engine object is accepted there.
static_assert(kSafeRoutineParameters<const Transform&, float>);
static_assert(!kSafeRoutineParameters<Host&, bool&>);
static_assert(!kSafeRoutineParameters<Host&, const std::string&>);
// First place alone is not enough: a reference to a plain value is refused there too.
static_assert(!kSafeRoutineParameters<int&>);
static_assert(!kSafeRoutineParameters<Host&&>);
using Capturing = decltype([n = 1] { return n; });
// Captures live in the closure and not in the coroutine frame, so they would be gone if the
// closure died during a wait.
static_assert(!kSafeRoutineParameters<const Capturing&>, "a capturing lambda's closure");

}  // namespace
