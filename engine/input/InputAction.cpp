/*
 * Builds input bindings, switches actions on and off, and finds maps and actions by name. Enabling
 * runs from asset to map to action, where the action clears its run state, enters Waiting and
 * registers with the current Input; disabling undoes this in the same chain. The per-frame
 * evaluation isn't done here: the action holds the phase, value and flags, and Input reaches them
 * as a friend. Assets own maps and maps own actions through unique_ptr, so either list may hold
 * null entries, which the loops skip.
 */
#include "engine/input/InputAction.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_TYPE(engine::InputActionAsset, "InputActionAsset", engine::DataAsset)

namespace engine {

// ---- bindings ----

InputBinding InputBinding::ForKey(Key key) {
    InputBinding b;
    b.kind = InputBindingKind::Key;
    b.key = key;
    return b;
}

InputBinding InputBinding::Composite(Key up, Key down, Key left, Key right) {
    InputBinding b;
    b.kind = InputBindingKind::Composite2D;
    b.up = up;
    b.down = down;
    b.left = left;
    b.right = right;
    return b;
}

InputBinding InputBinding::ForMouseButton(int button) {
    InputBinding b;
    b.kind = InputBindingKind::MouseButton;
    b.mouseButton = button;
    return b;
}

InputBinding InputBinding::Of(InputBindingKind kind) {
    InputBinding b;
    b.kind = kind;
    return b;
}

void InputBinding::Describe(Schema<InputBinding>& s) {
    s.Field("kind", &InputBinding::kind)
        .Field("key", &InputBinding::key)
        .Field("up", &InputBinding::up)
        .Field("down", &InputBinding::down)
        .Field("left", &InputBinding::left)
        .Field("right", &InputBinding::right)
        .Field("mouseButton", &InputBinding::mouseButton);
}

// ---- actions ----

InputAction::InputAction(std::string name, InputActionType actionType, InputValueType valueType)
    : Object(std::move(name)), type(actionType), expectedValue(valueType) {}

// Returns the action itself so that calls can be chained.
InputAction& InputAction::AddBinding(InputBinding binding) {
    bindings.push_back(binding);
    return *this;
}

void InputAction::Describe(Schema<InputAction>& s) {
    s.Field("type", &InputAction::type)
        .Field("expectedValue", &InputAction::expectedValue)
        .Field("bindings", &InputAction::bindings);
}

void InputAction::Enable() {
    // A second call returns here, so a running action keeps its phase and value and is not
    // registered twice.
    if (Enabled()) return;
    // Tested before any state changes, so a failed call leaves the action disabled and it can be
    // enabled later.
    if (!Runtime::CurrentOrNull()) {
        Log::Error("Input action '{}' cannot be enabled without a runtime", Name());
        return;
    }
    // These checks only warn: the action is still enabled with its other bindings. The logged
    // binding number counts from zero.
    for (size_t i = 0; i < bindings.size(); ++i) {
        const auto& b = bindings[i];
        if (b.kind == InputBindingKind::Key && b.key == Key::None)
            Log::Warning("Input action '{}': binding {} names no key", Name(), i);
        if (b.kind == InputBindingKind::MouseButton && (b.mouseButton < 0 || b.mouseButton >= Input::kMouseButtonCount))
            Log::Warning("Input action '{}': binding {} names mouse button {}, which does not exist", Name(), i,
                         b.mouseButton);
    }
    // The reset and the Waiting phase come before registration, so Input receives an action with
    // no value or press left from an earlier run.
    ResetState();
    phase_ = InputActionPhase::Waiting;
    Input::Current().Register(*this);
}

void InputAction::Disable() {
    if (!Enabled()) return;
    // Must be read before the phase is overwritten below, since it decides whether canceled is
    // raised.
    const bool active = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    ResetState();
    phase_ = InputActionPhase::Disabled;
    // Find can yield null, for which there is nothing to unregister from; the action still ends up
    // disabled.
    if (auto* in = Input::Find()) in->Unregister(*this);
    // Raised last, when the action is already zeroed, disabled and unregistered. The handler
    // therefore reads a zero value, and may call Enable again without this method undoing it
    // afterwards.
    if (active) Raise(canceled, InputActionPhase::Canceled);
}

// Same steps as Disable, but canceled is not raised even when the action was started or performed.
void InputAction::DisableQuietly() {
    if (!Enabled()) return;
    ResetState();
    phase_ = InputActionPhase::Disabled;
    if (auto* in = Input::Find()) in->Unregister(*this);
}

// Leaves phase_ alone; Enable, Disable and DisableQuietly each set it right after this call.
void InputAction::ResetState() {
    value_ = previous_ = Vec2{0.f};
    freshMotion_ = pressed_ = pressedThisFrame_ = releasedThisFrame_ = evaluated_ = false;
    bindingMemory_.clear();
}

// The phase is a parameter because it can differ from phase_: Disable reports Canceled while
// phase_ is already Disabled. The context lives on this stack frame, so a handler must copy what
// it wants to keep.
void InputAction::Raise(Event<const InputCallbackContext&>& event, InputActionPhase phase) {
    InputCallbackContext ctx{this, phase, value_, expectedValue};
    event.Invoke(ctx);
}

// ---- maps ----

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, InputValueType expectedValue) {
    // The list holds pointers, so the returned reference stays valid when the vector grows; it
    // ends when the action is removed from the map.
    actions.push_back(std::make_unique<InputAction>(std::move(name), type, expectedValue));
    return *actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (auto& a : actions)
        if (a && a->Name() == name) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : actions)
        if (a) a->Enable();
}

