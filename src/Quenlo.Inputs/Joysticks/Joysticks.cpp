/*
 * Turns UI pointer events over a joystick's rectangle into a 2D input measured in background
 * radii, so a length of 1 means the rim. A press or drag runs OnDrag, which computes the raw
 * offset, drops an unused axis, passes it through the virtual HandleInput and then places the knob
 * from the result. The release zeroes the input, and Direction reads it with optional snapping.
 * The floating variants differ in when they move or show the background, which must happen before
 * the base press handler measures from it. JoystickInputManager exposes the joystick on its own
 * object through static calls and forwarded events.
 */
#include "src/Quenlo.Inputs/Joysticks/Joysticks.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Inputs/JoystickMath.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"

namespace Quenlo::Inputs {

// The parameter is unnamed because only its type matters: it selects the overload. A new
// enumerator needs its own pair here.
engine::EnumNames<AxisOptions> DescribeEnum(AxisOptions) {
    return {{AxisOptions::Both, "Both"}, {AxisOptions::Horizontal, "Horizontal"}, {AxisOptions::Vertical, "Vertical"}};
}
engine::EnumNames<JoystickType> DescribeEnum(JoystickType) {
    return {{JoystickType::Fixed, "Fixed"}, {JoystickType::Floating, "Floating"}, {JoystickType::Dynamic, "Dynamic"}};
}

using JoystickMath::NormalizedOrZero;

void BaseJoystick::SetHandleRange(float v) { handleRange = std::abs(v); }
void BaseJoystick::SetDeadZone(float v) { deadZone = std::abs(v); }

void BaseJoystick::Begin() {
    // The fields are public, so a negative value can arrive without passing the setters; the sign
    // is removed again here.
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    baseRect.Reset(GetComponent<engine::ui::RectTransform>());
    canvas.Reset(Owner().GetComponentInParent<engine::ui::Canvas>(true));
    if (!canvas.Get()) engine::Log::Error("The Joystick is not placed inside a canvas");
    // Pivot and knob anchors share startingCenter, so an anchored position of zero rests the knob
    // on the point the background is placed by.
    if (auto* bg = background.Get()) bg->SetPivot(startingCenter);
    if (auto* knob = handle.Get()) {
        knob->SetAnchorMin(startingCenter);
        knob->SetAnchorMax(startingCenter);
        knob->SetPivot(startingCenter);
        knob->SetAnchoredPosition(engine::Vec2(0.f));
    }
}

// OnDrag runs first, so listeners of the press event already read the input of this press.
void BaseJoystick::OnPointerDown(engine::ui::PointerEventData& pointer) {
    OnDrag(pointer);
    initialDeadzone = deadZone;
    OnPointerDownEvent.Invoke();
    if (!hasFirstTouch) {
        // The first touch of the joystick's life is seen as press, release, press.
        OnPointerUp(pointer);
        // Set before the recursive call, which would otherwise take this branch again without end.
        // Both calls are virtual, so a floating variant hides its background and places it again
        // in between.
        hasFirstTouch = true;
        OnPointerDown(pointer);
    }
}

void BaseJoystick::OnDrag(engine::ui::PointerEventData& pointer) {
    auto* c = canvas.Get();
    auto* bg = background.Get();
    // Without a background there is no centre or radius; the input keeps its last value.
    if (!bg) return;
    // Only a canvas in ScreenSpaceCamera mode supplies its camera; in other modes, or with no
    // canvas, the reference is empty.
    cam.Reset(c && c->renderMode == engine::ui::RenderMode::ScreenSpaceCamera ? c->worldCamera.Get() : nullptr);
    const engine::Vec2 centre =
        engine::ui::RectTransform::WorldToScreenPoint(cam.Get(), bg->Owner().GetTransform().Position());
    const engine::Vec2 radius = bg->Size() * 0.5f;
    const float scale = c ? c->ScaleFactor() : 1.f;
    // The radius is in canvas units and the pointer in pixels, hence the scale. With a 200 by 200
    // background and a scale of 2 the divisor is 200 pixels, so a finger 100 pixels to the right
    // gives (0.5, 0).
    const engine::Vec2 divisor{PositiveDivisorOnce(radius.x * scale, "joystick radius", Owner(), reportedBadRadius),
                               PositiveDivisorOnce(radius.y * scale, "joystick radius", Owner(), reportedBadRadius)};
    input = (pointer.position - centre) / divisor;
    // The axis is dropped before the length is taken, so sideways motion can't lift the input out
    // of the dead zone: (0.3, 0.9) under Horizontal has magnitude 0.3.
    if (axisOptions == Quenlo::Inputs::AxisOptions::Horizontal) input.y = 0.f;
    if (axisOptions == Quenlo::Inputs::AxisOptions::Vertical) input.x = 0.f;
    HandleInput(glm::length(input), NormalizedOrZero(input), radius);
    // Reads the input after HandleInput has changed it, so the knob rests at the centre inside the
    // dead zone and stops at handleRange radii past the rim.
    if (auto* knob = handle.Get()) knob->SetAnchoredPosition(input * radius * handleRange);
}

// Between the dead zone and the rim the input passes unchanged, without rescaling: with a dead
// zone of 0.2, magnitude 0.2 gives zero and 0.21 stays 0.21.
void BaseJoystick::HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2) {
    if (magnitude <= deadZone) {
        input = engine::Vec2(0.f);
    } else if (magnitude > 1.f) {
        // Past the rim the dead zone stays off until the release restores it.
        input = normalised;
        deadZone = 0.f;
    }
}

