// Input actions: bindings, started / performed / canceled, lookups, enabling, authoring and consumption.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/core/Types.h"

using namespace engine;
using engine::testing::InputTest;
using engine::testing::StripRouter;

namespace {

// Feeds simulated keys, mouse and touches to input actions and checks their values, phases,
// callbacks and press flags. A test adds actions with bindings to a map, enables them, changes the
// devices through drive and calls Frame, after which the actions reflect the new state. A recorder
// or a handler collects the callbacks, and the test compares them in order. Further tests load
// action assets from JSON, let the UI consume pointers, and remove actions while callbacks are
// running. The constant is 1 / sqrt(2), one component of a unit diagonal.
constexpr float kDiagonal = 0.70710678f;

// Records every callback of an action as "<phase> (x, y)".
struct Recorder {
    std::vector<std::string> calls;
    std::vector<engine::Subscription> subs;
    // The handlers capture this, so the recorder must not be moved or copied once attached. The
    // subscriptions are kept beside the calls and last as long as the recorder does.
    void Attach(InputAction& a) {
        subs.push_back(a.started.Add([this](const InputCallbackContext& c) { Record("started", c); }));
        subs.push_back(a.performed.Add([this](const InputCallbackContext& c) { Record("performed", c); }));
        subs.push_back(a.canceled.Add([this](const InputCallbackContext& c) { Record("canceled", c); }));
    }
    void Record(const char* what, const InputCallbackContext& c) {
        // Buttons are read as a vector as well and show their value in x, so a press is recorded
        // as (1.000, 0.000).
        auto v = c.ReadValue<Vec2>();
        char buf[96];
        // Three decimals give stable text: a diagonal component of 0.70710678 becomes 0.707.
        std::snprintf(buf, sizeof buf, "%s (%.3f, %.3f)", what, v.x, v.y);
        calls.emplace_back(buf);
    }
    // Empties the list as it returns it, so a check covers only the callbacks since the previous
    // Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class ActionTest : public InputTest {
protected:
    // Declared before player, whose initialiser uses it; members are initialised in this order.
    InputActionAsset& asset = *rt().CreateAsset<InputActionAsset>("Controls");
    InputActionMap& player = asset.AddMap("Player");
};

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST_F(ActionTest, CompositesGiveNormalisedVectors) {
    auto& move = player.AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    // Both composites drive the same action, so either set of keys gives the same kind of vector.
    move.AddBinding(InputBinding::Wasd()).AddBinding(InputBinding::Arrows());
    asset.Enable();
    struct Case {
        std::vector<Key> held;
        Vec2 expected;
    };
    // Opposite keys cancel before the length is normalised. W, A and S together give (-1, 0),
    // because W and S add up to zero, while W and D give (1, 1) scaled to length 1.
    const std::vector<Case> cases = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::D}, {1, 0}},
        {{Key::W, Key::D}, {kDiagonal, kDiagonal}},
        {{Key::S, Key::A}, {-kDiagonal, -kDiagonal}},
        {{Key::W, Key::S}, {0, 0}},
        {{Key::W, Key::A, Key::S}, {-1, 0}},
        {{Key::UpArrow, Key::LeftArrow}, {-kDiagonal, kDiagonal}},
        {{Key::RightArrow}, {1, 0}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        for (Key k : cases[i].held) drive.PressKey(k);
        Frame();
        ExpectNear(move.ReadValue<Vec2>(), cases[i].expected);
        // Reading a vector action as a float gives its length: 1 for a diagonal, 0 when opposite
        // keys cancel.
        EXPECT_NEAR(move.ReadValue<float>(), glm::length(cases[i].expected), 1e-5f);
        // Without the release and the frame after it, the keys of one case would still be held in
        // the next.
        drive.ReleaseAll();
        Frame();
    }
}

TEST_F(ActionTest, ValueActionStartsPerformsAndCancelsInOrder) {
    auto& move = player.AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    move.AddBinding(InputBinding::Wasd());
    Recorder rec;
    rec.Attach(move);
    move.Enable();
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);

    drive.PressKey(Key::W);
    Frame();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"started (0.000, 1.000)", "performed (0.000, 1.000)"}));
    EXPECT_EQ(move.Phase(), InputActionPhase::Performed);
    Frame(3);
    EXPECT_TRUE(rec.Take().empty()) << "no change, no callback";
    // The value changes while the action is already running, so this gives only "performed" and no
    // second "started".
    drive.PressKey(Key::D);
    Frame();
    // D is still held, so the value moves to (1, 0) and the action performs again. It cancels only
    // when the last key goes and the value is zero.
    drive.ReleaseKey(Key::W);
    Frame();
    drive.ReleaseKey(Key::D);
    Frame();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"performed (0.707, 0.707)", "performed (1.000, 0.000)",
                                                    "canceled (0.000, 0.000)"}));
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, 0));
}

