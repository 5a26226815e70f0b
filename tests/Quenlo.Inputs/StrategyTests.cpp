// The movement record fed by the touch joystick and the keyboard strategies, and the platform table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/core/SceneObject.h"
#include "src/Quenlo.Inputs/InputBehaviour.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"
#include "src/Quenlo.Inputs/KeyboardMovementInputStrategy.h"

using namespace Quenlo::Inputs;
using engine::Vec2;
using Quenlo::Inputs::testing::ExpectVec;

namespace {

// Feeds simulated touches and keys through the movement strategies and checks what arrives in the
// movement record. Input given to `drive` takes effect at the next Frame, when the strategy's
// callbacks update the record and raise its events, which the fixture collects as strings in
// `events`. The record chooses its strategy from `table` when it is enabled, so a test adds and
// wires its strategies before calling Record().
class StrategyTest : public Quenlo::Inputs::testing::InputTest {
protected:
    InputsByPlatformTable& table = *rt().CreateAsset<InputsByPlatformTable>("Inputs");

    template <class S>
    S& AddStrategy(std::vector<engine::Platform> platforms = {engine::Platform::LinuxPlayer}) {
        auto* s = rt().CreateAsset<S>("Strategy");
        // The order of these calls is the order of the table, and it decides which entry wins when
        // several list the current platform.
        table.inputStrategies.push_back({engine::Ref<InputStrategy>(s), std::move(platforms)});
        return *s;
    }

    InputMovement& Record() {
        auto* record = &MovementRecord(table);
        // The handlers are added once the record is already enabled, so `events` holds nothing
        // from the enabling itself.
        record->OnInputStarted.Add(record, [this] { events.push_back("started"); });
        record->OnInputMoved.Add(record, [this] { events.push_back("moved"); });
        record->OnInputEnded.Add(record, [this] { events.push_back("ended"); });
        return *record;
    }

