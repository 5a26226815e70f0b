// Input actions as authored content: an InputActionAsset holds named maps of named actions, each action
// reads its bindings once per frame and raises started / performed / canceled with its value.
//
// Semantics, evaluated once per frame after the UI's pointer routing (see Input.h):
// - Value: started then performed when the value leaves zero, performed on each change (and every frame a
//   bound delta moves), canceled with a zero value when it returns to zero.
// - Button: started then performed when the actuation reaches kPressPoint, canceled when it falls below.
// - PassThrough: performed on every change (and every frame a bound delta moves), zero included.
// Disabling an action that is started or performed cancels it. Every action's value is updated before any
// callback of the frame runs, so a callback may read any other action; ReadValue at any later time of the
// frame (Update, a fixed step, a contact callback) returns the value of the last evaluation. A disabled
// action reads zero. With several bindings the one with the largest magnitude wins.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Types.h"
#include "engine/input/InputTypes.h"

namespace engine {

enum class InputActionType : uint8_t { Button, Value, PassThrough };
inline EnumNames<InputActionType> DescribeEnum(InputActionType) {
    return {{InputActionType::Button, "Button"},
            {InputActionType::Value, "Value"},
            {InputActionType::PassThrough, "PassThrough"}};
}

// The value an action delivers: a 2D vector, or one float (an axis or a button's actuation).
enum class InputValueType : uint8_t { Vector2, Axis, Button };
inline EnumNames<InputValueType> DescribeEnum(InputValueType) {
    return {{InputValueType::Vector2, "Vector2"}, {InputValueType::Axis, "Axis"}, {InputValueType::Button, "Button"}};
}

enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

// What a binding reads. Pointer bindings follow the primary finger while one is down, else the mouse;
// the primary finger is the first one down, and stays primary until it lifts.
enum class InputBindingKind : uint8_t {
    Key,                   // 1 while `key` is held
    Composite2D,           // (right - left, up - down) from four keys, normalised
    MouseButton,           // 1 while `mouseButton` is held
    PointerPosition,       // screen pixels; keeps its last value while no pointer is free
    PointerDelta,          // pixels moved this frame
    PrimaryTouchPosition,  // the primary finger's position; keeps its last value after it lifts
    PrimaryTouchPress,     // 1 while the primary finger is down
    PrimaryTouchDelta,     // the primary finger's movement this frame
};
inline EnumNames<InputBindingKind> DescribeEnum(InputBindingKind) {
    return {{InputBindingKind::Key, "Key"},
            {InputBindingKind::Composite2D, "Composite2D"},
            {InputBindingKind::MouseButton, "MouseButton"},
            {InputBindingKind::PointerPosition, "PointerPosition"},
            {InputBindingKind::PointerDelta, "PointerDelta"},
            {InputBindingKind::PrimaryTouchPosition, "PrimaryTouchPosition"},
            {InputBindingKind::PrimaryTouchPress, "PrimaryTouchPress"},
            {InputBindingKind::PrimaryTouchDelta, "PrimaryTouchDelta"}};
}

struct InputBinding {
    InputBindingKind kind = InputBindingKind::Key;
    Key key = Key::None;
    // Composite2D; the defaults make a WASD composite.
    Key up = Key::W;
    Key down = Key::S;
    Key left = Key::A;
    Key right = Key::D;
    int mouseButton = 0;

    static InputBinding ForKey(Key key);
    static InputBinding Composite(Key up, Key down, Key left, Key right);
    static InputBinding Wasd() { return Composite(Key::W, Key::S, Key::A, Key::D); }
    static InputBinding Arrows() { return Composite(Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow); }
    static InputBinding ForMouseButton(int button);
    static InputBinding Of(InputBindingKind kind);

    static void Describe(Schema<InputBinding>& s);
};

class InputAction;

// What a started / performed / canceled handler receives; valid for the length of the call.
struct InputCallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    Vec2 value{0.f};
    InputValueType valueType = InputValueType::Vector2;