TEST_F(ActionTest, ButtonActionCallbacksAndPressFlags) {
    auto& jump = player.AddAction("Jump", InputActionType::Button, InputValueType::Button);
    jump.AddBinding(InputBinding::ForKey(Key::Space)).AddBinding(InputBinding::ForMouseButton(0));
    Recorder rec;
    rec.Attach(jump);
    jump.Enable();

    drive.PressKey(Key::Space);
    Frame();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"started (1.000, 0.000)", "performed (1.000, 0.000)"}));
    EXPECT_TRUE(jump.WasPressedThisFrame());
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 1.f);
    drive.PressMouseButton(0);  // a second binding while the first holds: no new press
    Frame();
    EXPECT_FALSE(jump.WasPressedThisFrame());
    // The mouse button still holds the action, so letting go of the first binding brings neither a
    // callback nor a release.
    drive.ReleaseKey(Key::Space);
    Frame();
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_TRUE(jump.IsPressed());
    drive.ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"canceled (0.000, 0.000)"}));
    EXPECT_TRUE(jump.WasReleasedThisFrame());
    EXPECT_FALSE(jump.IsPressed());
    // The release flag lasts a single frame, so one frame without input clears it.
    Frame();
    EXPECT_FALSE(jump.WasReleasedThisFrame());
}

TEST_F(ActionTest, PassThroughPerformsOnEveryChange) {
    auto& point = player.AddAction("Point", InputActionType::PassThrough, InputValueType::Vector2);
    point.AddBinding(InputBinding::Of(InputBindingKind::PointerPosition));
    Recorder rec;
    rec.Attach(point);
    point.Enable();
    drive.MoveMouse({10, 20});
    Frame();
    // The pointer has not moved, so this frame must add no callback.
    Frame();
    // For a value action a return to zero would cancel. Here it is one more change and arrives as
    // "performed" with (0, 0).
    drive.MoveMouse({0, 0});
    Frame();
    drive.MoveMouse({3, 4});
    Frame();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"performed (10.000, 20.000)", "performed (0.000, 0.000)",
                                                    "performed (3.000, 4.000)"}));
}

