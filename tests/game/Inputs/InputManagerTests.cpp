// The game's screen joystick over the first touch, and the one-action interaction events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/cameras/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Inputs/KeyboardMovementInputStrategy.h"
#include "src/Quenlo.Inputs/TouchInput2D.h"
#include "src/game/Inputs/CombinedMovementInputStrategy.h"
#include "src/game/Inputs/InputInteraction.h"
#include "src/game/Singletons/InputManager.h"

using namespace engine;
using Quenlo::Inputs::TouchInput2D;
using Quenlo::Tillbrook::Singletons::InputManager;

namespace {

// Feeds scripted touches and key presses into the runtime's input service, steps frames, and reads
// what the game's input components make of them. The touch tests pair a touch source with the
// manager that turns its offset into a direction and a normalised push. The action tests go from
// key to action asset to strategy, through a table that picks the strategy by platform, and end in
// the component's events or magnitude. Input reaches the components while frames run, so every
// press or move is followed by a step before anything is checked.
class InputManagerTest : public engine::testing::RuntimeTest {
protected:
    // Initialised after the base class is built, so the runtime already exists when the driver is
    // fetched.
    InputDriver& drive = rt().Service<Input>().Driver();
    void Frame(int n = 1) { rt().StepFrames(n, 0.02); }
};

TEST_F(InputManagerTest, PortraitOffsetsMeasureTheSameAlongBothAxes) {
    Screen::SetSize(1080, 1920);
    rt().CreateObject("Touch").AddComponent<TouchInput2D>();
    // The flag is static and outlives a single test's runtime, so it is cleared here to keep an
    // earlier test's touch from leaking in.
    TouchInput2D::inputStarted = false;
    auto* manager = rt().CreateObject("Input Manager").AddComponent<InputManager>();
    manager->inputDeadzone = 0.1f;
    Frame();

    drive.BeginTouch(1, {540, 960});
    Frame();
    drive.MoveTouch(1, {0.55f * 1080, 960});
    Frame(2);
    // The move is 0.05 of the width, 54 pixels. Divided by the height of 1920 that is 0.028125, so
    // x is measured in the same unit as y. Over a maximum of 0.05 it gives the 0.5625 expected
    // next.
    EXPECT_NEAR(manager->FrameDirectionVector().x, 0.028125f, 1e-5f);
    EXPECT_NEAR(manager->XAxisNormalizedDelta(), 0.5625f, 1e-4f);
    EXPECT_NEAR(manager->NormalizedDeltaMagnitude(), 0.5625f, 1e-4f);
    // The direction is zero although the normalised push is 0.5625: the dead zone of 0.1 is held
    // against the raw offset of 0.028125.
    EXPECT_EQ(manager->FrameDirectionVectorNormalized(), Vec2(0.f)) << "inside the dead zone";

    // Goes back to the starting x, so the offset is purely vertical: 96 of 1920 pixels is 0.05, a
    // full push.
    drive.MoveTouch(1, {540, 0.55f * 1920});
    Frame(2);
    EXPECT_NEAR(manager->FrameDirectionVector().y, 0.05f, 1e-5f);
    EXPECT_NEAR(manager->NormalizedDeltaMagnitude(), 1.f, 1e-4f);

    drive.EndTouch(1);
    Frame(2);
    EXPECT_FALSE(manager->IsHoldingDownTap());
    EXPECT_NEAR(manager->NormalizedDeltaMagnitude(), 1.f, 1e-4f) << "the last value stays after the end";
}

TEST_F(InputManagerTest, ZeroAxisMaximaAreClampedWithOneWarningEach) {
    Screen::SetSize(1000, 1000);
    rt().CreateObject("Touch").AddComponent<TouchInput2D>();
    TouchInput2D::inputStarted = false;
    auto& o = rt().CreateObject("Input Manager");
    // Inactive until both bad maxima are set, so the component meets them when it starts.
    o.SetActive(false);
    auto* manager = o.AddComponent<InputManager>();
    manager->xAxisMaxDelta = 0.f;
    manager->yAxisMaxDelta = -1.f;
    o.SetActive(true);
    Frame();
    EXPECT_GT(manager->XAxisMaxDelta(), 0.f);
    EXPECT_GT(manager->YAxisMaxDelta(), 0.f);

    drive.BeginTouch(1, {500, 500});
    Frame();
    // The offsets in x are 10, 30 and 60 pixels with 20 in y. Against the tiny clamped maxima even
    // the smallest fills the range, and a division by zero would surface as NaN.
    for (float x : {510.f, 530.f, 560.f}) {
        drive.MoveTouch(1, {x, 520});
        Frame(2);
        EXPECT_FALSE(std::isnan(manager->XAxisNormalizedDelta()) || std::isnan(manager->YAxisNormalizedDelta()));
        EXPECT_NEAR(manager->NormalizedDeltaMagnitude(), 1.f, 1e-4f) << "any offset is a full push";
    }
    // Counted after many frames, so a warning repeated per frame would fail here.
    EXPECT_EQ(log.CountContaining("xAxisMaxDelta must be above 0"), 1u);
    EXPECT_EQ(log.CountContaining("yAxisMaxDelta must be above 0"), 1u);
}

TEST_F(InputManagerTest, InteractionActionRaisesItsThreeEvents) {
    auto* actions = rt().CreateAsset<InputActionAsset>("Controls");
    actions->AddMap("Player")
        .AddAction("Tap", InputActionType::Button, InputValueType::Button)
        .AddBinding(InputBinding::ForKey(Key::Space));
    auto* strategy = rt().CreateAsset<Quenlo::Inputs::InteractionStrategy>("Interaction");
    strategy->inputActionAsset.Reset(actions);
    strategy->actionMap = "Player";
    strategy->action = "Tap";
    auto* table = rt().CreateAsset<Quenlo::Inputs::InputsByPlatformTable>("Table");
    // The strategy is chosen by platform, so this row is what connects the component to it in the
    // test runtime.
    table->inputStrategies.push_back({Ref<Quenlo::Inputs::InputStrategy>(strategy), {Platform::LinuxPlayer}});

    auto& o = rt().CreateObject("Tap Input");
    o.SetActive(false);
    auto* interaction = o.AddComponent<Quenlo::Inputs::InputInteraction>();
    interaction->inputsByPlatform.Reset(table);
    o.SetActive(true);
    std::vector<std::string> seen;
    interaction->OnStartInteraction.Add(&o, [&seen] { seen.push_back("start"); });
    interaction->OnInteracting.Add(&o, [&seen] { seen.push_back("interacting"); });
    interaction->OnStopInteracting.Add(&o, [&seen] { seen.push_back("stop"); });

    drive.PressKey(Key::Space);
    Frame();
    drive.ReleaseKey(Key::Space);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "interacting", "stop"}));
    // The handlers hold a reference to the local list, so the object that raises the events goes
    // before the list does.
    rt().Destroy(&o);
    Frame();
}