void InputActionMap::Disable() {
    // By index: a canceled handler may change the list.
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i]) actions[i]->Disable();
}

// One enabled action is enough, so true doesn't mean that the whole map is on. An empty map
// reports false.
bool InputActionMap::Enabled() const {
    for (auto& a : actions)
        if (a && a->Enabled()) return true;
    return false;
}

void InputActionMap::Describe(Schema<InputActionMap>& s) { s.Field("actions", &InputActionMap::actions); }

// ---- asset ----

InputActionMap& InputActionAsset::AddMap(std::string name) {
    maps.push_back(std::make_unique<InputActionMap>(std::move(name)));
    return *maps.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
    for (auto& m : maps)
        if (m && m->Name() == name) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const {
    // Splits at the first slash: "Player/Move/Fast" looks for the action "Move/Fast" in the map
    // "Player". An unknown map gives nullptr without trying the other maps.
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        auto* map = FindActionMap(nameOrPath.substr(0, slash));
        return map ? map->FindAction(nameOrPath.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps)
        if (m)
            if (auto* a = m->FindAction(nameOrPath)) return a;
    return nullptr;
}

void InputActionAsset::Enable() {
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i]) maps[i]->Enable();
}

// Canceled handlers can run between two steps, so the index and the size are checked afresh for
// each map instead of holding iterators into the list.
void InputActionAsset::Disable() {
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i]) maps[i]->Disable();
}

bool InputActionAsset::Enabled() const {
    for (auto& m : maps)
        if (m && m->Enabled()) return true;
    return false;
}

void InputActionAsset::OnLoaded() {
    // Lookups take the first of equal names; say so rather than let the second one go silently unused.
    for (size_t i = 0; i < maps.size(); ++i) {
        if (!maps[i]) continue;
        // Compares only with earlier maps and stops at the first match, so three maps of one name
        // give two warnings, one for each later map.
        for (size_t j = 0; j < i; ++j)
            if (maps[j] && maps[j]->Name() == maps[i]->Name()) {
                Log::Warning("Input action asset '{}': two maps are named '{}'; the first is used", Name(),
                             maps[i]->Name());
                break;
            }
        auto& actions = maps[i]->actions;
        // Names are compared within one map only; the same action name in two maps is allowed and
        // can be told apart by its "Map/Action" path.
        for (size_t a = 0; a < actions.size(); ++a) {
            if (!actions[a]) continue;
            for (size_t b = 0; b < a; ++b)
                if (actions[b] && actions[b]->Name() == actions[a]->Name()) {
                    Log::Warning("Input action map '{}': two actions are named '{}'; the first is used",
                                 maps[i]->Name(), actions[a]->Name());
                    break;
                }
        }
    }
}

void InputActionAsset::OnUnloaded() {
    for (auto& m : maps)
        if (m)
            for (auto& a : m->actions)
                if (a) a->DisableQuietly();
}

void InputActionAsset::Describe(Schema<InputActionAsset>& s) { s.Field("maps", &InputActionAsset::maps); }

}  // namespace engine