TEST_F(ActionTest, DragDrivesContactPositionAndDeltaActions) {
    auto& contact = player.AddAction("Contact", InputActionType::Button, InputValueType::Button);
    contact.AddBinding(InputBinding::Of(InputBindingKind::PrimaryTouchPress));
    auto& position = player.AddAction("Position", InputActionType::Value, InputValueType::Vector2);
    position.AddBinding(InputBinding::Of(InputBindingKind::PrimaryTouchPosition));
    auto& delta = player.AddAction("Delta", InputActionType::Value, InputValueType::Vector2);
    delta.AddBinding(InputBinding::Of(InputBindingKind::PrimaryTouchDelta));
    player.Enable();

    // The contact is evaluated before the position, yet its callback reads this frame's position.
    std::vector<std::string> seen;
    // Truncating to int is harmless here, as the test uses whole coordinates only.
    Keep(contact.started.Add([&](const InputCallbackContext&) {
        auto p = position.ReadValue<Vec2>();
        seen.push_back("start at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }));
    Keep(contact.canceled.Add([&](const InputCallbackContext&) {
        auto p = position.ReadValue<Vec2>();
        seen.push_back("end at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }));
    Keep(delta.performed.Add([&](const InputCallbackContext& c) {
        auto d = c.ReadValue<Vec2>();
        seen.push_back("move " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    }));

    // A new touch has no movement yet, so the delta action stays quiet and the first entry is the
    // contact's start.
    drive.BeginTouch(0, {100, 100});
    Frame();
    // A steady drag moves by the same delta each frame: performed every frame all the same.
    for (int i = 1; i <= 3; ++i) {
        // The finger goes to 110, 120 and 130, so the delta is 10 in all three frames.
        drive.MoveTouch(0, {100.f + 10.f * i, 100.f});
        Frame();
    }
    Frame();  // the finger rests
    drive.EndTouch(0);
    Frame(2);
    // The resting frame adds no move, and the end still reads the last position, 130.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"start at 100,100", "move 10,0", "move 10,0", "move 10,0", "end at 130,100"}));
    EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(130, 100)) << "the position stays after the finger lifts";

    // A canceled finger ends the contact as well.
    seen.clear();
    // A new finger with another id: once the first has lifted, it becomes the primary touch.
    drive.BeginTouch(1, {5, 5});
    Frame();
    drive.CancelTouch(1);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"start at 5,5", "end at 5,5"}));
    EXPECT_EQ(contact.Phase(), InputActionPhase::Waiting);
}

TEST_F(ActionTest, ValuesStayReadableOutsideCallbacks) {
    struct FixedReader : Behaviour {
        InputAction* action = nullptr;
        std::vector<Vec2> reads;
        void FixedUpdate() override { reads.push_back(action->ReadValue<Vec2>()); }
    };
    auto& position = player.AddAction("Position", InputActionType::Value, InputValueType::Vector2);
    position.AddBinding(InputBinding::Of(InputBindingKind::PointerPosition));
    position.Enable();
    rt().CreateScene("S");
    auto* reader = rt().CreateObject("r").AddComponent<FixedReader>();
    reader->action = &position;
    Frame();  // started
    // Drops reads from the frame in which the action started, so the two expected below come from
    // one step.
    reader->reads.clear();
    drive.MoveMouse({7, 8});
    // With a fixed step of 0.02 this frame holds two of them. Both must read (7, 8), so the input
    // is evaluated before the frame's fixed steps.
    rt().Step(0.04);  // two fixed steps in this frame
    EXPECT_EQ(reader->reads, (std::vector<Vec2>{{7, 8}, {7, 8}}));
}

TEST_F(ActionTest, PrimaryFingerStaysPrimaryUntilItLifts) {
    auto& position = player.AddAction("Position", InputActionType::Value, InputValueType::Vector2);
    position.AddBinding(InputBinding::Of(InputBindingKind::PointerPosition));
    position.Enable();
    // The mouse is placed first and never moved again, so a later reading of (500, 500) can only
    // mean that the binding went back to it.
    drive.MoveMouse({500, 500});
    drive.BeginTouch(4, {10, 10});
    Frame();
    EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(10, 10));
    drive.BeginTouch(5, {90, 90});
    Frame();
    EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(10, 10));
    drive.EndTouch(4);
    // Moves the remaining finger so that a wrong promotion would show up as (95, 95).
    drive.MoveTouch(5, {95, 95});
    Frame(2);
    EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(10, 10)) << "the other finger is not promoted, the mouse waits";
    drive.EndTouch(5);
    Frame(2);
    EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(500, 500)) << "no finger down: the mouse";
}

TEST_F(ActionTest, ActionsAreFoundByName) {
    auto& move = player.AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    auto& ui = asset.AddMap("UI");
    auto& uiMove = ui.AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    auto& click = ui.AddAction("Click", InputActionType::Button, InputValueType::Button);
    // Clears whatever the setup logged, so the empty log at the end speaks for the lookups alone.
    log.Clear();
    EXPECT_EQ(asset.FindActionMap("Player"), &player);
    EXPECT_EQ(asset.FindActionMap("UI"), &ui);
    // Both maps have a "Move"; without a map name the first map that has one wins.
    EXPECT_EQ(asset.FindAction("Move"), &move);
    EXPECT_EQ(asset.FindAction("Player/Move"), &move);
    EXPECT_EQ(asset.FindAction("UI/Move"), &uiMove);
    EXPECT_EQ(asset.FindAction("Click"), &click);
    EXPECT_EQ(ui.FindAction("Click"), &click);
    // Names are case-sensitive.
    EXPECT_EQ(asset.FindActionMap("player"), nullptr);
    // With a map name given, the search stays in that map, although "Click" exists in the other
    // one.
    EXPECT_EQ(asset.FindAction("Player/Click"), nullptr);
    EXPECT_EQ(asset.FindAction("Nope/Move"), nullptr);
    EXPECT_EQ(asset.FindAction("Jump"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "a name that is not found is no error";
}

TEST_F(ActionTest, EnablingAndDisablingPerMapAndAction) {
    auto& move = player.AddAction("Move", InputActionType::Value, InputValueType::Vector2);
    move.AddBinding(InputBinding::Wasd());
    auto& jump = player.AddAction("Jump", InputActionType::Button, InputValueType::Button);
    jump.AddBinding(InputBinding::ForKey(Key::Space));
    Recorder moves, jumps;
    moves.Attach(move);
    jumps.Attach(jump);

    // Pressed and held before anything is enabled. The action must ignore it for now and pick it
    // up later without a fresh press.
    drive.PressKey(Key::W);
    Frame();
    EXPECT_FALSE(asset.Enabled());
    EXPECT_TRUE(moves.Take().empty());
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, 0));

    asset.Enable();
    EXPECT_TRUE(player.Enabled());
    Frame();
    EXPECT_EQ(moves.Take(), (std::vector<std::string>{"started (0.000, 1.000)", "performed (0.000, 1.000)"}))
        << "a key already held when the action is enabled starts it";

    // Disabling a started action cancels it at once; the rest of the map goes on.
    move.Disable();
    // No frame has passed since Disable, so the cancel callback was made inside that call.
    EXPECT_EQ(moves.Take(), (std::vector<std::string>{"canceled (0.000, 0.000)"}));
    EXPECT_EQ(move.Phase(), InputActionPhase::Disabled);
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, 0));
    EXPECT_TRUE(player.Enabled());
    drive.PressKey(Key::Space);
    // Would change the move value to a diagonal if that action were still enabled. Only the jump's
    // "started" and "performed" may arrive.
    drive.PressKey(Key::D);
    Frame();
    EXPECT_TRUE(moves.Take().empty());
    EXPECT_EQ(jumps.Take().size(), 2u);

    player.Disable();
    EXPECT_EQ(jumps.Take(), (std::vector<std::string>{"canceled (0.000, 0.000)"}));
    // The asset's only map is now off, so the asset counts as disabled too.
    EXPECT_FALSE(asset.Enabled());
    drive.ReleaseAll();
    Frame(2);
    // The cancel was already sent when the map was disabled, so the real key release must not send
    // a second one.
    EXPECT_TRUE(jumps.Take().empty());
}

