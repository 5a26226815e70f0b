// Vibrations that last: a series of taps a fixed number of frames apart, and a continuous vibration that
// taps every few frames for a time. Both run as routines on a host component and end with it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/haptics/VibrationData.h"

namespace QenHaptics {

// Plays through the vibration library: a preset (falling back to a plain vibration on devices without
// haptics when asked), a transient haptic with both values clamped to 0.01..1, a plain vibration.
void PlayHapticPreset(HapticTypes preset, bool rumble, bool fallbackToVibration);
void PlayTransientHaptic(float intensity, float sharpness, bool rumble);
void PlaySimpleVibration();

class MultipleVibration {
public:
    MultipleVibration(HapticTypes preset, engine::Behaviour* host, bool rumble, int tapAmount, int frameInterval);
    MultipleVibration(float intensity, float sharpness, engine::Behaviour* host, bool rumble, int tapAmount,
                      int frameInterval);

    void Start();
    // One tap.
    void Vibrate() const;

    VibrationType type;
    HapticTypes hapticType = HapticTypes::None;
    float intensity = 0.f;
    float sharpness = 0.f;
    engine::Ref<engine::Behaviour> host;
    bool rumble = false;
    int tapAmount = 0;
    int frameInterval = 1;

private:
    static engine::Routine Run(MultipleVibration series);
};

class ContinuousVibration {
public:
    ContinuousVibration(float intensity, float sharpness, engine::Behaviour* host, bool rumble, float duration,
                        int frameInterval);
    ContinuousVibration(HapticTypes preset, engine::Behaviour* host, bool rumble, float duration, int frameInterval);

    ContinuousVibration& Start();
    // Ends after the tap that closes the current interval.
    ContinuousVibration& Stop();
    void Vibrate() const;

    // While paused, waited frames do not count.
    void SetPause(bool paused) { state_->pause = paused; }
    bool IsPaused() const { return state_->pause; }
    bool IsRunning() const { return state_->running; }

    VibrationType type;
    HapticTypes hapticType = HapticTypes::None;
    float intensity = 0.f;
    float sharpness = 0.f;
    engine::Ref<engine::Behaviour> host;
    bool rumble = false;
    float duration = 0.f;
    int frameInterval = 1;

private:
    // Shared with the running routine, so Stop and the pause reach it.
    struct State {
        bool pause = false;
        bool running = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    static engine::Routine Run(ContinuousVibration vibration);
};

// Plays a record as its mode and type say; a record with values outside the enumerations plays nothing.
void PlayVibrationData(const VibrationData& data, engine::Behaviour* host, bool rumble, bool iOSDefaultOnIncompatible);

}  // namespace QenHaptics