// Zeroes the input before raising the event, so listeners read a centred stick. A dead zone
// cleared past the rim is put back here.
void BaseJoystick::OnPointerUp(engine::ui::PointerEventData&) {
    input = engine::Vec2(0.f);
    if (auto* knob = handle.Get()) knob->SetAnchoredPosition(engine::Vec2(0.f));
    deadZone = initialDeadzone;
    OnPointerUpEvent.Invoke();
}

// Reduces one component to -1, 0 or 1. With a single axis in use the sign is enough; with both,
// the angle from straight up decides whether the component counts. For (0.3, 0.9) the angle is
// about 18 degrees, so horizontal gives 0 and vertical 1; for (0.5, 0.5) it is 45 and both give 1.
float BaseJoystick::SnapFloat(float value, bool horizontal) const {
    if (value == 0.f) return 0.f;
    const float sign = value > 0.f ? 1.f : -1.f;
    if (axisOptions != Quenlo::Inputs::AxisOptions::Both) return sign;
    float angle = 0.f;
    // The clamp keeps a dot product rounded slightly past 1 from making acos return NaN.
    if (glm::length(input) > 0.f)
        angle =
            glm::degrees(std::acos(std::clamp(glm::dot(NormalizedOrZero(input), engine::Vec2(0.f, 1.f)), -1.f, 1.f)));
    if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.f : sign;
}

float BaseJoystick::Horizontal() const { return snapX ? SnapFloat(input.x, true) : input.x; }
float BaseJoystick::Vertical() const { return snapY ? SnapFloat(input.y, false) : input.y; }

// Shifts the local point by the base rectangle's pivot and the background's anchor. For a 400 by
// 400 rectangle with pivot 0.5 and anchor 0, local (50, -20) becomes (250, 180). A missing
// rectangle or a failed conversion gives zero, which is the anchor itself.
engine::Vec2 BaseJoystick::ScreenPointToAnchoredPosition(engine::Vec2 screen) const {
    auto* rect = baseRect.Get();
    auto* bg = background.Get();
    engine::Vec2 local{0.f};
    if (!rect || !bg || !rect->ScreenPointToLocalPoint(screen, cam.Get(), local)) return engine::Vec2(0.f);
    const engine::Vec2 size = rect->Size();
    return local - bg->AnchorMax() * size + rect->Pivot() * size;
}

void BaseJoystick::SetBackgroundShown(bool shown) {
    if (auto* bg = background.Get()) bg->Owner().SetActive(shown);
}

// A hidden joystick is still moved, since OnDrag measures from the background whether it is shown
// or not.
void BaseJoystick::PlaceBackgroundAt(engine::Vec2 screen) {
    if (auto* bg = background.Get()) bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(screen));
    if (!hideJoystick) SetBackgroundShown(true);
}