TEST_F(ActionTest, ConsumedPointerDoesNotReachBindingsOrTheWorld) {
    // Takes presses that begin on its strip. In this test (50, 50) and (20, 20) lie on it, while
    // (300, 60) and (200, 20) do not.
    StripRouter router(rt());
    auto& contact = player.AddAction("Contact", InputActionType::Button, InputValueType::Button);
    contact.AddBinding(InputBinding::Of(InputBindingKind::PrimaryTouchPress));
    auto& position = player.AddAction("Position", InputActionType::Value, InputValueType::Vector2);
    position.AddBinding(InputBinding::Of(InputBindingKind::PrimaryTouchPosition));
    auto& click = player.AddAction("Click", InputActionType::Button, InputValueType::Button);
    click.AddBinding(InputBinding::ForMouseButton(0));
    Recorder contacts, clicks;
    contacts.Attach(contact);
    clicks.Attach(click);
    player.Enable();

    // A finger pressed on the UI strip: hidden from the world and the bindings until it lifts, even after
    // it leaves the strip.
    drive.BeginTouch(0, {50, 50});
    Frame();
    EXPECT_TRUE(Input::IsPointerConsumed(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    // Two views of the same finger: the touch accessors hide a consumed one, while the pointer
    // list keeps it.
    ASSERT_EQ(Input::Pointers().size(), 1u) << "the UI still sees it";
    drive.MoveTouch(0, {300, 50});
    Frame();
    EXPECT_TRUE(Input::IsPointerConsumed(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    drive.EndTouch(0);
    Frame();
    // The lift belongs to the consumed gesture, so it is hidden from the world too. Only the frame
    // after it clears the consumed state.
    EXPECT_EQ(Input::TouchCount(), 0);
    Frame();
    EXPECT_FALSE(Input::IsPointerConsumed(0));
    EXPECT_TRUE(contacts.Take().empty());
    // The action still has its initial value, so neither the press nor the drag reached the
    // binding.
    EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(0, 0));

    // A finger outside the strip reaches both.
    drive.BeginTouch(1, {300, 60});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(contacts.Take().size(), 2u);
    EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(300, 60));
    Frame();
    // Taken by the UI mid-gesture: the world sees it canceled once, the contact cancels.
    Input::ConsumePointer(1);
    // The touch stays visible for the rest of this frame, now as canceled, so world code can end
    // its gesture; the next frame drops it.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // The finger is still down, yet the contact cancels once and does not start again.
    EXPECT_EQ(contacts.Take(), (std::vector<std::string>{"canceled (0.000, 0.000)"}));
    drive.EndTouch(1);
    Frame(2);

    // The mouse: a press on the strip reaches neither the button accessors nor the binding.
    drive.MoveMouse({20, 20});
    drive.PressMouseButton(0);
    Frame();
    EXPECT_TRUE(Input::IsPointerConsumed(Input::kMousePointerId));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    drive.ReleaseMouseButton(0);
    Frame();
    // The button came up after a consumed press, so the world gets no release without a matching
    // press.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(clicks.Take().empty());
    drive.MoveMouse({200, 20});
    // Consumption is decided anew for this press. It begins off the strip, so both the accessors
    // and the binding see it.
    drive.PressMouseButton(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(clicks.Take().size(), 2u);
}

// Reads an asset from JSON the way the content loader does: through the registered type's fields.
struct JsonContext : ReadContext {
    std::vector<std::string> errors;
    Object* FindById(std::string_view) override { return nullptr; }
    void Error(std::string_view reason) override { errors.push_back(Pointer() + ": " + std::string(reason)); }
};

// Creates the asset through its registered type, reads the fields and only then gives the asset to
// the runtime. Returns null if the type is not registered or cannot be created; bad content does
// not make it null but ends up in ctx.errors.
InputActionAsset* LoadAsset(Runtime& rt, const Json& j, JsonContext& ctx) {
    const TypeInfo* type = TypeRegistry::Find("InputActionAsset");
    if (!type) return nullptr;
    auto made = type->CreateAs<InputActionAsset>();
    if (!made) return nullptr;
    // Taken before ownership moves to the runtime below, because made can no longer be used after
    // that.
    InputActionAsset* asset = made.get();
    detail::ReadFieldObject(type->AllFields(), static_cast<Object*>(asset), j, ctx);
    rt.AddAsset(std::move(made));
    // Comes last, when the fields are filled and the runtime holds the asset.
    asset->OnLoaded();
    return asset;
}

TEST_F(InputTest, ActionAssetsAreAuthoredAsContent) {
    // The first composite names no keys and falls back to W, A, S and D. The second action gives
    // no type and becomes a button.
    const Json j = Json::parse(R"({
        "maps": [{
            "name": "Player",
            "actions": [
                {"name": "Move", "type": "Value", "expectedValue": "Vector2",
                 "bindings": [{"kind": "Composite2D"},
                              {"kind": "Composite2D", "up": "UpArrow", "down": "DownArrow",
                               "left": "LeftArrow", "right": "RightArrow"}]},
                {"name": "Debug", "bindings": [{"kind": "Key", "key": "F1"}]}
            ]
        }]
    })");
    JsonContext ctx;
    auto* asset = LoadAsset(rt(), j, ctx);
    ASSERT_NE(asset, nullptr);
    // The message reads the first error only when the check fails, so an empty list is never
    // accessed.
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    auto* move = asset->FindAction("Player/Move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->type, InputActionType::Value);
    ASSERT_EQ(move->bindings.size(), 2u);
    EXPECT_EQ(move->bindings[0].up, Key::W);
    EXPECT_EQ(move->bindings[1].left, Key::LeftArrow);
    auto* debug = asset->FindAction("Debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->type, InputActionType::Button);

    asset->Enable();
    drive.PressKey(Key::RightArrow);
    drive.PressKey(Key::F1);
    Frame();
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(1, 0));
    EXPECT_TRUE(debug->WasPressedThisFrame());

    // A run-time copy has the same authored values and its own actions.
    auto* copy = rt().CopyAsset(*asset);
    ASSERT_NE(copy, nullptr);
    auto* copiedMove = copy->FindAction("Player/Move");
    ASSERT_NE(copiedMove, nullptr);
    EXPECT_NE(copiedMove, move);
    // The source is enabled by now, but that is run-time state and is not carried over to the
    // copy.
    EXPECT_FALSE(copiedMove->Enabled());
    EXPECT_EQ(copiedMove->bindings[1].right, Key::RightArrow);
    const TypeInfo* type = TypeRegistry::Of(*asset);
    ASSERT_NE(type, nullptr);
    // Comparing the written JSON checks the authored values of all the fields at once, without
    // regard to run-time state.
    EXPECT_EQ(type->WriteFields(*copy), type->WriteFields(*asset));
    EXPECT_EQ(type->WriteFields(*asset)["maps"][0]["actions"][1]["bindings"][0]["key"], "F1");
}

TEST_F(InputTest, MalformedActionContentIsReported) {
    // Mixes several faults: an unknown key name, an action without a name, a repeated name, a
    // mouse button out of range, a key binding without a key, and a number in place of a map.
    const Json j = Json::parse(R"({
        "maps": [{
            "name": "Player",
            "actions": [
                {"name": "Jump", "bindings": [{"kind": "Key", "key": "Spacebar"}]},
                {"type": "Button"},
                {"name": "Jump"},
                {"name": "Fire", "bindings": [{"kind": "MouseButton", "mouseButton": 9}, {"kind": "Key"}]}
            ]
        }, 7]
    })");
    JsonContext ctx;
    auto* asset = LoadAsset(rt(), j, ctx);
    ASSERT_NE(asset, nullptr);
    // Looks for the whole text, pointer included, but not for its position, so the order of the
    // errors does not matter.
    auto has = [&](const std::string& text) {
        for (auto& e : ctx.errors)
            if (e == text) return true;
        return false;
    };
    EXPECT_TRUE(has("/maps/0/actions/0/bindings/0/key: unknown enum value 'Spacebar'"));
    EXPECT_TRUE(has("/maps/0/actions/1: expected a non-empty \"name\""));
    EXPECT_TRUE(has("/maps/1: expected an object"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "two actions are named 'Jump'; the first is used"));

    // What did load still works; the bad entry is skipped.
    asset->Enable();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input action 'Fire': binding 0 names mouse button 9"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input action 'Fire': binding 1 names no key"));
    // Frames must run with the faulty bindings in place.
    Frame(2);
    EXPECT_NE(asset->FindAction("Fire"), nullptr);
}

