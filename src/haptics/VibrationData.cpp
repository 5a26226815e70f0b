/*
 * Describes vibration records to the engine and finds them, either by asset name in a database's
 * list or by loading one fixed resource. Both lookups return a pointer into the asset that holds
 * the record, not a copy, so the caller must not keep it beyond that asset's life. A null result
 * means that no record was found.
 */
#include "src/haptics/VibrationData.h"

#include "engine/content/AssetDatabase.h"

namespace QenHaptics {

engine::EnumNames<VibrationType> DescribeEnum(VibrationType) {
    return {{VibrationType::Haptics, "Haptics"}, {VibrationType::Transient, "Transient"}};
}

// The test panel casts a list index straight to this enum, so its options must follow the numeric
// values: index 2 selects Multiple.
engine::EnumNames<VibrationMode> DescribeEnum(VibrationMode) {
    return {
        {VibrationMode::Tap, "Tap"}, {VibrationMode::Continuous, "Continuous"}, {VibrationMode::Multiple, "Multiple"}};
}

void VibrationData::Describe(engine::Schema<VibrationData>& s) {
    s.Field("type", &VibrationData::type)
        .Field("mode", &VibrationData::mode)
        .Field("haptic", &VibrationData::haptic)
        .Field("intensity", &VibrationData::intensity)
        .Field("sharpness", &VibrationData::sharpness)
        .Field("multipleInterval", &VibrationData::multipleInterval)
        .Field("multipleAmount", &VibrationData::multipleAmount)
        .Field("continuousInterval", &VibrationData::continuousInterval)
        .Field("continuousDuration", &VibrationData::continuousDuration);
}

void VibrationDataAsset::Describe(engine::Schema<VibrationDataAsset>& s) { s.Field("data", &VibrationDataAsset::data); }

void VibrationDataDB::Describe(engine::Schema<VibrationDataDB>& s) {
    s.Field("VibrationDataAssets", &VibrationDataDB::VibrationDataAssets);
}

// Searches in list order and skips empty references. The name must match exactly, including case.
const VibrationData* VibrationDataDB::GetVibrationData(std::string_view name) const {
    for (auto& ref : VibrationDataAssets)
        if (VibrationDataAsset* asset = ref.Get(); asset && asset->Name() == name) return &asset->data;
    return nullptr;
}

// A missing runtime, asset database or resource each ends in null, so callers must check the
// result.
const VibrationData* VibrationPatterns::Pattern1() {
    auto* rt = engine::Runtime::CurrentOrNull();
    auto* db = rt ? rt->FindService<engine::AssetDatabase>() : nullptr;
    auto* asset = db ? db->Load<VibrationDataAsset>("Vibration_Pattern1") : nullptr;
    return asset ? &asset->data : nullptr;
}

}  // namespace QenHaptics

ENGINE_REGISTER_TYPE(QenHaptics::VibrationDataAsset, "QenHaptics.VibrationDataAsset", engine::DataAsset)
ENGINE_REGISTER_TYPE(QenHaptics::VibrationDataDB, "QenHaptics.VibrationDataDB", engine::DataAsset)