// The background starts hidden; on the floating variants the next press brings it up.
void BaseJoystick::Enable() {
    Owner().SetActive(true);
    SetBackgroundShown(false);
}

// Clears the input directly, so Direction reads zero even if no release event arrives.
void BaseJoystick::Disable() {
    input = engine::Vec2(0.f);
    Owner().SetActive(false);
    SetBackgroundShown(false);
}

void BaseJoystick::Describe(engine::Schema<BaseJoystick>& s) {
    s.Field("handleRange", &BaseJoystick::handleRange)
        .Field("deadZone", &BaseJoystick::deadZone)
        .Field("axisOptions", &BaseJoystick::axisOptions)
        .Field("snapX", &BaseJoystick::snapX)
        .Field("snapY", &BaseJoystick::snapY)
        .Field("hideJoystick", &BaseJoystick::hideJoystick)
        .Field("background", &BaseJoystick::background)
        .Field("handle", &BaseJoystick::handle)
        .Field("startingCenter", &BaseJoystick::startingCenter);
}

void FloatingJoystick::Begin() {
    BaseJoystick::Begin();
    SetBackgroundShown(false);
}

// The background must be moved first: the base handler calls OnDrag, which measures the press from
// the background's position.
void FloatingJoystick::OnPointerDown(engine::ui::PointerEventData& pointer) {
    PlaceBackgroundAt(pointer.position);
    BaseJoystick::OnPointerDown(pointer);
}

void FloatingJoystick::OnPointerUp(engine::ui::PointerEventData& pointer) {
    SetBackgroundShown(false);
    BaseJoystick::OnPointerUp(pointer);
}

namespace {
// Past the threshold the background follows the finger by the overshoot.
void FollowFinger(engine::ui::RectTransform* bg, float magnitude, engine::Vec2 normalised, engine::Vec2 radius,
                  float moveThreshold) {
    // Magnitude and threshold are both in radii. With a threshold of 1, a magnitude of 1.5 to the
    // right and a radius of 100, the background moves 50 units right.
    if (!bg || magnitude <= moveThreshold) return;
    const engine::Vec2 difference = normalised * (magnitude - moveThreshold) * radius;
    bg->SetAnchoredPosition(bg->AnchoredPosition() + difference);
}
}  // namespace

void DynamicJoystick::SetMoveThreshold(float v) { moveThreshold = std::abs(v); }

void DynamicJoystick::Begin() {
    // A negative threshold would let FollowFinger act even at magnitude zero, so its sign is
    // removed.
    moveThreshold = std::abs(moveThreshold);
    BaseJoystick::Begin();
    SetBackgroundShown(false);
}

void DynamicJoystick::OnPointerDown(engine::ui::PointerEventData& pointer) {
    PlaceBackgroundAt(pointer.position);
    BaseJoystick::OnPointerDown(pointer);
}

void DynamicJoystick::OnPointerUp(engine::ui::PointerEventData& pointer) {
    SetBackgroundShown(false);
    BaseJoystick::OnPointerUp(pointer);
}

// The centre for this event is already computed, so the shift counts from the next drag; the
// current input is still limited to the rim by the base call.
void DynamicJoystick::HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius) {
    FollowFinger(background.Get(), magnitude, normalised, radius, moveThreshold);
    BaseJoystick::HandleInput(magnitude, normalised, radius);
}

void DynamicJoystick::Describe(engine::Schema<DynamicJoystick>& s) {
    s.Field("moveThreshold", &DynamicJoystick::moveThreshold);
}

void VariableJoystick::SetMoveThreshold(float v) { moveThreshold = std::abs(v); }

void VariableJoystick::Begin() {
    BaseJoystick::Begin();
    // Must be read before SetMode, which writes fixedPosition back to the background in Fixed
    // mode. The position found at start replaces any value set earlier.
    if (auto* bg = background.Get()) fixedPosition = bg->AnchoredPosition();
    SetMode(joystickType);
}