TEST_F(ActionTest, ActionsAndHandlersCanGoAwayAnyTime) {
    auto& jump = player.AddAction("Jump", InputActionType::Button, InputValueType::Button);
    jump.AddBinding(InputBinding::ForKey(Key::Space));
    auto& other = player.AddAction("Other", InputActionType::Button, InputValueType::Button);
    other.AddBinding(InputBinding::ForKey(Key::Space));
    // The reference turns false when the action is destroyed, so the test can ask about it without
    // touching freed memory.
    Ref<InputAction> otherRef(&other);
    int otherCalls = 0;
    Keep(other.started.Add([&](const InputCallbackContext&) { ++otherCalls; }));
    // A handler that throws away another action of its map while the frame's callbacks are running.
    Keep(jump.started.Add([&](const InputCallbackContext&) { player.actions.pop_back(); }));
    // Jump was added first and Other last, so the handler's pop_back destroys Other while the key
    // bound to both is being handled.
    player.Enable();
    drive.PressKey(Key::Space);
    Frame();
    EXPECT_FALSE(otherRef);
    // Space is bound to Other as well, but its callback must be dropped once the action is gone.
    EXPECT_EQ(otherCalls, 0);
    // The key is still held, so this frame evaluates the map again after the removal.
    Frame();

    // A destroyed asset takes its actions with it; frames go on.
    auto& second = *rt().CreateAsset<InputActionAsset>("Second");
    auto& fire = second.AddMap("M").AddAction("Fire", InputActionType::Button, InputValueType::Button);
    fire.AddBinding(InputBinding::ForKey(Key::F));
    int fires = 0;
    Keep(fire.performed.Add([&](const InputCallbackContext&) { ++fires; }));
    Ref<InputAction> fireRef(&fire);
    second.Enable();
    // From here on fire refers to an action that goes away with its asset; only fireRef and the
    // counter are used below.
    rt().Destroy(&second);
    Frame();
    EXPECT_FALSE(fireRef);
    // Pressing the key the destroyed action was bound to shows that no leftover binding still
    // calls the handler.
    drive.PressKey(Key::F);
    Frame(2);
    EXPECT_EQ(fires, 0);
}

}  // namespace
