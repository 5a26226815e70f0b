/*
 * Gates, looks up and rate-limits vibrations before handing them to PlayVibrationData. Playing by
 * name and playing a record both stop at the mustVibrate switch; a cooldown play goes through the
 * named path after checking the time left for that name. vibrationNames and vibrationTimes are
 * parallel lists matched by index, and Update counts the times down.
 */
#include "src/haptics/Vibrator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace QenHaptics {

void VibratorCore::Describe(engine::Schema<VibratorCore>& s) {
    s.Field("vibrationDataDB", &VibratorCore::vibrationDataDB)
        .Field("rumble", &VibratorCore::rumble)
        .Field("logStringVibrates", &VibratorCore::logStringVibrates)
        .Field("mustVibrate", &VibratorCore::mustVibrate);
}

void VibratorCore::Replace(VibratorCore* previous, bool surviveSceneLoads) {
    // Awake calls this before it resets instance, so previous is still the old vibrator; the self
    // check keeps a vibrator from destroying itself.
    if (previous && previous != this) GetRuntime().Destroy(previous);
    if (surviveSceneLoads) GetRuntime().KeepAcrossLoads(Owner());
}

void VibratorCore::PlayNamed(std::string_view name, engine::Behaviour* host, bool iOSDefaultOnIncompatible) {
    if (!mustVibrate) return;
    if (logStringVibrates) engine::Log::Info("Haptics: {}", name);
    const QenHaptics::VibrationDataDB* db = vibrationDataDB.Get();
    const VibrationData* data = db ? db->GetVibrationData(name) : nullptr;
    if (!data) {
        engine::Log::Error("Haptics: No{} in VibrationDataDB!", name);
        return;
    }
    PlayVibrationData(*data, host, rumble, iOSDefaultOnIncompatible);
}

void VibratorCore::PlayRecord(const VibrationData& data, engine::Behaviour* host, bool iOSDefaultOnIncompatible) {
    if (!mustVibrate) return;
    PlayVibrationData(data, host, rumble, iOSDefaultOnIncompatible);
}

void VibratorCore::PlayWithInterval(std::string_view name, engine::Behaviour* host, float timeInterval) {
    auto it = std::find(vibrationNames.begin(), vibrationNames.end(), name);
    size_t index = static_cast<size_t>(it - vibrationNames.begin());
    if (it == vibrationNames.end()) {
        vibrationNames.emplace_back(name);
        vibrationTimes.push_back(0.f);
    } else if (vibrationTimes.size() > index && vibrationTimes[index] > 0.f) {
        return;
    }
    // Brings the times to the length of the names, so the write to index below stays in range even
    // if the lists differed in length.
    vibrationTimes.resize(vibrationNames.size(), 0.f);
    PlayNamed(name, host, false);
    vibrationTimes[index] = timeInterval;
}

void VibratorCore::Update() {
    const float dt = engine::Time::DeltaTime();
    // An interval of 0.5 with frames of 0.2 runs 0.3, 0.1, -0.1; zero or less means ready, so the
    // overshoot needs no clamping.
    for (float& t : vibrationTimes)
        if (t > 0.f) t -= dt;
}

}  // namespace QenHaptics

ENGINE_REGISTER_TYPE(QenHaptics::VibratorCore, "QenHaptics.VibratorCore", engine::Behaviour)
ENGINE_REGISTER_TYPE(QenHaptics::QenHapticsVibrator, "QenHaptics.QenHapticsVibrator", QenHaptics::VibratorCore)