TEST_F(InputManagerTest, CombinedStrategyRunsEachListedOneAndSkipsALoopOntoItself) {
    auto* actions = rt().CreateAsset<InputActionAsset>("Keys");
    actions->AddMap("Player")
        .AddAction("Move", InputActionType::Value, InputValueType::Vector2)
        .AddBinding(InputBinding::Wasd());
    auto* keys = rt().CreateAsset<Quenlo::Inputs::KeyboardMovementInputStrategy>("Keyboard");
    keys->inputActionAsset.Reset(actions);
    keys->actionMapName = "Player";
    keys->movementActionName = "Move";
    auto* combined = rt().CreateAsset<Quenlo::Inputs::CombinedMovementInputStrategy>("Desktop");
    // The combined strategy lists itself first. Following that entry would recurse without end,
    // and stopping at it would leave the keyboard, listed second, unheard.
    combined->strategies = {Ref<Quenlo::Inputs::InputStrategy>(combined), Ref<Quenlo::Inputs::InputStrategy>(keys)};
    auto* table = rt().CreateAsset<Quenlo::Inputs::InputsByPlatformTable>("Table");
    table->inputStrategies.push_back({Ref<Quenlo::Inputs::InputStrategy>(combined), {Platform::LinuxPlayer}});

    auto& o = rt().CreateObject("Player Input");
    o.SetActive(false);
    auto* record = o.AddComponent<Quenlo::Inputs::InputMovement>();
    record->inputsByPlatform.Reset(table);
    o.SetActive(true);
    EXPECT_EQ(log.CountContaining("Desktop lists itself among its strategies"), 1u);

    drive.PressKey(Key::D);
    Frame();
    EXPECT_FLOAT_EQ(record->ScreenNormalMagnitude(), 1.f) << "the action asset of a listed strategy is enabled";
    drive.ReleaseKey(Key::D);
    Frame();
    o.SetActive(false);  // unsubscribes: keys no longer reach the record
    drive.PressKey(Key::D);
    Frame();
    EXPECT_FLOAT_EQ(record->ScreenNormalMagnitude(), 0.f);
}

}  // namespace
