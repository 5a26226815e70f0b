// Vibrations authored as named records: a preset or a transient haptic, played once, as a series of taps
// or continuously for a time; the data asset that names a record, and the database that lists them.
//
// Registered types: "QenHaptics.VibrationDataAsset", "QenHaptics.VibrationDataDB".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/haptics/Haptics.h"

namespace QenHaptics {

enum class VibrationType : int32_t { Haptics = 0, Transient = 1 };
enum class VibrationMode : int32_t { Tap = 0, Continuous = 1, Multiple = 2 };
engine::EnumNames<VibrationType> DescribeEnum(VibrationType);
engine::EnumNames<VibrationMode> DescribeEnum(VibrationMode);

// The library's preset kinds, stored by value.
using HapticTypes = engine::HapticPreset;

struct VibrationData {
    VibrationType type = VibrationType::Haptics;
    VibrationMode mode = VibrationMode::Tap;
    HapticTypes haptic = HapticTypes::Selection;
    float intensity = 0.f;
    float sharpness = 0.f;
    int32_t multipleInterval = 0;
    int32_t multipleAmount = 0;
    int32_t continuousInterval = 0;
    float continuousDuration = 0.f;

    static void Describe(engine::Schema<VibrationData>& s);
};

class VibrationDataAsset : public engine::DataAsset {
public:
    VibrationData data;

    static void Describe(engine::Schema<VibrationDataAsset>& s);
};

class VibrationDataDB : public engine::DataAsset {
public:
    std::vector<engine::Ref<VibrationDataAsset>> VibrationDataAssets;

    // The record of the first listed asset with that name, or nothing.
    const VibrationData* GetVibrationData(std::string_view name) const;

    static void Describe(engine::Schema<VibrationDataDB>& s);
};

class VibrationPatterns {
public:
    // The record of the resource "Vibration_Pattern1", or nothing when it is not in the content.
    static const VibrationData* Pattern1();
};

}  // namespace QenHaptics
