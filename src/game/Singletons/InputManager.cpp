/*
 * Turns the current touch into joystick values: an offset from a centre, its direction, and a
 * deflection for each axis. Start subscribes to the touch events; a touch start sets the centre,
 * and Update recomputes everything each frame until the touch ends. Update may then let the centre
 * drift after the finger, which affects the following frame. After release the last values stay in
 * place, so readers should check IsHoldingDownTap first.
 */
#include "src/game/Singletons/InputManager.h"

#include <algorithm>

#include "engine/cameras/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Inputs/JoystickMath.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"
#include "src/Quenlo.Inputs/TouchInput2D.h"

namespace Quenlo::Tillbrook::Singletons {

using Quenlo::Inputs::TouchInput2D;

engine::EnumNames<InputManager::SmoothingType> DescribeEnum(InputManager::SmoothingType) {
    using S = InputManager::SmoothingType;
    return {{S::None, "None"}, {S::Lerp, "Lerp"}, {S::SmoothStep, "SmoothStep"}};
}

using namespace Quenlo::Inputs::JoystickMath;

// Corrects the two axis limits before they are used as divisors, but only once the base set-up has
// succeeded.
bool InputManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    xAxisMaxDelta = Quenlo::Inputs::PositiveDivisor(xAxisMaxDelta, "xAxisMaxDelta", Owner());
    yAxisMaxDelta = Quenlo::Inputs::PositiveDivisor(yAxisMaxDelta, "yAxisMaxDelta", Owner());
    return true;
}

void InputManager::Start() {
    TouchInput2D::OnInputStart.Add(this, &InputManager::InputStarted);
    TouchInput2D::OnInputEnd.Add(this, &InputManager::InputEnded);
    // Remembered so that OnDestroy removes only what was added; an instance destroyed before Start
    // has nothing to remove.
    subscribed_ = true;
}

// The touch events are static and outlive this object, so handlers left behind would be called on
// a destroyed instance.
void InputManager::OnDestroy() {
    if (!subscribed_) return;
    TouchInput2D::OnInputStart.Remove(this, &InputManager::InputStarted);
    TouchInput2D::OnInputEnd.Remove(this, &InputManager::InputEnded);
}

void InputManager::InputStarted() {
    isHoldingDownTap = true;
    inputCenter = TouchInput2D::StartPositionNormalized();
}

void InputManager::InputEnded() { isHoldingDownTap = false; }

void InputManager::Update() {
    if (!isHoldingDownTap) return;
    const engine::Vec2 r = TouchInput2D::RuntimePositionNormalized();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Makes a normalised offset measure the same physical distance along both axes.
    const engine::Vec2 k = w > h ? engine::Vec2(1.f, h / w) : engine::Vec2(w / h, 1.f);
    // On a 1920 by 1080 screen k is (1, 0.5625), so an offset of (0.1, 0.1) becomes (0.1,
    // 0.05625): 192 and 108 pixels, both as fractions of the longer side.
    frameDirectionVector = (r - inputCenter) * k;
    frameDirectionMagnitude = glm::length(frameDirectionVector);
    // The test against 0 is needed because the default dead zone is 0, and a finger resting on the
    // centre would otherwise cause a division by zero. The dead zone clears only the normalised
    // direction, not the raw offset or the deflection.
    if (frameDirectionMagnitude < inputDeadzone || frameDirectionMagnitude == 0.f)
        frameDirectionVectorNormalized = engine::Vec2(0.f);
    else
        frameDirectionVectorNormalized = frameDirectionVector / frameDirectionMagnitude;
    frameDirectionNormalizedMagnitude = glm::length(frameDirectionVectorNormalized);
    engine::Vec2 axes;
    // The limits go through SafeDivisor again because the setters can change them after SetUp. The
    // call also fills `axes`, which is read just below.
    normalizedDeltaVector2 =
        Deflection(frameDirectionVector,
                   engine::Vec2(Quenlo::Inputs::SafeDivisor(xAxisMaxDelta), Quenlo::Inputs::SafeDivisor(yAxisMaxDelta)),
                   1.f, axes);
    xAxisNormalizedDelta = axes.x;
    yAxisNormalizedDelta = axes.y;
    // The screen's vertical axis becomes z and y stays 0, giving a vector in the horizontal plane.
    normalizedDeltaVector3 = engine::Vec3(normalizedDeltaVector2.x, 0.f, normalizedDeltaVector2.y);
    normalizedDeltaMagnitude = glm::length(normalizedDeltaVector2);

    if (!doDriftCenter) return;
    // Tested per axis, not by length. With a threshold of 0.1, (0.09, 0.09) does not drift
    // although its length is about 0.127, while (0.12, 0) does.
    if (std::abs(frameDirectionVector.x) < driftThreshold && std::abs(frameDirectionVector.y) < driftThreshold) return;
    const float dt = engine::Time::DeltaTime();
    const engine::Vec2 d = useNormalizedDrifting ? normalizedDeltaVector2 : frameDirectionVector;
    const engine::Vec2 target = inputCenter + d * driftSpeedAlongAxis;
    // The smoothing mode is passed as its integer value, so the enum's numbers must stay in step
    // with DriftCentre. Both amounts are scaled by the frame time.
    inputCenter = DriftCentre(static_cast<int>(driftSmoothing), inputCenter, target, smoothingFactor * dt,
                              frameDirectionVector * driftSpeedAlongAxis * dt);
}

void InputManager::Describe(engine::Schema<InputManager>& s) {
    // Only the settings are described; the touch state and computed values are left out.
    s.Field("inputDeadzone", &InputManager::inputDeadzone)
        .Field("xAxisMaxDelta", &InputManager::xAxisMaxDelta)
        .Field("yAxisMaxDelta", &InputManager::yAxisMaxDelta)
        .Field("doDriftCenter", &InputManager::doDriftCenter)
        .Field("driftThreshold", &InputManager::driftThreshold)
        .Field("driftSpeedAlongAxis", &InputManager::driftSpeedAlongAxis)
        .Field("driftSmoothing", &InputManager::driftSmoothing)
        .Field("smoothingFactor", &InputManager::smoothingFactor)
        .Field("useNormalizedDrifting", &InputManager::useNormalizedDrifting);
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::InputManager, "Quenlo.Tillbrook.Singletons.InputManager",
                     Quenlo::Utils::SingletonBase)
