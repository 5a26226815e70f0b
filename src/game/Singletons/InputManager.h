// The game's screen-space virtual joystick over the first touch, in normalised screen units: what the
// player sees of the joystick, computed apart from the movement record that moves the avatar.
#pragma once

#include "engine/core/Math.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Singletons {

// Settings are public, while the results have getters only and are written by Update and the touch
// handlers.
class InputManager : public Quenlo::Utils::Singleton<InputManager> {
public:
    // The numbers are fixed on purpose of use: Update passes them to DriftCentre as integers, so
    // do not reorder them.
    enum class SmoothingType { None = 0, Lerp = 1, SmoothStep = 2 };

    // Compared with the offset length, in fractions of the longer screen side.
    float inputDeadzone = 0.f;
    // On a 1920 by 1080 screen, 0.05 corresponds to 96 pixels along either axis.
    float xAxisMaxDelta = 0.05f;
    float yAxisMaxDelta = 0.05f;
    bool doDriftCenter = false;
    float driftThreshold = 0.1f;
    // Drift speed can differ per axis; a 0 keeps that axis from being carried along.
    engine::Vec2 driftSpeedAlongAxis{0.5f, 0.5f};
    SmoothingType driftSmoothing = SmoothingType::None;
    float smoothingFactor = 1.f;
    bool useNormalizedDrifting = false;

    // Starts at the touch-down point and moves during a touch only if drifting is on.
    engine::Vec2 InputCenter() const { return inputCenter; }
    engine::Vec2 FrameDirectionVector() const { return frameDirectionVector; }
    engine::Vec2 FrameDirectionVectorNormalized() const { return frameDirectionVectorNormalized; }
    float FrameDirectionMagnitude() const { return frameDirectionMagnitude; }
    // Either 0 or about 1, since it is the length of a normalised vector. Use
    // NormalizedDeltaMagnitude to learn how far the stick is pushed.
    float FrameDirectionNormalizedMagnitude() const { return frameDirectionNormalizedMagnitude; }
    float XAxisNormalizedDelta() const { return xAxisNormalizedDelta; }
    float YAxisNormalizedDelta() const { return yAxisNormalizedDelta; }
    engine::Vec2 NormalizedDeltaVector2() const { return normalizedDeltaVector2; }
    engine::Vec3 NormalizedDeltaVector3() const { return normalizedDeltaVector3; }
    float NormalizedDeltaMagnitude() const { return normalizedDeltaMagnitude; }
    // False once the touch ends, while the other getters still return the last held frame's
    // values.
    bool IsHoldingDownTap() const { return isHoldingDownTap; }
    float XAxisMaxDelta() const { return xAxisMaxDelta; }
    // Stores the value as given; the correction in SetUp is not repeated here, and Update guards
    // the division instead.
    void SetXAxisMaxDelta(float v) { xAxisMaxDelta = v; }
    float YAxisMaxDelta() const { return yAxisMaxDelta; }
    void SetYAxisMaxDelta(float v) { yAxisMaxDelta = v; }
    bool DoDriftCenter() const { return doDriftCenter; }
    void SetDoDriftCenter(bool v) { doDriftCenter = v; }
    float DriftThreshold() const { return driftThreshold; }
    void SetDriftThreshold(float v) { driftThreshold = v; }
    SmoothingType DriftSmoothing() const { return driftSmoothing; }
    void SetDriftSmoothing(SmoothingType v) { driftSmoothing = v; }
    float SmoothingFactor() const { return smoothingFactor; }
    void SetSmoothingFactor(float v) { smoothingFactor = v; }

    static void Describe(engine::Schema<InputManager>& s);

protected:
    bool SetUp() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InputStarted();
    void InputEnded();

    // True once Start has added both touch handlers.
    bool subscribed_ = false;
    bool isHoldingDownTap = false;
    // In raw normalised screen units, before the aspect correction that frameDirectionVector
    // includes.
    engine::Vec2 inputCenter{0.f};
    engine::Vec2 frameDirectionVector{0.f};
    engine::Vec2 frameDirectionVectorNormalized{0.f};
    float frameDirectionMagnitude = 0.f;
    float frameDirectionNormalizedMagnitude = 0.f;
    float xAxisNormalizedDelta = 0.f;
    float yAxisNormalizedDelta = 0.f;
    engine::Vec2 normalizedDeltaVector2{0.f};
    engine::Vec3 normalizedDeltaVector3{0.f};
    float normalizedDeltaMagnitude = 0.f;
};

engine::EnumNames<InputManager::SmoothingType> DescribeEnum(InputManager::SmoothingType);

}  // namespace Quenlo::Tillbrook::Singletons
