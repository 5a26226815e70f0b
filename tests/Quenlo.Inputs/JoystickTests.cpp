// The UI joysticks over their rectangle, and the picture of the touch joystick following its record.
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Inputs/InputBehaviour.h"
#include "src/Quenlo.Inputs/Joysticks/Joysticks.h"
#include "src/Quenlo.Inputs/UIForJoystickMovementInputStrategy.h"

using namespace Quenlo::Inputs;
using engine::Vec2;
using engine::ui::RectTransform;
using Quenlo::Inputs::testing::ExpectVec;

namespace {

// Drives the on-screen joysticks with hand-built pointer events, and the touch joystick's picture
// with simulated touches. The joystick tests call the pointer handlers directly and read the
// direction back at once, so they need a frame only for set-up. The picture tests go the long way:
// a touch reaches the strategy when a frame is stepped, and the picture on the same canvas follows
// the strategy and the movement record. Both kinds switch an object off while its references are
// filled in, and on again afterwards.
class JoystickTest : public Quenlo::Inputs::testing::InputTest {
protected:
    engine::ui::Canvas& canvas = *rt().CreateObject("Canvas").AddComponent<engine::ui::Canvas>();

    RectTransform& Rect(const std::string& name, engine::Transform& parent, Vec2 size) {
        auto& o = rt().CreateObject(name, &parent);
        auto* r = o.AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        return *r;
    }

    // A 200 x 200 joystick at the screen's centre (500, 1000), its background the same size.
    template <class J>
    J& MakeJoystick() {
        auto& root = Rect("Joystick", canvas.GetTransform(), {200, 200});
        auto& background = Rect("Background", root.GetTransform(), {200, 200});
        auto& handle = Rect("Handle", background.GetTransform(), {50, 50});
        // The root is off while the component is added and wired, so the joystick first becomes
        // active with its background and handle already set.
        root.Owner().SetActive(false);
        auto* j = root.Owner().AddComponent<J>();
        j->background.Reset(&background);
        j->handle.Reset(&handle);
        root.Owner().SetActive(true);
        Frame();  // its begin step
        return *j;
    }

