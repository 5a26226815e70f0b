// Timed routine helpers: waits on each clock, delayed and repeated actions, condition waits, linear moves
// (to a target, along control points, out and back), the eased transform moves and the counting label.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Utils/Routines/GenericRoutines.h"
#include "src/Quenlo.Utils/Routines/QenTextLabelExtensions.h"
#include "src/Quenlo.Utils/Routines/QenTransformExtensions.h"

using engine::Vec3;
using Quenlo::Utils::GenericRoutines;

namespace {

// An empty behaviour: routines need one to run on, and the tests need nothing more from it.
class Host : public engine::Behaviour {};

// Gives each test a scene and an active host. Routines take their first step inside the call that
// starts them; after that the tests drive time by hand in frames of `dt`.
class RoutineTest : public engine::testing::RuntimeTest {
protected:
    RoutineTest() {
        rt().CreateScene("Main");
        host = rt().CreateObject("Host").AddComponent<Host>();
    }
    // Starts the routine on the host; true while it is still running.
    bool Running(engine::RoutineHandle h) { return rt().Routines().IsRunning(h); }
    // The handle tests false when the routine has already ended in its first step, which is how
    // the tests check that no frame was spent.
    engine::RoutineHandle Start(engine::Routine r) { return host->StartRoutine(std::move(r)); }
    engine::Transform& Object(const std::string& name, Vec3 position = Vec3(0.f)) {
        auto& t = rt().CreateObject(name).GetTransform();
        t.SetPosition(position);
        return t;
    }
    // For positions on the way. End positions are compared with == instead, where a move is
    // expected to land exactly on its target.
    static void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    Host* host = nullptr;
    // A quarter is exact in binary, so sums of frames carry no rounding error and times such as 1,
    // 2 and 3 can be compared exactly. Four frames make one second.
    static constexpr double dt = 0.25;
};

// No step is taken in this test, so whatever a routine does must happen while it is being started.
// Zero and negative times both count as nothing left to wait.
TEST_F(RoutineTest, WaitsEndAtTheirFirstStepWhenNothingIsLeftToWait) {
    EXPECT_FALSE(Start(GenericRoutines::WaitForSecondsRoutine(0.f)));
    EXPECT_FALSE(Start(GenericRoutines::WaitForSecondsRoutine(-1.f)));
    EXPECT_FALSE(Start(GenericRoutines::WaitForFramesRoutine(0)));
    EXPECT_FALSE(Start(GenericRoutines::WaitForSecondsRealtimeRoutine(0.f)));
    EXPECT_FALSE(Start(GenericRoutines::WaitForTicksRoutine(0)));
    int called = 0;
    EXPECT_FALSE(Start(GenericRoutines::DoAfterTimeRoutine(0.f, [&] { ++called; })));
    EXPECT_FALSE(Start(GenericRoutines::DoAfterXFramesRoutine(0, nullptr)));  // a missing action is skipped
    EXPECT_EQ(called, 1);
}

TEST_F(RoutineTest, FrameAndTickWaitsCountFramesAndPhysicsSteps) {
    auto oneFrame = Start(GenericRoutines::WaitForFramesRoutine(1));
    EXPECT_TRUE(Running(oneFrame));
    rt().Step(dt);
    EXPECT_FALSE(Running(oneFrame));

    int ticks = 0;
    auto twoTicks = Start(
        GenericRoutines::DoAfterXTicksRoutine(2, [&] { ticks = static_cast<int>(engine::Time::FixedStepCount()); }));
    // Read after the start and before the first step. Each step of 0.02 below brings one physics
    // step, so the action is expected to see this count plus 2.
    const auto before = engine::Time::FixedStepCount();
    rt().Step(0.02);
    EXPECT_TRUE(Running(twoTicks));
    rt().Step(0.02);
    EXPECT_FALSE(Running(twoTicks));
    EXPECT_EQ(static_cast<uint64_t>(ticks), before + 2);

    int next = 0;
    Start(GenericRoutines::DoNextFrameRoutine([&] { ++next; }));
    Start(GenericRoutines::DoNextTickRoutine([&] { ++next; }));
    EXPECT_EQ(next, 0);
    // This one step contains both a frame and a physics step, so both actions run in it.
    rt().Step(0.02);
    EXPECT_EQ(next, 2);
}

// Starts scaled and real-time waits side by side, then stops scaled time. The eight frames that
// follow amount to two real seconds, enough for the real-time wait of one second alone.
TEST_F(RoutineTest, AtTimeScaleZeroOnlyTheRealTimeWaitsEnd) {
    int scaled = 0, real = 0;
    GenericRoutines::DoAfterTime(
        1.f, [&] { ++scaled; }, host);
    GenericRoutines::DoAfterRealTime(
        1.f, [&] { ++real; }, host);
    auto& mover = Object("Mover");
    auto& target = Object("Target", Vec3(4, 0, 0));
    GenericRoutines::MoveTo(&mover, 1.f, &target, nullptr, host);
    Start(QenTransformExtensions::SmoothLocalScale(target, Vec3(2.f), 1.f));
    engine::Time::SetTimeScale(0.f);
    rt().StepSeconds(2.0, dt);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    ExpectNear(mover.Position(), Vec3(0.f));
    ExpectNear(target.LocalScale(), Vec3(1.f));
    // With the scale back at 1, the scaled wait goes on and ends after its full second; the frozen
    // frames did not count towards it.
    engine::Time::SetTimeScale(1.f);
    rt().StepSeconds(1.0, dt);
    EXPECT_EQ(scaled, 1);
}

// Compares a counted repeat, an endless one (-1) and one with a count of 0, which ends at its
// start without a single call.
TEST_F(RoutineTest, RepeatedActionsRunOneIntervalApartAndStopAtTheirCount) {
    std::vector<float> at;
    auto three = Start(GenericRoutines::DoEveryXSecondsRoutine(
        1.f, [&] { at.push_back(engine::Time::TimeSinceStart()); }, 3));
    int endless = 0;
    auto forever = Start(GenericRoutines::DoEveryXFramesRoutine(
        2, [&] { ++endless; }, -1));
    int never = 0;
    EXPECT_FALSE(Start(GenericRoutines::DoEveryXTicksRoutine(
        1, [&] { ++never; }, 0)));
    rt().StepSeconds(0.75, dt);
    EXPECT_TRUE(at.empty());  // never at the start
    rt().StepSeconds(4.0, dt);
    EXPECT_EQ(at, (std::vector<float>{1.f, 2.f, 3.f}));
    EXPECT_FALSE(Running(three));
    EXPECT_TRUE(Running(forever));
    EXPECT_EQ(endless, 9);  // 19 frames, every second frame
    host->StopRoutine(forever);
    // Frames 20 and 22 would have brought two more calls, so an unchanged count shows that the
    // stop took effect.
    rt().StepFrames(4, dt);
    EXPECT_EQ(endless, 9);
    EXPECT_EQ(never, 0);
}

// Without a positive interval the first call comes during the start, unlike a repeat that has one.
// The routine must still give up control after each call, or an endless repeat would never return
// from Start. Two calls at the start and two in each of three frames make 8.
TEST_F(RoutineTest, AnEndlessRepeatWithoutIntervalGivesBackEachFrame) {
    int calls = 0;
    Start(GenericRoutines::DoEveryXSecondsRoutine(
        0.f, [&] { ++calls; }, -1));
    Start(GenericRoutines::DoEveryXFramesRoutine(
        -3, [&] { ++calls; }, -1));
    EXPECT_EQ(calls, 2);
    rt().StepFrames(3, dt);
    EXPECT_EQ(calls, 8);
}

TEST_F(RoutineTest, ConditionWaitsCallBackOnTheConditionOrTheTimeOut) {
    bool flag = false;
    std::vector<float> at;
    auto record = [&] { at.push_back(engine::Time::TimeSinceStart()); };
    // This condition never holds, so the callback can come only from the time-out; running out of
    // time calls back just as the condition does. The check allows one frame of lateness.
    Start(GenericRoutines::CallbackOnCondition([] { return false; }, 2.f, record));
    auto waiting = Start(GenericRoutines::CallbackOnCondition([&] { return flag; }, 0.f, record));
    rt().StepSeconds(10.0, dt);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 2.f, dt + 1e-4);
    EXPECT_TRUE(Running(waiting));  // no time-out: waits for the condition
    flag = true;
    rt().Step(dt);
    EXPECT_EQ(at.size(), 2u);
    EXPECT_FALSE(Running(waiting));
}

