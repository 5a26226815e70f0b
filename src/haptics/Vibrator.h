// The vibrator: plays named records from its database, with per-name cooldowns, behind an on/off switch.
// Each new vibrator replaces the previous one. The package's vibrator and the game's own share this one
// implementation; each has its own instance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/haptics/VibrationData.h"
#include "src/haptics/Vibrations.h"

namespace QenHaptics {

class VibratorCore : public engine::Behaviour {
public:
    engine::Ref<QenHaptics::VibrationDataDB> vibrationDataDB;
    bool rumble = false;
    bool logStringVibrates = true;
    bool mustVibrate = true;
    std::vector<std::string> vibrationNames;
    std::vector<float> vibrationTimes;

    static void Describe(engine::Schema<VibratorCore>& s);

protected:
    VibratorCore() = default;
    void PlayNamed(std::string_view name, engine::Behaviour* host, bool iOSDefaultOnIncompatible);
    void PlayRecord(const VibrationData& data, engine::Behaviour* host, bool iOSDefaultOnIncompatible);
    void PlayWithInterval(std::string_view name, engine::Behaviour* host, float timeInterval);
    // Takes the place of the previous vibrator.
    void Replace(VibratorCore* previous, bool surviveSceneLoads);
    void Update() override;
};

template <class Self>
class Vibrator : public VibratorCore {
public:
    static inline engine::Ref<Self> instance;

    static void VibrateWithDB(std::string_view vibrationDataAssetName, engine::Behaviour* host,
                              bool iOSDefaultOnIncompatible) {
        if (Self* v = instance.Get()) v->PlayNamed(vibrationDataAssetName, host, iOSDefaultOnIncompatible);
    }
    static void VibrateWithInterval(std::string_view vibrationDataAssetName, engine::Behaviour* host,
                                    float timeInterval) {
        if (Self* v = instance.Get()) v->PlayWithInterval(vibrationDataAssetName, host, timeInterval);
    }
    static void Vibrate(const VibrationData& data, engine::Behaviour* host, bool iOSDefaultOnIncompatible) {
        if (Self* v = instance.Get()) v->PlayRecord(data, host, iOSDefaultOnIncompatible);
    }
    static void HapticVibration(HapticTypes preset, bool rumble, engine::Behaviour* /*host*/,
                                bool iOSDefaultOnIncompatible) {
        PlayHapticPreset(preset, rumble, iOSDefaultOnIncompatible);
    }
    static void TransientVibration(float intensity, float sharpness, bool rumble, engine::Behaviour* /*host*/) {
        PlayTransientHaptic(intensity, sharpness, rumble);
    }
    static void SimpleVibration() { PlaySimpleVibration(); }
    static void SetMustVibrate(bool value) {
        if (Self* v = instance.Get()) v->mustVibrate = value;
        Self::MustVibrateChanged(value);
    }
    static QenHaptics::VibrationDataDB* VibrationDataDB() {
        Self* v = instance.Get();
        return v ? v->vibrationDataDB.Get() : nullptr;
    }

    // What a switch change tells besides setting it; a vibrator that raises a notification hides this.
    static void MustVibrateChanged(bool) {}

protected:
    // The creation step.
    void Awake() override {
        Replace(instance.Get(), Self::kSurvivesSceneLoads);
        instance.Reset(static_cast<Self*>(this));
    }
};

// The package's vibrator: no switch notification, no survival across scene loads.
class QenHapticsVibrator : public Vibrator<QenHapticsVibrator> {
public:
    static constexpr bool kSurvivesSceneLoads = false;
};

}  // namespace QenHaptics
