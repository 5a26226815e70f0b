/*
 * Turns vibration records into calls on the haptics library. PlayVibrationData picks by mode: a
 * tap plays at once, while the other modes build a MultipleVibration or ContinuousVibration whose
 * Start runs a routine on the host component. Both routines wait a number of frames before each
 * play, the first included. Intensity, sharpness and frame counts are clamped on the way in.
 */
#include "src/haptics/Vibrations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace QenHaptics {

namespace {
// Non-finite input is caught first because std::clamp would let NaN through. Thus 0 and infinity
// both become 0.01, and 1.7 becomes 1.
float ClampUnit(float v) { return std::isfinite(v) ? std::clamp(v, 0.01f, 1.f) : 0.01f; }
// The lower bound matters: with 0 frames the inner loop of ContinuousVibration::Run would never
// wait nor use up time, and would spin forever. A record's default interval of 0 becomes 1.
int ClampFrames(int frames) { return std::clamp(frames, 1, 10); }
// Null when no runtime exists, which makes the play functions below do nothing.
engine::Haptics* Library() {
    auto* rt = engine::Runtime::CurrentOrNull();
    return rt ? &engine::Haptics::Of(*rt) : nullptr;
}
}  // namespace

void PlayHapticPreset(HapticTypes preset, bool rumble, bool fallbackToVibration) {
    // The library takes the fallback flag before the rumble flag, the reverse of this function's
    // own order.
    if (auto* h = Library()) h->PlayPreset(preset, fallbackToVibration, rumble);
}

void PlayTransientHaptic(float intensity, float sharpness, bool rumble) {
    if (auto* h = Library()) h->PlayTransient(ClampUnit(intensity), ClampUnit(sharpness), rumble);
}

void PlaySimpleVibration() {
    if (auto* h = Library()) h->PlayVibration();
}

MultipleVibration::MultipleVibration(HapticTypes preset, engine::Behaviour* host, bool rumble, int tapAmount,
                                     int frameInterval)
    : type(VibrationType::Haptics),
      hapticType(preset),
      host(host),
      rumble(rumble),
      tapAmount(tapAmount),
      frameInterval(ClampFrames(frameInterval)) {}

MultipleVibration::MultipleVibration(float intensity, float sharpness, engine::Behaviour* host, bool rumble,
                                     int tapAmount, int frameInterval)
    : type(VibrationType::Transient),
      intensity(ClampUnit(intensity)),
      sharpness(ClampUnit(sharpness)),
      host(host),
      rumble(rumble),
      tapAmount(tapAmount),
      frameInterval(ClampFrames(frameInterval)) {}

void MultipleVibration::Start() {
    engine::Behaviour* h = host.Get();
    if (!h) {
        engine::Log::Error("[MultipleVibration] A multiple vibration was started without a host component");
        return;
    }
    h->StartRoutine(Run(*this));
}

void MultipleVibration::Vibrate() const {
    if (type == VibrationType::Transient)
        PlayTransientHaptic(intensity, sharpness, rumble);
    else
        PlayHapticPreset(hapticType, rumble, true);
}

// Takes the series by value, so the routine owns its copy: PlayVibrationData starts it from a
// temporary that is gone after the statement. With 3 taps and an interval of 5 it plays after 5,
// 10 and 15 frames; a tap amount of 0 or less plays nothing.
engine::Routine MultipleVibration::Run(MultipleVibration series) {
    for (int tap = 0; tap < series.tapAmount; ++tap) {
        for (int frame = 0; frame < series.frameInterval; ++frame) co_await engine::EndOfFrame{};
        series.Vibrate();
    }
}

ContinuousVibration::ContinuousVibration(float intensity, float sharpness, engine::Behaviour* host, bool rumble,
                                         float duration, int frameInterval)
    : type(VibrationType::Transient),
      intensity(ClampUnit(intensity)),
      sharpness(ClampUnit(sharpness)),
      host(host),
      rumble(rumble),
      duration(duration),
      frameInterval(ClampFrames(frameInterval)) {}

ContinuousVibration::ContinuousVibration(HapticTypes preset, engine::Behaviour* host, bool rumble, float duration,
                                         int frameInterval)
    : type(VibrationType::Haptics),
      hapticType(preset),
      host(host),
      rumble(rumble),
      duration(duration),
      frameInterval(ClampFrames(frameInterval)) {}

ContinuousVibration& ContinuousVibration::Start() {
    engine::Behaviour* h = host.Get();
    if (!h) {
        engine::Log::Error("[ContinuousVibration] A continuous vibration was started without a host component");
        return *this;
    }
    // Set before the routine starts, since Run tests it first and would otherwise end without
    // playing.
    state_->running = true;
    h->StartRoutine(Run(*this));
    return *this;
}

ContinuousVibration& ContinuousVibration::Stop() {
    // Only clears the flag. Run tests it between rounds, so an interval already being counted
    // still ends in one more vibration.
    state_->running = false;
    return *this;
}

// Passes false for the fallback to plain vibration, where the series of taps passes true.
void ContinuousVibration::Vibrate() const {
    if (type == VibrationType::Transient)
        PlayTransientHaptic(intensity, sharpness, rumble);
    else
        PlayHapticPreset(hapticType, rumble, false);
}

engine::Routine ContinuousVibration::Run(ContinuousVibration vibration) {
    // The duration counts real time: a game paused by its time scale must not hold the vibration on.
    float remaining = vibration.duration;
    // Time is checked between rounds only, so the last one may overrun: with a duration of 0.25 s,
    // frames of 0.02 s and an interval of 10, it plays after 0.2 s and again after 0.4 s. A
    // duration of 0 or less plays nothing.
    while (vibration.state_->running && remaining > 0.f) {
        int counted = 0;
        while (counted < vibration.frameInterval) {
            co_await engine::EndOfFrame{};
            // Paused frames still wait, but neither count toward the interval nor use up the
            // duration.
            if (vibration.state_->pause) continue;
            ++counted;
            remaining -= engine::Time::UnscaledDeltaTime();
        }
        vibration.Vibrate();
    }
    // Also reached when the time runs out, so the flag does not stay set after the routine has
    // ended.
    vibration.state_->running = false;
}

void PlayVibrationData(const VibrationData& d, engine::Behaviour* host, bool rumble, bool iOSDefaultOnIncompatible) {
    const bool transient = d.type == VibrationType::Transient;
    // Values cast from an integer can lie outside the enum; an unknown type stops here, and an
    // unknown mode matches no case below, so neither plays.
    if (!transient && d.type != VibrationType::Haptics) return;
    switch (d.mode) {
        case VibrationMode::Multiple:
            if (transient)
                MultipleVibration(d.intensity, d.sharpness, host, rumble, d.multipleAmount, d.multipleInterval).Start();
            else
                MultipleVibration(d.haptic, host, rumble, d.multipleAmount, d.multipleInterval).Start();
            break;
        case VibrationMode::Continuous:
            if (transient)
                ContinuousVibration(d.intensity, d.sharpness, host, rumble, d.continuousDuration, d.continuousInterval)
                    .Start();
            else
                ContinuousVibration(d.haptic, host, rumble, d.continuousDuration, d.continuousInterval).Start();
            break;
        // The only mode that needs no host, and the only one that uses iOSDefaultOnIncompatible,
        // for presets alone.
        case VibrationMode::Tap:
            if (transient)
                PlayTransientHaptic(d.intensity, d.sharpness, rumble);
            else
                PlayHapticPreset(d.haptic, rumble, iOSDefaultOnIncompatible);
            break;
    }
}

}  // namespace QenHaptics