// Can be called at run time to switch modes. hideJoystick is read only at the moment of the call,
// so changing it later doesn't refresh the background by itself.
void VariableJoystick::SetMode(JoystickType type) {
    joystickType = type;
    if (type == JoystickType::Fixed && !hideJoystick) {
        if (auto* bg = background.Get()) bg->SetAnchoredPosition(fixedPosition);
        SetBackgroundShown(true);
    } else {
        SetBackgroundShown(false);
    }
}

void VariableJoystick::OnPointerDown(engine::ui::PointerEventData& pointer) {
    // Unlike the floating and dynamic classes, a hidden joystick is not moved here, so its drags
    // are measured from where the background already stands.
    if (!hideJoystick && joystickType != JoystickType::Fixed) PlaceBackgroundAt(pointer.position);
    BaseJoystick::OnPointerDown(pointer);
}

void VariableJoystick::OnPointerUp(engine::ui::PointerEventData& pointer) {
    if (joystickType != JoystickType::Fixed) SetBackgroundShown(false);
    BaseJoystick::OnPointerUp(pointer);
}

void VariableJoystick::HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius) {
    // The mode is tested on each drag, so a switch in the middle of a touch takes effect at the
    // next event.
    if (joystickType == JoystickType::Dynamic)
        FollowFinger(background.Get(), magnitude, normalised, radius, moveThreshold);
    BaseJoystick::HandleInput(magnitude, normalised, radius);
}

void VariableJoystick::Describe(engine::Schema<VariableJoystick>& s) {
    s.Field("moveThreshold", &VariableJoystick::moveThreshold)
        .Field("joystickType", &VariableJoystick::joystickType)
        .Field("fixedPosition", &VariableJoystick::fixedPosition);
}

// Tells whether a manager with a joystick exists, not whether a finger is down.
bool JoystickInputManager::HasInput() {
    auto* manager = Instance();
    return manager && manager->joystick.Get();
}

engine::Vec2 JoystickInputManager::GetInput() {
    // HasInput guards both dereferences; without a manager or joystick the result is zero, the
    // same as a centred stick.
    return HasInput() ? Instance()->joystick->Direction() : engine::Vec2(0.f);
}

void JoystickInputManager::EnableJoystick() {
    if (auto* j = joystick.Get()) j->Enable();
}

void JoystickInputManager::DisableJoystick() {
    if (auto* j = joystick.Get()) j->Disable();
}

void JoystickInputManager::Awake() {
    joystick.Reset(GetComponent<BaseJoystick>());
    // The latest manager to awake takes over the shared instance.
    instance.Reset(this);
    if (auto* j = joystick.Get()) {
        j->OnPointerUpEvent.Add(this, &JoystickInputManager::ForwardUp);
        j->OnPointerDownEvent.Add(this, &JoystickInputManager::ForwardDown);
    }
}

// Mirrors the two Add calls in Awake, so a joystick that outlives the manager doesn't call into
// it.
void JoystickInputManager::OnDestroy() {
    if (auto* j = joystick.Get()) {
        j->OnPointerUpEvent.Remove(this, &JoystickInputManager::ForwardUp);
        j->OnPointerDownEvent.Remove(this, &JoystickInputManager::ForwardDown);
    }
}

}  // namespace Quenlo::Inputs

// The last argument names the direct C++ base of each type, so it has to follow any change in the
// hierarchy.
ENGINE_REGISTER_TYPE(Quenlo::Inputs::BaseJoystick, "Quenlo.Inputs.BaseJoystick", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::FixedJoystick, "Quenlo.Inputs.FixedJoystick", Quenlo::Inputs::BaseJoystick)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::FloatingJoystick, "Quenlo.Inputs.FloatingJoystick", Quenlo::Inputs::BaseJoystick)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::DynamicJoystick, "Quenlo.Inputs.DynamicJoystick", Quenlo::Inputs::BaseJoystick)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::VariableJoystick, "Quenlo.Inputs.VariableJoystick", Quenlo::Inputs::BaseJoystick)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::JoystickInputManager, "Quenlo.Inputs.JoystickInputManager", engine::Behaviour)