    JoystickMovementInputStrategy& Joystick() { return JoystickStrategy(table); }
};

TEST_F(StrategyTest, JoystickValuesLagOneCallbackAndScaleToFullDeflection) {
    auto& joystick = Joystick();
    joystick.axisDeltaMax = 200.f;
    auto& record = Record();

    drive.BeginTouch(1, {500, 500});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
    ExpectVec(joystick.InputCenter(), {500, 500});

    // The first move measures from the stored start position: all zeros.
    drive.MoveTouch(1, {600, 500});
    Frame();
    EXPECT_EQ(events.back(), "moved");
    ExpectVec(record.ScreenNormalDirection(), {0, 0});
    EXPECT_FLOAT_EQ(record.ScreenNormalMagnitude(), 0.f);

    // The second reports the offset read at the first: (100, 0) of a 200 px full range.
    drive.MoveTouch(1, {800, 900});
    Frame();
    ExpectVec(record.ScreenNormalDirection(), {0.5f, 0});
    EXPECT_FLOAT_EQ(record.ScreenNormalMagnitude(), 0.5f);
    ExpectVec(record.MovementVector(), {100, 0});
    EXPECT_FLOAT_EQ(record.MovementDelta(), 100.f);
    // The offset is only half the 200 px range, yet this value is 1, so it is not the share of the
    // full range; ScreenNormalMagnitude is.
    EXPECT_FLOAT_EQ(record.MovementDeltaNormalized(), 1.f);

    // (300, 400) is past the full range and clamps to length 1.
    drive.MoveTouch(1, {810, 900});
    Frame();
    // The values come from the previous finger position: (800, 900) less the centre (500, 500) is
    // (300, 400), 500 px long. Its direction is (0.6, 0.8), and 500 / 200 = 2.5 is cut to 1. The
    // 10 px move above only triggers the callback that reports it.
    ExpectVec(record.ScreenNormalDirection(), {0.6f, 0.8f});
    EXPECT_FLOAT_EQ(record.ScreenNormalMagnitude(), 1.f);

    drive.EndTouch(1);
    Frame();
    EXPECT_EQ(events.back(), "ended");
    ExpectVec(record.ScreenNormalDirection(), {0, 0});
    EXPECT_FLOAT_EQ(record.MovementDelta(), 0.f);
    EXPECT_FALSE(joystick.IsHoldingDownTap());
    // The release clears the stored centre along with the record's values, so the centre means
    // something only while the touch is held.
    ExpectVec(joystick.InputCenter(), {0, 0});
}

TEST_F(StrategyTest, JoystickDeadZoneAndSensibility) {
    auto& joystick = Joystick();
    // The dead zone is in pixels and is compared with the offset before the sensibility is
    // applied. An offset of (50, 0) would become (100, 0) after scaling, yet it still counts as
    // none.
    joystick.inputDeadzone = 50.f;
    joystick.inputSensibility = {2.f, 0.5f};
    auto& record = Record();
    drive.BeginTouch(1, {500, 500});
    Frame();
    struct Case {
        Vec2 finger;          // read at this callback, reported at the next
        Vec2 expectedVector;  // of the previous finger position
    };
    // Each row is checked against the finger position of the row before it, so the last position,
    // (500, 500), is never reported.
    const std::vector<Case> cases = {
        {{550, 500}, {0, 0}},   // first move: zeros
        {{500, 600}, {0, 0}},   // (50, 0): exactly the dead zone counts as none
        {{500, 500}, {0, 50}},  // (0, 100) x (2, 0.5)
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        drive.MoveTouch(1, cases[i].finger);
        Frame();
        ExpectVec(record.MovementVector(), cases[i].expectedVector);
    }
    // The vector was scaled to (0, 50), but the delta keeps the unscaled length of (0, 100).
    EXPECT_FLOAT_EQ(record.MovementDelta(), 100.f) << "the length before the sensibility";
}

TEST_F(StrategyTest, JoystickCentreDriftsAfterPublishingAndStaysOnScreen) {
    auto& joystick = Joystick();
    joystick.doDriftCenter = true;
    joystick.driftThreshold = 10.f;
    joystick.driftSpeedAlongAxis = {1.f, 1.f};
    // With smoothing and speed both 1, the drift is simply the offset times the frame time of 0.02
    // s, which keeps the expected centre easy to work out.
    joystick.smoothingFactor = 1.f;
    Record();
    // The touch starts 10 px from the right edge of the 1000 px wide screen, which leaves little
    // room for the last step's drift.
    drive.BeginTouch(1, {990, 1000});
    Frame();
    drive.MoveTouch(1, {1000, 1000});
    Frame();  // publishes zeros: below the threshold, no drift
    ExpectVec(joystick.InputCenter(), {990, 1000});
    drive.MoveTouch(1, {1000, 1005});
    Frame();  // (10, 0): one axis at the threshold drifts by 10 x 1 x 1 x 0.02
    ExpectVec(joystick.InputCenter(), {990.2f, 1000});

    // A centre pushed past the right edge stays at the screen's width.
    joystick.driftThreshold = 1.f;
    // With an offset of about 10 px, a speed of 5000 over 0.02 s asks for a step of roughly 1000
    // px, far more than the space left before the edge. The zero vertical speed keeps the push
    // horizontal.
    joystick.driftSpeedAlongAxis = {5000.f, 0.f};
    drive.MoveTouch(1, {1000, 1010});
    Frame();
    EXPECT_FLOAT_EQ(joystick.InputCenter().x, 1000.f);
}

TEST_F(StrategyTest, TouchWithoutMovingNeverMoves) {
    Joystick();
    auto& record = Record();
    drive.BeginTouch(1, {300, 300});
    // Holding a finger still for several frames raises no moved event; moves come from the
    // finger's motion, not from the passing of frames.
    Frame(3);
    drive.EndTouch(1);
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));
    ExpectVec(record.MovementVector(), {0, 0});
}

