// Keys, mouse and touches as sampled at the start of each frame, driven through the injection interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

using namespace engine;
using engine::testing::InputTest;

namespace {

// The three answers for one key or button, compared as a unit so that a failed expectation shows
// the whole state and not just the one flag that differs.
struct Flags {
    bool held, down, up;
    friend bool operator==(const Flags&, const Flags&) = default;
};
// Has to sit in the same namespace as Flags, since GoogleTest finds it by argument-dependent
// lookup. The bools print as 0 and 1.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{held " << f.held << ", down " << f.down << ", up " << f.up << "}";
}

// No frame is stepped between the three reads, so they all describe the same sample.
Flags KeyFlags(Key k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
Flags ButtonFlags(int b) {
    return {Input::GetMouseButton(b), Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b)};
}

// Follows one press and one release through the frames: down is true only in the first frame after
// the press, up only in the first after the release, and held covers the frames from the press
// until the release arrives. Each round ends with all three flags false, which is the state the
// next key or button starts from.
TEST_F(InputTest, DownAndUpLastExactlyOneFrame) {
    for (Key k : {Key::Space, Key::A, Key::Digit7, Key::F12, Key::Backquote, Key::LeftShift}) {
        SCOPED_TRACE(std::string(KeyName(k)));
        drive.PressKey(k);
        EXPECT_EQ(KeyFlags(k), (Flags{false, false, false})) << "queued events wait for the next frame";
        Frame();
        EXPECT_EQ(KeyFlags(k), (Flags{true, true, false}));
        Frame();
        EXPECT_EQ(KeyFlags(k), (Flags{true, false, false}));
        drive.ReleaseKey(k);
        Frame();
        EXPECT_EQ(KeyFlags(k), (Flags{false, false, true}));
        Frame();
        EXPECT_EQ(KeyFlags(k), (Flags{false, false, false}));
    }
    // The same life cycle for the mouse buttons, with the valid numbers running from 0 to
    // kMouseButtonCount - 1.
    for (int b = 0; b < Input::kMouseButtonCount; ++b) {
        SCOPED_TRACE(b);
        drive.PressMouseButton(b);
        Frame();
        EXPECT_EQ(ButtonFlags(b), (Flags{true, true, false}));
        Frame();
        EXPECT_EQ(ButtonFlags(b), (Flags{true, false, false}));
        drive.ReleaseMouseButton(b);
        Frame();
        EXPECT_EQ(ButtonFlags(b), (Flags{false, false, true}));
        Frame();
        EXPECT_EQ(ButtonFlags(b), (Flags{false, false, false}));
    }
}

