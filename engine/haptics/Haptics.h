// Vibration: haptic presets, transient haptics (intensity and sharpness) and plain vibrations. The service
// records every play it was asked for, as a phone would feel it, and hands each to an output when one is
// installed (the window's game-controller rumble). Reached as Haptics::Of(runtime).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine {

// The preset kinds, stored by value in this order.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};
EnumNames<HapticPreset> DescribeEnum(HapticPreset);

struct HapticPlay {
    enum class Kind { Preset, Transient, Vibration };
    Kind kind = Kind::Vibration;
    HapticPreset preset = HapticPreset::None;
    float intensity = 0.f;
    float sharpness = 0.f;
    bool rumble = false;  // asked to rumble game controllers too
    uint64_t frame = 0;   // the runtime's frame count when played
};

class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void Play(const HapticPlay& play) = 0;
};

class Haptics : public RuntimeService {
public:
    explicit Haptics(Runtime& runtime) : runtime_(runtime) {}
    static Haptics& Of(Runtime& runtime) { return runtime.Service<Haptics>(); }

    void Initialise() { initialised_ = true; }
    bool IsInitialised() const { return initialised_; }
    // Whether the device plays haptic presets; one that does not plays a preset only as a plain vibration,
    // and only when the caller asks for that fallback.
    void SetSupportsHaptics(bool supported) { supportsHaptics_ = supported; }
    bool SupportsHaptics() const { return supportsHaptics_; }

    void PlayPreset(HapticPreset preset, bool fallbackToVibration, bool rumble);
    // Intensity and sharpness are clamped to 0..1.
    void PlayTransient(float intensity, float sharpness, bool rumble);
    void PlayVibration();

    const std::vector<HapticPlay>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // Not owned; must outlive its installation (nullptr removes it).
    void SetOutput(HapticsOutput* output) { output_ = output; }

private:
    void Record(HapticPlay play);

    Runtime& runtime_;
    std::vector<HapticPlay> played_;
    HapticsOutput* output_ = nullptr;
    bool initialised_ = false;
    bool supportsHaptics_ = true;
};

}  // namespace engine