    InputAction& Action() const { return *action; }
    InputActionPhase Phase() const { return phase; }
    template <class T>
    T ReadValue() const;
};

// One action of a map. An object, so code can keep it as Ref<InputAction>; the asset owns it.
class InputAction : public Object {
public:
    using CallbackContext = InputCallbackContext;
    static constexpr float kPressPoint = 0.5f;

    // Authored.
    InputActionType type = InputActionType::Button;
    InputValueType expectedValue = InputValueType::Button;
    std::vector<InputBinding> bindings;

    Event<const InputCallbackContext&> started;
    Event<const InputCallbackContext&> performed;
    Event<const InputCallbackContext&> canceled;

    InputAction() = default;
    InputAction(std::string name, InputActionType type, InputValueType expectedValue);

    InputAction& AddBinding(InputBinding binding);

    void Enable();
    // Cancels the action first when it is started or performed.
    void Disable();
    bool Enabled() const { return phase_ != InputActionPhase::Disabled; }
    InputActionPhase Phase() const { return phase_; }

    // Vec2, or float (a 2D value's length; otherwise the axis value or actuation).
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, Vec2>)
            return value_;
        else if constexpr (std::is_same_v<T, float>)
            return Scalar(value_, expectedValue);
        else
            static_assert(sizeof(T) == 0, "ReadValue reads Vec2 or float");
    }
    // The actuation reached kPressPoint during the last evaluation; IsPressed while it stays there.
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }
    bool IsPressed() const { return pressed_; }

    static float Scalar(Vec2 value, InputValueType type) {
        return type == InputValueType::Vector2 ? glm::length(value) : value.x;
    }

    static void Describe(Schema<InputAction>& s);

private:
    friend class Input;
    friend class InputActionAsset;
    // Leaves the action disabled without callbacks (the asset is going away).
    void DisableQuietly();
    void Raise(Event<const InputCallbackContext&>& event, InputActionPhase phase);
    void ResetState();

    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vec2 value_{0.f};
    Vec2 previous_{0.f};
    bool freshMotion_ = false;
    bool pressed_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool evaluated_ = false;
    std::vector<Vec2> bindingMemory_;
};

template <class T>
T InputCallbackContext::ReadValue() const {
    if constexpr (std::is_same_v<T, Vec2>)
        return value;
    else if constexpr (std::is_same_v<T, float>)
        return InputAction::Scalar(value, valueType);
    else
        static_assert(sizeof(T) == 0, "ReadValue reads Vec2 or float");
}

class InputActionMap : public Object {
public:
    // Authored.
    std::vector<std::unique_ptr<InputAction>> actions;

    InputActionMap() = default;
    explicit InputActionMap(std::string name) : Object(std::move(name)) {}

    InputAction& AddAction(std::string name, InputActionType type, InputValueType expectedValue);
    // The first action with exactly this name, or nullptr.
    InputAction* FindAction(std::string_view name) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool Enabled() const;

    static void Describe(Schema<InputActionMap>& s);
};

class InputActionAsset : public DataAsset {
public:
    // Authored.
    std::vector<std::unique_ptr<InputActionMap>> maps;

    InputActionMap& AddMap(std::string name);
    InputActionMap* FindActionMap(std::string_view name) const;
    // "Map/Action", or an action name looked up in every map in order.
    InputAction* FindAction(std::string_view nameOrPath) const;

    void Enable();
    void Disable();
    bool Enabled() const;

    void OnLoaded() override;
    // Disables every action without callbacks: subscribers may already be gone at teardown.
    void OnUnloaded() override;

    static void Describe(Schema<InputActionAsset>& s);
};

namespace detail {
template <class T>
concept InputPart = std::is_same_v<T, InputActionMap> || std::is_same_v<T, InputAction>;
}

// Maps and actions are authored inline in their owner, as JSON objects with a "name" and their fields.
template <class T>
struct FieldCodec<std::unique_ptr<T>, std::enable_if_t<detail::InputPart<T>>> : detail::OwnedObjectCodec<T> {};

}  // namespace engine