// The cancel condition is tested ahead of both other ways to end, the callback condition and the
// time-out.
TEST_F(RoutineTest, TheCancelConditionWinsOverTheCallback) {
    int called = 0;
    auto yes = [] { return true; };
    auto no = [] { return false; };
    // Both hold at the first step: ends without the callback.
    EXPECT_FALSE(Start(GenericRoutines::CallbackOnCondition(yes, yes, 0.f, [&] { ++called; })));
    // The time-out runs out while cancelled is tested first.
    bool cancel = false;
    Start(GenericRoutines::CallbackOnCondition(
        no, [&] { return cancel; }, 1.f, [&] { ++called; }));
    // Adds 10 instead of 1, so the total shows which routine called back: 10 means this one alone,
    // 11 would mean that the cancelled one had called as well.
    Start(GenericRoutines::CallbackOnCondition(no, no, 1.f, [&] { called += 10; }));
    rt().StepSeconds(0.5, dt);
    // Set after 0.5 s, before the time-out of 1 s is reached.
    cancel = true;
    rt().StepSeconds(1.0, dt);
    EXPECT_EQ(called, 10);
}

TEST_F(RoutineTest, InterpolateFollowsTheBezierCurveAndEndsExactlyOnTheLastPoint) {
    const Vec3 s(0, 0, 0), a(4, 0, 0), b(4, 4, 0);
    auto& mover = Object("Mover", s);
    int done = 0;
    GenericRoutines::Interpolate(
        &mover, 1.f, [&] { ++done; }, host, std::vector<Vec3>{a, b});
    rt().StepFrames(2, dt);
    // The start and two points form a quadratic curve, whose weights at one half are 0.25, 0.5 and
    // 0.25. That gives (3, 1, 0), clearly off the straight line to b.
    ExpectNear(mover.Position(), 0.25f * s + 0.5f * a + 0.25f * b);
    rt().StepFrames(4, dt);
    EXPECT_EQ(mover.Position(), b);
    EXPECT_EQ(done, 1);

    // Refused: no points, no time, no object.
    EXPECT_FALSE(Start(GenericRoutines::InterpolateRoutine(&mover, 1.f, [&] { ++done; }, {})));
    EXPECT_FALSE(Start(GenericRoutines::InterpolateRoutine(&mover, 0.f, [&] { ++done; }, {a})));
    EXPECT_FALSE(Start(GenericRoutines::InterpolateRoutine(nullptr, 1.f, [&] { ++done; }, {a})));
    // The refused calls did not run their callback either, so a caller waiting for it would hear
    // nothing.
    EXPECT_EQ(done, 1);

    // One point: a straight line; transforms are read once, when called.
    auto& marker = Object("Marker", Vec3(0, 0, 8));
    GenericRoutines::Interpolate(&mover, 1.f, nullptr, host, std::vector<engine::Transform*>{&marker});
    marker.SetPosition(Vec3(100.f));
    rt().StepFrames(2, dt);
    // Halfway from b at (4, 4, 0) to the marker's old place (0, 0, 8) is (2, 2, 4). Moving the
    // marker after the call has no effect.
    ExpectNear(mover.Position(), b + (Vec3(0, 0, 8) - b) * 0.5f);
}

