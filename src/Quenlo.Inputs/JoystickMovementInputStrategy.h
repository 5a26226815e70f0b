// The floating touch joystick: its centre is where the finger went down, the offset from it (in pixels,
// after the per-axis sensibility) drives the movement record, and the centre may drift after the finger.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/Quenlo.Inputs/InputBehaviour.h"
#include "src/Quenlo.Inputs/InputStrategy.h"

namespace Quenlo::Inputs {

class JoystickMovementInputStrategy : public InputStrategy {
public:
    enum class SmoothingType { None = 0, Lerp = 1, SmoothStep = 2 };
    static constexpr float AxisDeltaMaxValue = 1000.f;

    std::string actionMapName;
    std::string touchContactActionName;
    std::string touchPositionActionName;
    std::string touchDeltaActionName;
    float inputDeadzone = 0.f;
    engine::Vec2 inputSensibility{1.f, 1.f};
    float axisDeltaMax = 1000.f;
    bool doDriftCenter = false;
    float driftThreshold = 0.1f;
    engine::Vec2 driftSpeedAlongAxis{0.5f, 0.5f};
    SmoothingType driftSmoothing = SmoothingType::None;
    float smoothingFactor = 1.f;
    bool useNormalizedDrifting = false;
    bool clampCenterToScreen = true;

    engine::Vec2 InputCenter() const { return inputCenter; }
    engine::Vec2 StartPosition() const { return startPosition; }
    engine::Vec2 CurrentPosition() const { return currentPosition; }
    engine::Vec2 EndPosition() const { return endPosition; }
    engine::Vec2 DirectionVector() const { return directionVector; }
    engine::Vec2 DirectionVectorNormalized() const { return directionVectorNormalized; }
    float DirectionMagnitude() const { return directionMagnitude; }
    float DirectionMagnitudeNormalized() const { return directionMagnitudeNormalized; }
    engine::Vec2 ScreenNormalDirection() const { return screenNormalDirection; }
    float ScreenNormalMagnitude() const { return screenNormalMagnitude; }
    bool IsHoldingDownTap() const { return isHoldingDownTap; }
    // The record this strategy writes; empty once that record's scene is gone.
    Quenlo::Inputs::InputMovement* InputMovement() const { return inputMovement.Get(); }

    bool DoDriftCenter() const { return doDriftCenter; }
    void SetDoDriftCenter(bool v) { doDriftCenter = v; }
    float DriftThreshold() const { return driftThreshold; }
    void SetDriftThreshold(float v) { driftThreshold = v; }
    SmoothingType DriftSmoothing() const { return driftSmoothing; }
    void SetDriftSmoothing(SmoothingType v) { driftSmoothing = v; }
    float SmoothingFactor() const { return smoothingFactor; }
    void SetSmoothingFactor(float v) { smoothingFactor = v; }
    float AxisDeltaMax() const { return axisDeltaMax; }
    void SetAxisDeltaMax(float v);

    void Initialize(InputBehaviour* behaviour) override;
    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;

    void OnLoaded() override;

    static void Describe(engine::Schema<JoystickMovementInputStrategy>& s);

private:
    void OnTouchStart(const engine::InputCallbackContext&);
    void OnTouchMove(const engine::InputCallbackContext&);
    void OnTouchEnd(const engine::InputCallbackContext&);
    void ProcessInputData();
    void DriftCenter();
    void ClampCenter();
    engine::Vec2 ReadPosition() const;
    static engine::Vec2 ScreenAxisProportions();

    engine::Vec2 inputCenter{0.f};
    engine::Vec2 directionVector{0.f};
    engine::Vec2 directionVectorNormalized{0.f};
    float directionMagnitude = 0.f;
    float directionMagnitudeNormalized = 0.f;
    engine::Vec2 screenNormalDirection{0.f};
    float screenNormalMagnitude = 0.f;
    bool isHoldingDownTap = false;
    engine::Vec2 startPosition{0.f};
    engine::Vec2 currentPosition{0.f};
    engine::Vec2 endPosition{0.f};
    engine::Vec2 inputDelta{0.f};
    engine::Ref<engine::InputActionMap> actionMap;
    engine::Ref<engine::InputAction> touchDeltaAction;
    engine::Ref<engine::InputAction> touchContactAction;
    engine::Ref<engine::InputAction> touchPositionAction;
    engine::Ref<Quenlo::Inputs::InputMovement> inputMovement;
};

engine::EnumNames<JoystickMovementInputStrategy::SmoothingType> DescribeEnum(
    JoystickMovementInputStrategy::SmoothingType);

// A divisor authored as 0 (or below) would put NaN into the record and on into the physics: PositiveDivisor
// warns and clamps where content is read; SafeDivisor clamps silently where a value is used later, and
// PositiveDivisorOnce, for values read on every drag, warns only the first time `reported` is false.
float PositiveDivisor(float value, const char* field, const engine::Object& owner);
float SafeDivisor(float value);
float PositiveDivisorOnce(float value, const char* field, const engine::Object& owner, bool& reported);

}  // namespace Quenlo::Inputs
