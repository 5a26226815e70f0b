// The polling touch trackers, the action-based tracker and its tap / swipe / move handler.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/core/SceneObject.h"
#include "src/Quenlo.Inputs/TouchInput2D.h"
#include "src/Quenlo.Inputs/TouchInputActions.h"

using namespace Quenlo::Inputs;
using engine::Vec2;
using Quenlo::Inputs::testing::ExpectVec;

namespace {

// Feeds simulated mouse and finger input to the trackers and checks the events and positions they
// publish. A test first changes a device through `drive`, then steps a frame so that the
// components can react; an expectation placed before that step would still see the old state.
// Events and readings are static members of the tracker classes, so tests reach them without a
// component pointer and subscribe on behalf of a `listener` object. The first fixture covers
// TouchInput2D alone, the second a configured TouchInputActions, to which the handler tests add a
// TouchInput2D and a TouchHandler2D.
class TrackerTest : public Quenlo::Inputs::testing::InputTest {
protected:
    engine::SceneObject& listener = rt().CreateObject("Listener");

    void Track2D() {
        rt().CreateObject("Touch").AddComponent<TouchInput2D>();
        TouchInput2D::OnInputStart.Add(&listener, [this] { events.push_back("start"); });
        TouchInput2D::OnInputMoved.Add(&listener, [this] { events.push_back("move"); });
        TouchInput2D::OnInputEnd.Add(&listener, [this] { events.push_back("end"); });
        // The flag is static and so belongs to no single component; clearing it keeps a value left
        // by an earlier test from looking like an input in progress.
        TouchInput2D::inputStarted = false;
    }
};

TEST_F(TrackerTest, MouseStandsInForTheFirstTouchAndMovesEveryHeldFrame) {
    Track2D();
    drive.MoveMouse({250, 500});
    drive.PressMouseButton(0);
    Frame();
    EXPECT_TRUE(TouchInput2D::inputStarted);
    ExpectVec(TouchInput2D::StartPositionRaw(), {250, 500});
    // Both axes give a quarter, 250 of 1000 and 500 of 2000, so each is divided by its own screen
    // dimension.
    ExpectVec(TouchInput2D::StartPositionNormalized(), {0.25f, 0.25f});
    Frame(2);  // held still: a move every frame
    drive.MoveMouse({500, 1000});
    Frame();
    ExpectVec(TouchInput2D::RuntimePositionNormalized(), {0.5f, 0.5f});
    drive.ReleaseMouseButton(0);
    Frame();
    EXPECT_FALSE(TouchInput2D::inputStarted);
    ExpectVec(TouchInput2D::EndPositionRaw(), {500, 1000});
    EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "move", "move", "end"}));
    // Four 0.02 s frames separate the start from the end: two held still, one with the move, and
    // the one that sees the release.
    EXPECT_NEAR(TouchInput2D::InputDuration(), 4 * 0.02f, 1e-4f);
}

TEST_F(TrackerTest, CanceledTouchEndsTheTrackerAtItsLastPosition) {
    Track2D();
    drive.BeginTouch(1, {100, 100});
    Frame();
    drive.MoveTouch(1, {200, 300});
    Frame();
    drive.CancelTouch(1);
    Frame();
    EXPECT_FALSE(TouchInput2D::inputStarted);
    // The cancel carries no position of its own, so the end must come from the last move, not from
    // the start at (100, 100).
    ExpectVec(TouchInput2D::EndPositionRaw(), {200, 300});
    EXPECT_EQ(events.back(), "end");

    // The next finger starts a fresh input instead of continuing the canceled one.
    drive.BeginTouch(2, {700, 700});
    Frame();
    EXPECT_TRUE(TouchInput2D::inputStarted);
    ExpectVec(TouchInput2D::StartPositionRaw(), {700, 700});
}

class ActionTrackerTest : public Quenlo::Inputs::testing::InputTest {
protected:
    // Built by a lambda called on the spot, because the object has to be inactive while the fields
    // are filled in. Activating it last lets the component come alive with its asset, map and
    // action names already set.
    TouchInputActions& tracker = [this]() -> TouchInputActions& {
        auto& o = rt().CreateObject("Touch Actions");
        o.SetActive(false);
        auto* t = o.AddComponent<TouchInputActions>();
        t->inputActionAsset.Reset(&TouchActions());
        t->actionMapName = "Touch";
        t->touchContactActionName = "Contact";
        t->touchPositionActionName = "Position";
        t->touchDeltaActionName = "Delta";
        o.SetActive(true);
        return *t;
    }();
    engine::SceneObject& listener = rt().CreateObject("Listener");

    void Listen() {
        TouchInputActions::OnTapped.Add(&listener, [this] { events.push_back("tap"); });
        TouchInputActions::OnInputEnded.Add(&listener, [this] { events.push_back("end"); });
    }