// Unlike Interpolate, this move reads its target in every frame, so a target that moves is
// followed to where it ends up.
TEST_F(RoutineTest, MoveToIsLinearFollowsItsTargetAndSnapsWithTheOffset) {
    auto& mover = Object("Mover");
    auto& target = Object("Target", Vec3(8, 0, 0));
    int done = 0;
    GenericRoutines::MoveTo(
        &mover, 1.f, &target, Vec3(0, 1, 0), [&] { ++done; }, host);
    rt().Step(dt);
    ExpectNear(mover.Position(), Vec3(2, 0.25f, 0));  // a quarter of the way, linear
    target.SetPosition(Vec3(0, 0, 8));
    rt().Step(dt);
    // Half of the way from the original start to (0, 1, 8). The x is back at 0 because each frame
    // interpolates from the start, not from the position reached so far.
    ExpectNear(mover.Position(), Vec3(0, 0.5f, 4));
    rt().StepFrames(3, dt);
    EXPECT_EQ(mover.Position(), Vec3(0, 1, 8));
    EXPECT_EQ(done, 1);
}

// Takes away the moving object in one case and the target in the other. Both moves have to end
// without their callback and without an error.
TEST_F(RoutineTest, AMoveWhoseObjectOrTargetIsDestroyedNeverCallsBack) {
    auto& mover = Object("Mover");
    auto& target = Object("Target", Vec3(8, 0, 0));
    auto& other = Object("Other");
    int done = 0;
    GenericRoutines::MoveTo(
        &mover, 1.f, &target, [&] { ++done; }, host);
    GenericRoutines::MoveAndRotateTo(
        &other, 1.f, &target, [&] { ++done; }, host);
    rt().StepFrames(2, dt);
    rt().Destroy(&mover.Owner());
    rt().Step(dt);
    // At this point `other` has moved for 0.75 s of its 1 s, so the target goes before that move
    // could finish.
    rt().Destroy(&target.Owner());
    rt().StepSeconds(2.0, dt);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(log.Count(engine::LogLevel::Error) == 0);
}