// A key changes state at most once per frame, and what is left over waits for the next one. Space
// has three queued changes and so needs three frames; otherwise a quick tap would start and end
// inside one frame and no reader would see it.
TEST_F(InputTest, ChangesWithinOneFrameAreSpreadOverFrames) {
    // Press, release, press of one key in a frame: down, up, down; another key in the same batch is not held up.
    drive.PressKey(Key::Space);
    drive.ReleaseKey(Key::Space);
    drive.PressKey(Key::Space);
    drive.PressKey(Key::Enter);
    drive.PressMouseButton(0);
    drive.ReleaseMouseButton(0);
    // The finger goes down and up in one batch, so it reads Began in the first frame, Ended in the
    // second and is gone in the third.
    drive.BeginTouch(3, {10, 10});
    drive.EndTouch(3);
    Frame();
    EXPECT_EQ(KeyFlags(Key::Space), (Flags{true, true, false}));
    EXPECT_EQ(KeyFlags(Key::Enter), (Flags{true, true, false}));
    EXPECT_EQ(ButtonFlags(0), (Flags{true, true, false}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(KeyFlags(Key::Space), (Flags{false, false, true}));
    // Enter had a single event, so while Space is still working through its own, Enter has already
    // moved on from down to plainly held.
    EXPECT_EQ(KeyFlags(Key::Enter), (Flags{true, false, false}));
    EXPECT_EQ(ButtonFlags(0), (Flags{false, false, true}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(KeyFlags(Key::Space), (Flags{true, true, false}));
    EXPECT_EQ(Input::TouchCount(), 0);
    // The queue is empty by now. The last event for Space was a press, so it stays held without a
    // new down.
    Frame();
    EXPECT_EQ(KeyFlags(Key::Space), (Flags{true, false, false}));
}

// Each row injects at most one event, steps one frame and compares the touch with the expected
// values. A delta is measured from the position of the previous frame: the move from (110, 200) to
// (130, 205) gives (20, 5).
TEST_F(InputTest, ScriptedDragYieldsPhasesAndDeltasInOrder) {
    struct Step {
        const char* action;
        // Not used by a "none" row, which injects nothing and checks that an idle finger turns
        // Stationary with a zero delta.
        Vec2 at;
        TouchPhase phase;
        Vec2 position, delta;
    };
    const std::vector<Step> script = {
        {"begin", {100, 200}, TouchPhase::Began, {100, 200}, {0, 0}},
        {"move", {110, 200}, TouchPhase::Moved, {110, 200}, {10, 0}},
        {"move", {130, 205}, TouchPhase::Moved, {130, 205}, {20, 5}},
        {"none", {}, TouchPhase::Stationary, {130, 205}, {0, 0}},
        {"move", {130, 205}, TouchPhase::Stationary, {130, 205}, {0, 0}},  // a move to the same place
        {"end", {125, 190}, TouchPhase::Ended, {125, 190}, {-5, -15}},
    };
    for (size_t i = 0; i < script.size(); ++i) {
        const auto& s = script[i];
        SCOPED_TRACE(i);
        std::string a = s.action;
        if (a == "begin") drive.BeginTouch(7, s.at);
        if (a == "move") drive.MoveTouch(7, s.at);
        // The end event carries a position of its own, so the final frame can still show movement:
        // (125, 190) after (130, 205) is (-5, -15).
        if (a == "end") drive.EndTouch(7, s.at);
        Frame();
        // Stops the test if the touch is missing, because index 0 would be out of range in the
        // lines below.
        ASSERT_EQ(Input::TouchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 7);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
    // An ended touch stays listed for the frame that reports Ended and is dropped in the next.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // Moves within one frame merge into one delta.
    drive.BeginTouch(1, {0, 0});
    Frame();
    drive.MoveTouch(1, {5, 0});
    // The delta spans the whole frame, from (0, 0) to (9, 4), and not just the last hop of (4, 4).
    drive.MoveTouch(1, {9, 4});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(9, 4));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

// A canceled touch is reported for one frame, like an ended one. Its pointer sets both canceled
// and releasedThisFrame, so code that waits only for a release is told too, and code that acts on
// a release has to look at canceled first.
TEST_F(InputTest, CanceledTouchEndsTheGesture) {
    drive.BeginTouch(2, {50, 50});
    Frame();
    drive.MoveTouch(2, {60, 50});
    Frame();
    drive.CancelTouch(2);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_TRUE(Input::Pointers()[0].canceled);
    EXPECT_TRUE(Input::Pointers()[0].releasedThisFrame);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // The finger id is free again.
    drive.BeginTouch(2, {1, 1});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

// The index of a touch is its place in press order and has nothing to do with the finger id: 5
// comes before 2 because it went down a frame earlier. An index may shift when an earlier finger
// lifts, so fingerId is what identifies a finger across frames.
TEST_F(InputTest, FingersAreListedInTheOrderTheyWentDown) {
    drive.BeginTouch(5, {1, 1});
    Frame();
    drive.BeginTouch(2, {2, 2});
    drive.BeginTouch(9, {3, 3});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 9);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    drive.EndTouch(5);
    // The first frame reports finger 5 as Ended, the second removes it, and finger 2 moves up to
    // index 0.
    Frame(2);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    // Out of range: an error and an empty touch.
    log.Clear();
    // Two touches are left, so 2 is the first index past the end.
    Touch none = Input::GetTouch(2);
    EXPECT_EQ(none.position, Vec2(0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "touch index 2 is out of range"));
}

// A time scale of zero stops the fixed steps, but Update still runs and sees each input change
// once, as a pause menu would need.
TEST_F(InputTest, InputFlowsAtTimeScaleZero) {
    struct Watcher : Behaviour {
        int fixedSteps = 0;
        // Frame numbers, not a count, so that a down seen twice and a down seen in the wrong frame
        // both fail.
        std::vector<uint64_t> spaceDown;
        std::vector<TouchPhase> phases;
        void Update() override {
            if (Input::GetKeyDown(Key::Space)) spaceDown.push_back(Time::FrameCount());
            if (Input::TouchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
        }
        void FixedUpdate() override { ++fixedSteps; }
    };
    rt().CreateScene("S");
    auto* w = rt().CreateObject("w").AddComponent<Watcher>();
    // Set before the first frame is stepped, so that not even one fixed step can slip in and the
    // count stays at 0.
    Time::SetTimeScale(0.f);
    Frame(2);
    drive.PressKey(Key::Space);
    drive.BeginTouch(0, {10, 10});
    Frame();
    const uint64_t pressFrame = Time::FrameCount();
    drive.MoveTouch(0, {20, 10});
    Frame();
    drive.EndTouch(0);
    // One frame for Ended and one more without a touch, which must add nothing to the recorded
    // phases.
    Frame(2);
    EXPECT_EQ(w->fixedSteps, 0);
    EXPECT_EQ(w->spaceDown, std::vector<uint64_t>{pressFrame});
    EXPECT_EQ(w->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST_F(InputTest, MousePositionScrollAndWindowCoordinates) {
    // Window y runs down from the top edge and screen y runs up from the bottom, so 100 in a
    // window 720 high becomes 720 - 100 = 620.
    drive.MoveMouse(ScreenFromWindow({30, 100}, 720));
    drive.ScrollMouse({0, 1});
    // Scrolling within one frame adds up, 1 + 2 = 3, and falls back to zero in the next frame,
    // while the position stays until the mouse moves again.
    drive.ScrollMouse({0, 2});
    Frame();
    EXPECT_EQ(Input::MousePosition(), Vec2(30, 620));
    EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 3));
    EXPECT_EQ(ScreenFromWindow({0, 0}, 720), Vec2(0, 720));
    EXPECT_EQ(ScreenFromWindow({5, 720}, 720), Vec2(5, 0));
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 0));
    EXPECT_EQ(Input::MousePosition(), Vec2(30, 620));
    // The mouse is listed as a pointer even though no button is down.
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].id, Input::kMousePointerId);
}

// With the option on, the left button begins and ends a touch whose finger id is kMousePointerId,
// and mouse movement in between becomes its delta: (45, 50) after (40, 40) is (5, 10).
TEST_F(InputTest, MouseDrivesTheFirstTouchWhenAsked) {
    drive.SetMouseAsTouch(true);
    drive.MoveMouse({40, 40});
    drive.PressMouseButton(0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMousePointerId);
    drive.MoveMouse({45, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 10));
    drive.ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // A real finger takes precedence: a mouse press while it is down adds no touch.
    drive.BeginTouch(4, {1, 1});
    Frame();
    drive.PressMouseButton(0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    // The mouse is listed once among the pointers, as the mouse.
    EXPECT_EQ(Input::Pointers().size(), 2u);
}

// Five invalid events are queued ahead of two valid ones. Each invalid event is logged and
// dropped, and the valid ones behind it in the same batch still arrive.
TEST_F(InputTest, BadEventsAreReportedAndLoseNothing) {
    drive.MoveTouch(3, {1, 1});
    drive.EndTouch(4);
    drive.BeginTouch(-2, {1, 1});
    drive.PressMouseButton(7);
    drive.PressKey(Key::None);
    drive.PressKey(Key::W);
    drive.BeginTouch(1, {5, 5});
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "move of finger 3, which is not down"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "end of finger 4, which is not down"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "finger id -2 is negative"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mouse button 7 does not exist"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "press of key code 0 ignored"));
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    ASSERT_EQ(Input::TouchCount(), 1);
    // A second begin for a finger that is already down is ignored, so the touch keeps (5, 5) and
    // does not jump to (6, 6).
    drive.BeginTouch(1, {6, 6});
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "finger 1 began while already down"));
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(5, 5));
}