    // The offset is in screen pixels from the joystick's centre. With the 200 x 200 background the
    // radius is 100, so an offset of (10, 0) is a deflection of 0.1.
    static engine::ui::PointerEventData At(Vec2 offset) {
        engine::ui::PointerEventData p;
        p.position = Vec2(500, 1000) + offset;
        return p;
    }
};

TEST_F(JoystickTest, DeadZoneGoesOffPastTheRimUntilRelease) {
    auto& j = MakeJoystick<FixedJoystick>();
    // A negative dead zone is stored as its absolute value.
    j.SetDeadZone(-0.2f);
    EXPECT_FLOAT_EQ(j.DeadZone(), 0.2f);
    auto down = At({10, 0});
    j.OnPointerDown(down);
    // 10 px of the 100 px radius is 0.1, inside the dead zone of 0.2, so the press reads as zero.
    ExpectVec(j.Direction(), {0, 0});
    auto far = At({150, 0});
    j.OnDrag(far);
    // 150 px would be 1.5; it is clamped to 1, which also stops the handle at the rim, 100 px out.
    ExpectVec(j.Direction(), {1, 0});
    ExpectVec(j.handle->AnchoredPosition(), {100, 0});
    auto near = At({10, 0});
    j.OnDrag(near);
    // The same 0.1 that read as zero before now comes through, because the drag past the rim has
    // suspended the dead zone. The release below brings it back, and the last press reads zero
    // again.
    ExpectVec(j.Direction(), {0.1f, 0});
    j.OnPointerUp(near);
    ExpectVec(j.Direction(), {0, 0});
    EXPECT_FLOAT_EQ(j.DeadZone(), 0.2f);
    j.OnPointerDown(down);
    ExpectVec(j.Direction(), {0, 0});
}

TEST_F(JoystickTest, AxisOptionsAndSnapping) {
    auto& j = MakeJoystick<FixedJoystick>();
    j.snapX = j.snapY = true;
    struct Case {
        AxisOptions axes;
        Vec2 offset;
        Vec2 expected;
    };
    // Snapping turns each surviving axis into -1, 0 or 1. The angle decides which axes survive
    // only when both are in use: (30, 90) loses its horizontal part under Both, but still gives 1
    // under Horizontal. The diagonal (-60, -60) keeps both axes.
    const std::vector<Case> cases = {
        {AxisOptions::Both, {30, 90}, {0, 1}},  // about 18 degrees from up: no horizontal
        {AxisOptions::Both, {90, 30}, {1, 0}},  // about 72 degrees: no vertical
        {AxisOptions::Both, {-60, -60}, {-1, -1}},  {AxisOptions::Horizontal, {30, 90}, {1, 0}},
        {AxisOptions::Vertical, {-30, 10}, {0, 1}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        j.axisOptions = cases[i].axes;
        auto p = At(cases[i].offset);
        j.OnPointerDown(p);
        ExpectVec(j.Direction(), cases[i].expected);
        j.OnPointerUp(p);
    }
}

TEST_F(JoystickTest, FirstPressIsSeenAsPressReleasePress) {
    auto& j = MakeJoystick<FloatingJoystick>();
    std::vector<std::string> seen;
    j.OnPointerDownEvent.Add(&j, [&seen] { seen.push_back("down"); });
    j.OnPointerUpEvent.Add(&j, [&seen] { seen.push_back("up"); });
    EXPECT_FALSE(j.background->Owner().ActiveSelf()) << "a floating joystick hides until pressed";
    auto p = At({0, 0});
    j.OnPointerDown(p);
    // The very first press raises an extra down and up ahead of the real down, so a listener must
    // cope with a release that no finger made.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "down"}));
    EXPECT_TRUE(j.background->Owner().ActiveSelf());
    j.OnPointerUp(p);
    j.OnPointerDown(p);
    // Three calls came from the first press, then one from the release and one from the second
    // press. The extra pair is not repeated.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(JoystickTest, VariableJoystickReturnsToItsPlaceWhenFixed) {
    auto& j = MakeJoystick<VariableJoystick>();
    j.SetMode(JoystickType::Floating);
    auto p = At({-300, 400});
    j.OnPointerDown(p);
    // In floating mode the press moves the background away from its place.
    EXPECT_NE(j.background->AnchoredPosition(), Vec2(0, 0));
    // The mode changes while the pointer is still down, so the return to (0, 0) and the visible
    // background come from SetMode and not from a release.
    j.SetMode(JoystickType::Fixed);
    ExpectVec(j.background->AnchoredPosition(), {0, 0});
    EXPECT_TRUE(j.background->Owner().ActiveSelf());
}

TEST_F(JoystickTest, ZeroRadiusOrCanvasScaleWarnsOnceAndStaysFinite) {
    struct Case {
        const char* name;
        Vec2 backgroundSize;
        float scalerFactor;
        const char* warning;
    };
    const Case cases[] = {
        {"zero radius", {0, 0}, 1.f, "joystick radius must be above 0"},
        {"zero canvas scale", {200, 200}, 0.f, "canvas scale factor must be above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one log, so it is emptied to make the count below belong to the current
        // case alone.
        log.Clear();
        auto* scaler = canvas.Owner().GetComponent<engine::ui::CanvasScaler>();
        if (!scaler) scaler = canvas.Owner().AddComponent<engine::ui::CanvasScaler>();
        scaler->scaleFactor = c.scalerFactor;
        auto& j = MakeJoystick<FixedJoystick>();
        // MakeJoystick always builds a 200 x 200 background, so the size under test can only be
        // set afterwards.
        j.background->SetSizeDelta(c.backgroundSize);
        Frame();
        for (float x : {10.f, 40.f, 90.f}) {
            auto p = At({x, 0});
            j.OnPointerDown(p);
            j.OnDrag(p);
            EXPECT_TRUE(std::isfinite(j.Horizontal()) && std::isfinite(j.Vertical()));
            EXPECT_LE(glm::length(j.Direction()), 1.f + 1e-4f);
            j.OnPointerUp(p);
        }
        // Three rounds of press and drag make six handler calls, yet the warning may appear once
        // only.
        EXPECT_EQ(log.CountContaining(c.warning), 1u);
        // Both cases build on the same canvas, so the first joystick is switched off before the
        // second is made.
        j.Owner().SetActive(false);
    }
}

class PictureTest : public JoystickTest {
protected:
    InputsByPlatformTable& table = *rt().CreateAsset<InputsByPlatformTable>("Inputs");
    // This initialiser uses `table`, which must therefore stay declared above it. The explicit
    // return type matters too: without it the lambda would return a copy and not the asset itself.
    JoystickMovementInputStrategy& strategy = [this]() -> JoystickMovementInputStrategy& {
        auto& s = JoystickStrategy(table);
        s.axisDeltaMax = 100.f;
        return s;
    }();

    UIForJoystickMovementInputStrategy& Picture() {
        auto& ring = Rect("Ring", canvas.GetTransform(), {100, 100});
        auto& stick = Rect("Stick", ring.GetTransform(), {40, 40});
        // The ring stays off until the canvas group, the strategy and the stick are in place, so
        // the picture is not activated half wired.
        ring.Owner().SetActive(false);
        ring.Owner().AddComponent<engine::ui::CanvasGroup>();
        auto* picture = ring.Owner().AddComponent<UIForJoystickMovementInputStrategy>();
        picture->inputStrategy.Reset(&strategy);
        picture->stick.Reset(&stick);
        ring.Owner().SetActive(true);
        return *picture;
    }

    InputMovement& Record() { return MovementRecord(table); }
};

TEST_F(PictureTest, FollowsTheFingerAndHidesOnRelease) {
    Record();
    auto& picture = Picture();
    picture.updateType = UIForJoystickMovementInputStrategy::EUpdateMethod::Manual;  // placed on moves only
    auto* group = picture.GetComponent<engine::ui::CanvasGroup>();
    Frame();
    drive.BeginTouch(1, {300, 400});
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    drive.MoveTouch(1, {350, 400});
    Frame();
    // The strategy reports at each move the offset read at the one before, so this second move is
    // what delivers (350, 400). That is 50 px of the 100 px range, or 0.5; the 360 is not shown
    // yet.
    drive.MoveTouch(1, {360, 400});
    Frame();
    // Centre at (300, 400) on an unscaled canvas; the stick pushed half way to the right.
    auto* ring = picture.GetComponent<RectTransform>();
    // The ring's position is the touch centre less half its 100 x 100 size: 300 - 50 and 400 - 50.
    ExpectVec(ring->AnchoredPosition(), {250, 350});
    ExpectVec(picture.stick->AnchoredPosition(), {50, 0});
    drive.EndTouch(1);
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    // At rest the stick sits at (0.5, 0.5), not at the origin.
    ExpectVec(picture.stick->AnchoredPosition(), {0.5f, 0.5f});
}

TEST_F(PictureTest, WaitsForARecordThatAppearsLater) {
    auto& picture = Picture();
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Ring has no movement record to follow"));
    // A missing record is logged as an error but leaves the picture enabled, which lets it pick up
    // a record created later.
    EXPECT_TRUE(picture.Enabled());

    Record();
    // This frame lets the picture find the new record before the touch begins.
    Frame();
    auto* group = picture.GetComponent<engine::ui::CanvasGroup>();
    drive.BeginTouch(1, {300, 400});
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
}

TEST_F(PictureTest, WithoutAStrategyItDisablesItself) {
    auto& picture = Picture();
    // The reference is cleared after activation but before the first frame, so the check that
    // fails is the one made in the frame step. Unlike a missing record, a missing strategy
    // switches the component off.
    picture.inputStrategy.Reset();
    Frame();
    EXPECT_TRUE(log.Contains("Ring requires a non-null InputStrategy reference"));
    EXPECT_FALSE(picture.Enabled());
}

}  // namespace