    // Press, hold for `frames` frames of 0.02 s, release.
    void Press(int frames) {
        // The touch is first seen in the first of the held frames and its release in the extra
        // frame at the end, so the measured time is `frames` times 0.02 s: Press(2) gives 0.04 s.
        drive.BeginTouch(1, {100, 100});
        Frame(frames);
        drive.EndTouch(1);
        Frame();
    }
};

TEST_F(ActionTrackerTest, TapOnlyWhenReleasedBeforeTheTapTime) {
    Listen();
    tracker.maxTapTime = 0.05f;
    Press(2);  // 0.04 s
    // A quick release raises both events, the tap before the end.
    EXPECT_EQ(events, (std::vector<std::string>{"tap", "end"}));
    events.clear();
    // With the limit equal to the held time the tap disappears, so this tracker compares strictly.
    // TouchHandler2D differs: it still accepts a touch of exactly its limit.
    tracker.maxTapTime = 0.04f;
    Press(2);  // exactly the tap time: no tap
    EXPECT_EQ(events, (std::vector<std::string>{"end"}));
}

TEST_F(ActionTrackerTest, MovesReportTheOffsetFromTheStart) {
    Vec2 last{0.f};
    TouchInputActions::OnInputMoved.Add(&listener, [&last](Vec2 d) { last = d; });
    drive.BeginTouch(1, {100, 100});
    Frame();
    drive.MoveTouch(1, {130, 140});
    Frame();
    ExpectVec(last, {30, 40});
    // The offset (30, 40) has length 50, so its unit vector is (30/50, 40/50).
    ExpectVec(TouchInputActions::DeltaInputNormalized(), {0.6f, 0.8f});
}

TEST_F(ActionTrackerTest, HandlerTellsTapsFromSwipesAndHoldsBackEarlyMoves) {
    rt().CreateObject("Touch 2D").AddComponent<TouchInput2D>();
    TouchInput2D::inputStarted = false;
    auto* handler = rt().CreateObject("Handler").AddComponent<TouchHandler2D>();
    handler->hasTapMaxDuration = true;
    handler->tapMaxDuration = 0.2f;
    int taps = 0, swipes = 0, moves = 0;
    TouchHandler2D::OnTapped.Add(&listener, [&taps] { ++taps; });
    TouchHandler2D::OnSwipe.Add(&listener, [&swipes] { ++swipes; });
    TouchHandler2D::OnMove.Add(&listener, [&moves](Vec2) { ++moves; });
    Frame();  // the handler subscribes before its first frame

    drive.BeginTouch(1, {100, 100});
    Frame();
    // With frames of 0.02 s these moves arrive 0.02 to 0.08 s after the touch began.
    for (int i = 1; i <= 4; ++i) {  // moves within the first 0.16 s: swipes, no moves
        drive.MoveTouch(1, {100.f + 20.f * i, 100});
        Frame();
    }
    EXPECT_GT(swipes, 0);
    EXPECT_EQ(moves, 0);
    // These six moves arrive 0.10 to 0.20 s after the start, late enough for at least some to be
    // passed on as moves.
    for (int i = 5; i <= 10; ++i) {
        drive.MoveTouch(1, {100.f + 20.f * i, 100});
        Frame();
    }
    EXPECT_GT(moves, 0);
    // The release is seen at 0.22 s, just above the 0.2 s limit.
    drive.EndTouch(1);
    Frame();
    EXPECT_EQ(taps, 0) << "held past the tap time";

    // Released one frame later, 0.02 s after it began and without moving, so this touch is the one
    // that counts as a tap.
    drive.BeginTouch(2, {500, 500});
    Frame();
    drive.EndTouch(2);
    Frame();
    EXPECT_EQ(taps, 1);
}

TEST_F(ActionTrackerTest, ATouchHeldExactlyTheTapTimeIsStillATap) {
    rt().CreateObject("Touch 2D").AddComponent<TouchInput2D>();
    TouchInput2D::inputStarted = false;
    auto* handler = rt().CreateObject("Handler").AddComponent<TouchHandler2D>();
    handler->tapMaxDuration = 0.25f;  // two frames of 0.125 s, both exact in binary
    int taps = 0;
    TouchHandler2D::OnTapped.Add(&listener, [&taps] { ++taps; });
    // Gives the handler a frame to subscribe in before the first touch begins.
    rt().Step(0.125);
    const struct {
        int frames;
        int taps;
    } cases[] = {{1, 1}, {2, 1}, {3, 0}};
    // A new finger number for each case makes every touch a fresh one.
    int finger = 1;
    for (const auto& c : cases) {
        taps = 0;
        drive.BeginTouch(finger, {100, 100});
        rt().Step(0.125);
        // The step above already counts as the first held frame, so the loop adds only the rest.
        // The three cases hold for 0.125, 0.25 and 0.375 s, which is below, on and above the
        // limit.
        for (int i = 1; i < c.frames; ++i) rt().Step(0.125);
        drive.EndTouch(finger++);
        rt().Step(0.125);
        EXPECT_EQ(taps, c.taps) << "held " << c.frames * 0.125 << " s against " << handler->tapMaxDuration;
    }
}

}  // namespace
