/*
 * Turns touches into a virtual stick whose centre is set where the finger lands. Initialize must
 * find the actions and the movement record before SubscribeToBindings attaches the callbacks. Each
 * move measures the offset from the centre, copies the derived values to the record and raises its
 * event, then lets the centre drift. The divisor helpers keep a bad axis setting from causing a
 * division by zero.
 */
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"

#include <algorithm>
#include <cmath>

#include "engine/cameras/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Inputs/JoystickMath.h"

namespace Quenlo::Inputs {

namespace {

// Replaces a divisor that is zero, negative, infinite or NaN. Being small, it saturates the stick:
// an offset of 5 becomes 5000 before clamping.
constexpr float kSmallestDivisor = 1e-3f;

using namespace JoystickMath;

}  // namespace

float PositiveDivisor(float value, const char* field, const engine::Object& owner) {
    if (value > 0.f && std::isfinite(value)) return value;
    engine::Log::Warning("{}: {} must be above 0 (was {}); using {}", owner.Name(), field, value, kSmallestDivisor);
    return kSmallestDivisor;
}

float SafeDivisor(float value) { return value > 0.f && std::isfinite(value) ? value : kSmallestDivisor; }

// For values checked repeatedly: the first bad one is logged and sets `reported`, which the caller
// must keep between calls; later bad ones are replaced silently.
float PositiveDivisorOnce(float value, const char* field, const engine::Object& owner, bool& reported) {
    if (reported) return SafeDivisor(value);
    const float divisor = PositiveDivisor(value, field, owner);
    reported = divisor != value;
    return divisor;
}

engine::EnumNames<JoystickMovementInputStrategy::SmoothingType> DescribeEnum(
    JoystickMovementInputStrategy::SmoothingType) {
    using S = JoystickMovementInputStrategy::SmoothingType;
    return {{S::None, "None"}, {S::Lerp, "Lerp"}, {S::SmoothStep, "SmoothStep"}};
}

// Repairs the loaded value with a warning; ProcessInputData repeats the test silently through
// SafeDivisor.
void JoystickMovementInputStrategy::OnLoaded() { axisDeltaMax = PositiveDivisor(axisDeltaMax, "axisDeltaMax", *this); }

void JoystickMovementInputStrategy::SetAxisDeltaMax(float v) {
    axisDeltaMax = PositiveDivisor(v, "axisDeltaMax", *this);
}

void JoystickMovementInputStrategy::Initialize(InputBehaviour* behaviour) {
    auto* asset = InputAction();
    // A failed lookup makes those that depend on it null, and the other methods skip null actions,
    // so a wrong name leaves the stick idle.
    actionMap.Reset(asset ? asset->FindActionMap(actionMapName) : nullptr);
    auto* map = actionMap.Get();
    touchContactAction.Reset(map ? map->FindAction(touchContactActionName) : nullptr);
    touchPositionAction.Reset(map ? map->FindAction(touchPositionActionName) : nullptr);
    touchDeltaAction.Reset(map ? map->FindAction(touchDeltaActionName) : nullptr);
    // Null for a behaviour that is not an InputMovement; touches are then tracked but not
    // reported.
    inputMovement.Reset(dynamic_cast<Quenlo::Inputs::InputMovement*>(behaviour));
}

void JoystickMovementInputStrategy::SubscribeToBindings() {
    if (auto* contact = touchContactAction.Get()) {
        contact->started.Add(this, &JoystickMovementInputStrategy::OnTouchStart);
        contact->canceled.Add(this, &JoystickMovementInputStrategy::OnTouchEnd);
    }
    if (auto* delta = touchDeltaAction.Get()) delta->performed.Add(this, &JoystickMovementInputStrategy::OnTouchMove);
}

// Removes from the actions held now, so Initialize must not switch to others in between.
void JoystickMovementInputStrategy::UnsubscribeToBindings() {
    if (auto* contact = touchContactAction.Get()) {
        contact->started.Remove(this, &JoystickMovementInputStrategy::OnTouchStart);
        contact->canceled.Remove(this, &JoystickMovementInputStrategy::OnTouchEnd);
    }
    if (auto* delta = touchDeltaAction.Get())
        delta->performed.Remove(this, &JoystickMovementInputStrategy::OnTouchMove);
}

engine::Vec2 JoystickMovementInputStrategy::ReadPosition() const {
    auto* position = touchPositionAction.Get();
    return position ? position->ReadValue<engine::Vec2>() : engine::Vec2(0.f);
}

void JoystickMovementInputStrategy::OnTouchStart(const engine::InputCallbackContext&) {
    isHoldingDownTap = true;
    startPosition = ReadPosition();
    currentPosition = ReadPosition();
    inputCenter = startPosition;
    if (auto* record = inputMovement.Get()) record->RaiseOnInputStarted();
}

void JoystickMovementInputStrategy::OnTouchMove(const engine::InputCallbackContext&) {
    // Moves outside a touch are dropped, since OnTouchEnd has reset the centre and an offset from
    // it would mean nothing.
    if (!isHoldingDownTap) return;
    ProcessInputData();
    // Drift follows the report, so it affects the next callback; clamping comes last because drift
    // may push the centre off screen.
    DriftCenter();
    ClampCenter();
}

void JoystickMovementInputStrategy::ProcessInputData() {
    // Measured from the position stored at the previous callback, so the values lag one callback behind.
    inputDelta = currentPosition - inputCenter;
    currentPosition = ReadPosition();
    directionVector = inputSensibility * inputDelta;
    directionMagnitude = glm::length(inputDelta);
    // The deadzone is compared with the raw offset. With deadzone 10, sensibility 2 and offset
    // (30, 40), the magnitude is reported as 50, while the vector becomes (60, 80) and its
    // normalized form (0.6, 0.8).
    if (directionMagnitude <= inputDeadzone) {
        directionMagnitude = directionMagnitudeNormalized = 0.f;
        directionVector = directionVectorNormalized = engine::Vec2(0.f);
    } else {
        directionVectorNormalized = NormalizedOrZero(directionVector);
        // This is 1, up to rounding, or 0 when a sensibility of 0 has made the vector zero.
        directionMagnitudeNormalized = glm::length(directionVectorNormalized);
    }
    // Deflection requires this output, but only its return value is used. A vector of (60, 80)
    // with axisDeltaMax 200 gives (0.3, 0.4), magnitude 0.5, if the axis limit allows 0.4.
    engine::Vec2 scaled;
    screenNormalDirection =
        Deflection(directionVector, engine::Vec2(SafeDivisor(axisDeltaMax)), AxisDeltaMaxValue, scaled);
    screenNormalMagnitude = glm::length(screenNormalDirection);

    auto* record = inputMovement.Get();
    if (!record) return;
    record->movementVector = directionVector;
    record->movementDelta = directionMagnitude;
    record->movementVectorNormalized = directionVectorNormalized;
    record->movementDeltaNormalized = directionMagnitudeNormalized;
    record->screenNormalDirection = screenNormalDirection;
    record->screenNormalMagnitude = screenNormalMagnitude;
    record->RaiseOnInputMoved();
}

void JoystickMovementInputStrategy::DriftCenter() {
    if (!doDriftCenter) return;
    // One axis at the threshold is enough: with 10, (12, 3) drifts and (9, 9) does not.
    if (std::abs(directionVector.x) < driftThreshold && std::abs(directionVector.y) < driftThreshold) return;
    const float dt = engine::Time::DeltaTime();
    const engine::Vec2 d = useNormalizedDrifting ? screenNormalDirection : directionVector;
    const engine::Vec2 target = inputCenter + d * driftSpeedAlongAxis;
    // The enum's number picks the case in DriftCentre. Without normalized drifting, take centre
    // 100, direction 50, speed 2, factor 5 and a 0.02 s frame: the target is 200 and t is 0.1, so
    // Lerp and the plain step give 110 and SmoothStep 102.8.
    inputCenter = DriftCentre(static_cast<int>(driftSmoothing), inputCenter, target, smoothingFactor * dt,
                              directionVector * driftSpeedAlongAxis * smoothingFactor * dt);
}

void JoystickMovementInputStrategy::ClampCenter() {
    if (!clampCenterToScreen) return;
    inputCenter.x = std::clamp(inputCenter.x, 0.f, static_cast<float>(engine::Screen::Width()));
    inputCenter.y = std::clamp(inputCenter.y, 0.f, static_cast<float>(engine::Screen::Height()));
}

void JoystickMovementInputStrategy::OnTouchEnd(const engine::InputCallbackContext&) {
    isHoldingDownTap = false;
    inputCenter = directionVectorNormalized = directionVector = screenNormalDirection = engine::Vec2(0.f);
    directionMagnitude = directionMagnitudeNormalized = 0.f;
    endPosition = ReadPosition();
    if (auto* record = inputMovement.Get()) record->RaiseOnInputEnded();
}

// Scales the longer side to 1: 1920 by 1080 gives (1, 0.5625), 1080 by 1920 gives (0.5625, 1), and
// a square gives (1, 1).
engine::Vec2 JoystickMovementInputStrategy::ScreenAxisProportions() {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    return w > h ? engine::Vec2(1.f, h / w) : engine::Vec2(w / h, 1.f);
}

void JoystickMovementInputStrategy::Describe(engine::Schema<JoystickMovementInputStrategy>& s) {
    using J = JoystickMovementInputStrategy;
    s.Field("actionMapName", &J::actionMapName)
        .Field("touchContactActionName", &J::touchContactActionName)
        .Field("touchPositionActionName", &J::touchPositionActionName)
        .Field("touchDeltaActionName", &J::touchDeltaActionName)
        .Field("inputDeadzone", &J::inputDeadzone)
        .Field("inputSensibility", &J::inputSensibility)
        .Field("axisDeltaMax", &J::axisDeltaMax)
        .Field("doDriftCenter", &J::doDriftCenter)
        .Field("driftThreshold", &J::driftThreshold)
        .Field("driftSpeedAlongAxis", &J::driftSpeedAlongAxis)
        .Field("driftSmoothing", &J::driftSmoothing)
        .Field("smoothingFactor", &J::smoothingFactor)
        .Field("useNormalizedDrifting", &J::useNormalizedDrifting)
        .Field("clampCenterToScreen", &J::clampCenterToScreen);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::JoystickMovementInputStrategy, "Quenlo.Inputs.JoystickMovementInputStrategy",
                     Quenlo::Inputs::InputStrategy)
