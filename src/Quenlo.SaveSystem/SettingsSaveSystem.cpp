/*
 * Implements the save store by handing each call to the engine's current stored settings. It holds
 * no values and adds no prefix to keys, so a key here is the same entry that other users of those
 * settings see, the Persistent components among them. The settings object is fetched on each call
 * and not cached.
 */
#include "src/Quenlo.SaveSystem/SettingsSaveSystem.h"

#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"

namespace Quenlo::SaveSystem {

using engine::StoredSettings;

// No default is passed, so the settings' own overload decides what an absent key gives.
int32_t SettingsSaveSystem::GetIntLocal(std::string_view key) const { return StoredSettings::Current().GetInt(key); }
float SettingsSaveSystem::GetFloatLocal(std::string_view key) const { return StoredSettings::Current().GetFloat(key); }
std::string SettingsSaveSystem::GetStringLocal(std::string_view key) const {
    return StoredSettings::Current().GetString(key);
}

// Here the caller's default travels along, so the fallback is chosen inside the settings and no
// separate HasKey check is needed.
int32_t SettingsSaveSystem::GetIntLocal(std::string_view key, int32_t defaultValue) const {
    return StoredSettings::Current().GetInt(key, defaultValue);
}
float SettingsSaveSystem::GetFloatLocal(std::string_view key, float defaultValue) const {
    return StoredSettings::Current().GetFloat(key, defaultValue);
}
std::string SettingsSaveSystem::GetStringLocal(std::string_view key, std::string_view defaultValue) const {
    return StoredSettings::Current().GetString(key, defaultValue);
}

// Only hands the value over; CheckpointLocal does nothing in this variant, so a checkpoint forces
// no write to disk.
void SettingsSaveSystem::SetIntLocal(std::string_view key, int32_t value) {
    StoredSettings::Current().SetInt(key, value);
}
void SettingsSaveSystem::SetFloatLocal(std::string_view key, float value) {
    StoredSettings::Current().SetFloat(key, value);
}
void SettingsSaveSystem::SetStringLocal(std::string_view key, std::string_view value) {
    StoredSettings::Current().SetString(key, value);
}

bool SettingsSaveSystem::HasKeyLocal(std::string_view key) const { return StoredSettings::Current().HasKey(key); }
void SettingsSaveSystem::DeleteKeyLocal(std::string_view key) { StoredSettings::Current().DeleteKey(key); }
// Not limited to keys written through Save: the call goes to the same settings object in which the
// Persistent components keep their values.
void SettingsSaveSystem::DeleteAllLocal() { StoredSettings::Current().DeleteAll(); }

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::SettingsSaveSystem, "Quenlo.SaveSystem.SettingsSaveSystem",
                     Quenlo::SaveSystem::Save)
