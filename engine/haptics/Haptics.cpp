/*
 * Turns haptic requests into HapticPlay values and passes them to Record, which stamps the clock's
 * frame count, appends to the played list and forwards to the output if one is set.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>
#include <cmath>

namespace engine {

EnumNames<HapticPreset> DescribeEnum(HapticPreset) {
    return {{HapticPreset::Selection, "Selection"},     {HapticPreset::Success, "Success"},
            {HapticPreset::Warning, "Warning"},         {HapticPreset::Failure, "Failure"},
            {HapticPreset::LightImpact, "LightImpact"}, {HapticPreset::MediumImpact, "MediumImpact"},
            {HapticPreset::HeavyImpact, "HeavyImpact"}, {HapticPreset::RigidImpact, "RigidImpact"},
            {HapticPreset::SoftImpact, "SoftImpact"},   {HapticPreset::None, "None"}};
}

namespace {
// Non-finite input is caught first because clamp would pass NaN through: 1.5 gives 1, but infinity
// gives 0.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

void Haptics::Record(HapticPlay play) {
    play.frame = runtime_.Clock().frameCount;
    played_.push_back(play);
    if (output_) output_->Play(play);
}

void Haptics::PlayPreset(HapticPreset preset, bool fallbackToVibration, bool rumble) {
    // Without preset support and with no fallback requested, nothing is recorded. The fallback is
    // a default HapticPlay, so the preset and the rumble request are dropped.
    if (!supportsHaptics_) {
        if (fallbackToVibration) PlayVibration();
        return;
    }
    HapticPlay play;
    play.kind = HapticPlay::Kind::Preset;
    play.preset = preset;
    play.rumble = rumble;
    Record(play);
}

void Haptics::PlayTransient(float intensity, float sharpness, bool rumble) {
    HapticPlay play;
    play.kind = HapticPlay::Kind::Transient;
    play.intensity = Unit(intensity);
    play.sharpness = Unit(sharpness);
    play.rumble = rumble;
    Record(play);
}

void Haptics::PlayVibration() { Record(HapticPlay{}); }

}  // namespace engine