TEST_F(StrategyTest, ZeroFullRangeIsClampedWithAWarning) {
    auto& joystick = Joystick();
    joystick.axisDeltaMax = 0.f;
    // The range was set after the asset was created, so the check is run by hand. It replaces the
    // zero with a small positive value and logs a warning naming the field.
    joystick.OnLoaded();
    EXPECT_GT(joystick.AxisDeltaMax(), 0.f);
    EXPECT_TRUE(log.Contains("axisDeltaMax"));
    auto& record = Record();
    drive.BeginTouch(1, {500, 500});
    Frame();
    drive.MoveTouch(1, {600, 500});
    // Two frames are needed because the first report after a touch is all zeros; the 100 px offset
    // arrives with the next.
    Frame(2);
    EXPECT_FLOAT_EQ(record.ScreenNormalMagnitude(), 1.f);
    // With a range of zero, a zero offset would be divided by zero and give NaN, which the clamp
    // prevents.
    EXPECT_FALSE(std::isnan(record.ScreenNormalDirection().x));
}

TEST_F(StrategyTest, KeysMoveAtFullMagnitudeAndEndOnlyOnZero) {
    auto& keys = AddStrategy<KeyboardMovementInputStrategy>();
    // The asset, map and action names must be set before Record(), since enabling the record puts
    // the strategy to use.
    keys.inputActionAsset.Reset(&KeyActions());
    keys.actionMapName = "Player";
    keys.movementActionName = "Move";
    auto& record = Record();

    drive.PressKey(engine::Key::W);
    drive.PressKey(engine::Key::D);
    Frame();
    // Both events come in a single frame, and the values are current at once: keys do not have the
    // one-callback lag of the touch joystick.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "moved"}));
    EXPECT_FLOAT_EQ(record.ScreenNormalMagnitude(), 1.f);
    // Two keys at once still give a direction of length 1, not 1.41, so a diagonal is no faster
    // than a straight move.
    EXPECT_NEAR(glm::length(record.ScreenNormalDirection()), 1.f, 1e-5f);
    EXPECT_GT(record.ScreenNormalDirection().x, 0.f);

    drive.ReleaseKey(engine::Key::W);
    // Both keys go up before the frame is stepped, so the movement vector reaches zero, which is
    // what ends the movement.
    drive.ReleaseKey(engine::Key::D);
    Frame();
    EXPECT_EQ(events.back(), "ended");
    EXPECT_FLOAT_EQ(record.ScreenNormalMagnitude(), 0.f);
}

TEST_F(StrategyTest, PlatformTableTakesTheFirstMatchAndKeepsAnEarlierChoice) {
    auto& first =
        AddStrategy<KeyboardMovementInputStrategy>({engine::Platform::Android, engine::Platform::LinuxPlayer});
    AddStrategy<KeyboardMovementInputStrategy>({engine::Platform::LinuxPlayer});
    table.UpdateByPlatform();
    // Both entries list LinuxPlayer. The earlier one wins, although the platform comes second in
    // its own list.
    EXPECT_EQ(table.ActiveStrategy(), &first);

    // No entry for this platform: the earlier choice stays, without an error.
    for (auto& e : table.inputStrategies) e.runtimePlatforms = {engine::Platform::Android};
    table.UpdateByPlatform();
    EXPECT_EQ(table.ActiveStrategy(), &first);
    EXPECT_FALSE(log.Contains("No valid input strategy"));
}

TEST_F(StrategyTest, BehaviourWithoutUsableStrategyStaysInert) {
    auto& record = Record();
    // The table is still empty when the record is enabled. That gives this message, while a table
    // whose entries all miss the platform gives the other one below.
    EXPECT_TRUE(log.Contains("Player Input's Inputbehavior has no valid InputStrategies!"));
    EXPECT_EQ(record.ActiveStrategy(), nullptr);

    AddStrategy<KeyboardMovementInputStrategy>({engine::Platform::Android});
    // The strategy is chosen on enabling, so switching the record off and on makes it look at the
    // table again, now with an entry for Android only.
    record.SetEnabled(false);
    record.SetEnabled(true);
    EXPECT_TRUE(log.Contains("No valid input strategy was found in Inputs. Current platform is: LinuxPlayer"));
    EXPECT_EQ(record.ActiveStrategy(), nullptr);
}

}  // namespace