// One call lets go of keys, buttons and touches alike. Touches end as Canceled and not Ended, so a
// forced release does not read as a finished tap.
TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    drive.PressKey(Key::A);
    drive.PressMouseButton(1);
    drive.BeginTouch(0, {1, 1});
    Frame();
    drive.PressKey(Key::B);  // pressed in the same frame as the release: still gets its down frame
    drive.ReleaseAll();
    Frame();
    EXPECT_EQ(KeyFlags(Key::A), (Flags{false, false, true}));
    EXPECT_EQ(KeyFlags(Key::B), (Flags{true, true, false}));
    EXPECT_EQ(ButtonFlags(1), (Flags{false, false, true}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The release of B waited a frame, because its press had used up the one change allowed in the
    // frame before.
    Frame();
    EXPECT_EQ(KeyFlags(Key::B), (Flags{false, false, true}));
    EXPECT_EQ(Input::TouchCount(), 0);
}

// A plain TEST with a runtime of its own, because InputTest requests the Input service while it is
// being constructed and the case here is a runtime that has none.
TEST(InputWithoutSystem, AccessorsReadNothing) {
    // Echo is a global setting and is turned back on at the end. The inner block destroys the
    // runtime first and the capture second, both while echo is still off.
    Log::SetEcho(false);
    {
        LogCapture log;
        Runtime rt;
        rt.StepFrames(2);
        EXPECT_FALSE(Input::GetKey(Key::Space));
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::TouchCount(), 0);
        EXPECT_TRUE(Input::Pointers().empty());
        EXPECT_FALSE(Input::IsPointerConsumed(0));
        EXPECT_EQ(rt.FindService<Input>(), nullptr) << "reading does not create the system";
    }
    Log::SetEcho(true);
}

}  // namespace