// The position is compared exactly and the angle with a tolerance, because the end of the move
// sets the position but not the rotation.
TEST_F(RoutineTest, MoveAndRotateTurnsTowardsTheTargetAndSnapsOnlyThePosition) {
    auto& mover = Object("Mover");
    auto& target = Object("Target", Vec3(4, 0, 0));
    target.SetRotation(engine::QuatFromEuler(Vec3(0, 90, 0)));
    GenericRoutines::MoveAndRotateTo(&mover, 1.f, &target, nullptr, host);
    rt().StepFrames(2, dt);
    EXPECT_NEAR(mover.EulerAngles().y, 45.f, 0.5f);
    rt().StepFrames(4, dt);
    EXPECT_EQ(mover.Position(), Vec3(4, 0, 0));
    EXPECT_NEAR(mover.EulerAngles().y, 90.f, 0.5f);
}

TEST_F(RoutineTest, LocalMoveGoesOutAndBackAlongTheCurveAndEndsWhereItStarted) {
    auto& mover = Object("Mover", Vec3(1, 2, 3));
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    int done = 0;
    Start(GenericRoutines::LocalMoveRoutine(&mover, Vec3(0, 10, 0), 2.f, curve, [&] { ++done; }));
    // The routine changes the wrap mode on the caller's own curve, so a curve shared with other
    // code is affected too. PingPong is what makes the way back: past its last key the curve is
    // read in reverse.
    EXPECT_EQ(curve.postWrapMode, engine::CurveWrapMode::PingPong);
    rt().StepFrames(4, dt);  // half the time: the curve's last key
    ExpectNear(mover.LocalPosition(), Vec3(0, 10, 0));
    rt().StepFrames(2, dt);  // on the way back
    // After 1.5 s the curve reads 0.5, and half of (0, 10, 0) is (0, 5, 0). The vector times the
    // curve value replaces the local position; the start (1, 2, 3) is not added in and returns
    // only with the final snap.
    ExpectNear(mover.LocalPosition(), Vec3(0, 5, 0));
    rt().StepFrames(3, dt);
    EXPECT_EQ(mover.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, EasedMovesUseSmoothstepAndSnapAtTheEnd) {
    auto& mover = Object("Mover");
    EXPECT_FALSE(Start(QenTransformExtensions::SmoothMovement(mover, Vec3(4, 0, 0), 0.f)));
    EXPECT_EQ(mover.Position(), Vec3(4, 0, 0));  // no frame spent

    Start(QenTransformExtensions::SmoothMovement(mover, Vec3(4, 8, 0), 1.f));
    rt().Step(dt);
    // Smoothstep is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, so y is 1.25. The x
    // stays at 4 because the move before ended there.
    ExpectNear(mover.Position(), Vec3(4, 8 * 0.15625f, 0));  // smoothstep of a quarter
    rt().Step(dt);
    ExpectNear(mover.Position(), Vec3(4, 4, 0));  // and of a half
    rt().StepFrames(2, dt);
    EXPECT_EQ(mover.Position(), Vec3(4, 8, 0));

    auto& turner = Object("Turner");
    Start(QenTransformExtensions::SmoothMovementAndRotation(turner, Vec3(0, 0, 2),
                                                            engine::QuatFromEuler(Vec3(0, 90, 0)), 1.f));
    rt().StepFrames(2, dt);
    EXPECT_NEAR(turner.EulerAngles().y, 45.f, 0.5f);
    ExpectNear(turner.Position(), Vec3(0, 0, 1));
    rt().StepFrames(2, dt);
    EXPECT_NEAR(turner.EulerAngles().y, 90.f, 1e-3f);

    auto& child = Object("Child");
    // With `false` the child keeps its local values and so sits at the parent's (10, 0, 0) in the
    // world. Ending at world position zero then proves that the movement is in world space while
    // the scale is local.
    child.SetParent(&Object("Parent", Vec3(10, 0, 0)), false);
    Start(QenTransformExtensions::SmoothMovementAndLocalScale(child, Vec3(0.f), Vec3(3.f), 0.5f));
    Start(QenTransformExtensions::SmoothLocalMovement(mover, Vec3(1, 1, 1), 0.5f));
    rt().StepFrames(2, dt);
    EXPECT_EQ(child.Position(), Vec3(0.f));
    EXPECT_EQ(child.LocalScale(), Vec3(3.f));
    EXPECT_EQ(mover.LocalPosition(), Vec3(1, 1, 1));
}

// Has one routine lose the transform it moves and another lose its target. Both must end by
// themselves, leaving the follower where its last step put it.
TEST_F(RoutineTest, EasedRoutinesEndSilentlyWhenTheirTransformOrTargetIsGone) {
    auto& mover = Object("Mover");
    auto& follower = Object("Follower");
    auto& target = Object("Target", Vec3(0, 0, 4));
    auto moving = Start(QenTransformExtensions::SmoothLocalMovement(mover, Vec3(4, 0, 0), 1.f));
    auto following = Start(QenTransformExtensions::SmoothFollow(follower, &target, 1.f));
    rt().Step(dt);
    target.SetPosition(Vec3(0, 0, 8));
    rt().Step(dt);
    ExpectNear(follower.Position(), Vec3(0, 0, 4));  // half of the way to where the target is now
    rt().Destroy(&mover.Owner());
    rt().Destroy(&target.Owner());
    // The first frame still moves the follower to 6.75, and the second finds the target gone and
    // ends the routine.
    rt().StepFrames(2, dt);
    EXPECT_FALSE(Running(moving));
    EXPECT_FALSE(Running(following));
    // The frame of the destroy still moved it (smoothstep of 0.75); then it ended without the final snap.
    ExpectNear(follower.Position(), Vec3(0, 0, 8 * 0.84375f));
}

TEST_F(RoutineTest, AnimateValueChangeCountsThroughHalfwayToTheNewValue) {
    auto* label = rt().CreateObject("Label").AddComponent<engine::ui::Text>();
    // The starting value is written during the start, so the label never shows its old text for a
    // frame.
    auto counting = Start(QenTextLabelExtensions::AnimateValueChange(*label, 0, 100, 1.f));
    EXPECT_EQ(label->text, "0");
    rt().StepFrames(2, dt);
    EXPECT_EQ(label->text, "50");
    rt().StepFrames(3, dt);
    EXPECT_EQ(label->text, "100");
    EXPECT_FALSE(Running(counting));

    // With no duration the new value is written at once. The numbers also cover counting down and
    // a negative result.
    Start(QenTextLabelExtensions::AnimateValueChange(*label, 7, -3, 0.f));
    EXPECT_EQ(label->text, "-3");
}

// A null host means that nothing is started, not even an action with zero delay, and no warning is
// logged. A host switched off partway drops its routines, so the action due at 1 s does not run
// later.
TEST_F(RoutineTest, StartersWithoutAHostStartNothingAndADeactivatedHostAbandonsItsRoutines) {
    int called = 0;
    GenericRoutines::DoAfterTime(
        0.f, [&] { ++called; }, nullptr);
    GenericRoutines::DoAfterRealTime(
        0.f, [&] { ++called; }, nullptr);
    GenericRoutines::MoveTo(
        &Object("A"), 0.f, &Object("B"), [&] { ++called; }, nullptr);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    GenericRoutines::DoAfterTime(
        1.f, [&] { ++called; }, host);
    rt().Step(dt);
    host->Owner().SetActive(false);
    rt().StepSeconds(2.0, dt);
    EXPECT_EQ(called, 0);
}

// The coroutine takes pointers, which are copied into its frame, so what they point to must live
// until it ends. The lambdas copy `order` for the same reason. The steps wait 0.5 s each, about 2
// s in all, and the caller runs 3 s.
engine::Routine Chain(std::vector<int>* order, engine::Transform* mover, engine::Transform* target) {
    co_await GenericRoutines::WaitForSeconds(0.5f);
    order->push_back(1);
    co_await GenericRoutines::DoAfterTime(0.5f, [order] { order->push_back(2); });
    co_await GenericRoutines::MoveTo(mover, 0.5f, target, Vec3(0.f), [order] { order->push_back(3); });
    co_await GenericRoutines::WaitForSecondsRealtime(0.5f);
    order->push_back(4);
}

// The wrappers are awaited here without a host: each runs inside the chain, which goes on when it
// ends. The order 1, 2, 3, 4 would break if one of them were merely started and left to run
// alongside.
TEST_F(RoutineTest, WrappersRunTheirRoutineNested) {
    auto& mover = Object("Mover");
    auto& target = Object("Target", Vec3(2, 0, 0));
    std::vector<int> order;
    auto h = Start(Chain(&order, &mover, &target));
    rt().StepSeconds(3.0, dt);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(Running(h));
    EXPECT_EQ(mover.Position(), Vec3(2, 0, 0));
}

}  // namespace
