// Shared fixture of the input package's tests: a runtime with its input system, a 1000 x 2000 screen, and
// builders for the touch and keyboard action assets that the strategies read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cameras/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Inputs/InputBehaviour.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"

namespace Quenlo::Inputs::testing {

inline void ExpectVec(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class InputTest : public engine::testing::RuntimeTest {
protected:
    InputTest() { engine::Screen::SetSize(1000, 2000); }
    // The run ends before `events` goes: its teardown cancels held input, whose handlers record there.
    ~InputTest() override { runtime_.reset(); }

    std::vector<std::string> events;

    engine::Input& input = rt().Service<engine::Input>();
    engine::InputDriver& drive = input.Driver();

    void Frame(int count = 1) { rt().StepFrames(count, 1.0 / 50.0); }

    // "Touch" map: Contact (press of the primary finger), Position, Delta.
    engine::InputActionAsset& TouchActions() {
        auto& asset = *rt().CreateAsset<engine::InputActionAsset>("TouchControls");
        auto& map = asset.AddMap("Touch");
        map.AddAction("Contact", engine::InputActionType::Button, engine::InputValueType::Button)
            .AddBinding(engine::InputBinding::Of(engine::InputBindingKind::PrimaryTouchPress));
        map.AddAction("Position", engine::InputActionType::PassThrough, engine::InputValueType::Vector2)
            .AddBinding(engine::InputBinding::Of(engine::InputBindingKind::PrimaryTouchPosition));
        map.AddAction("Delta", engine::InputActionType::PassThrough, engine::InputValueType::Vector2)
            .AddBinding(engine::InputBinding::Of(engine::InputBindingKind::PrimaryTouchDelta));
        return asset;
    }

    // A joystick strategy over TouchActions, listed for this platform in `table`.
    JoystickMovementInputStrategy& JoystickStrategy(InputsByPlatformTable& table) {
        auto* j = rt().CreateAsset<JoystickMovementInputStrategy>("Joystick");
        j->inputActionAsset.Reset(&TouchActions());
        j->actionMapName = "Touch";
        j->touchContactActionName = "Contact";
        j->touchPositionActionName = "Position";
        j->touchDeltaActionName = "Delta";
        table.inputStrategies.push_back({engine::Ref<InputStrategy>(j), {engine::Platform::LinuxPlayer}});
        return *j;
    }

    // "Player Input": a movement record over `table`, enabled once the table is set.
    InputMovement& MovementRecord(InputsByPlatformTable& table) {
        auto& o = rt().CreateObject("Player Input");
        o.SetActive(false);
        auto* record = o.AddComponent<InputMovement>();
        record->inputsByPlatform.Reset(&table);
        o.SetActive(true);
        return *record;
    }

    // "Player" map: Move from WASD.
    engine::InputActionAsset& KeyActions() {
        auto& asset = *rt().CreateAsset<engine::InputActionAsset>("KeyControls");
        asset.AddMap("Player")
            .AddAction("Move", engine::InputActionType::Value, engine::InputValueType::Vector2)
            .AddBinding(engine::InputBinding::Wasd());
        return asset;
    }
};

}  // namespace Quenlo::Inputs::testing
