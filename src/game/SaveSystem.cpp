/*
 * Reads and writes integers, floats and strings in the engine's stored settings. Keys are built in
 * one place for reading, writing, checking and deleting, so a value is found under the same full
 * key it was stored with. Each setter ends in a flush.
 */
#include "src/game/SaveSystem.h"

#include "engine/storage/StoredSettings.h"

namespace Quenlo::Tillbrook {

namespace {

engine::StoredSettings& Settings() { return engine::StoredSettings::Current(); }

// Changing the prefix would put values already stored out of reach of this class.
std::string Prefixed(std::string_view key) {
    std::string full(SaveSystem::GlobalKeyPrefix);
    full += key;
    return full;
}

// Saves once per write, so setting three values in a row saves three times.
void Flush() {
    if (SaveSystem::SaveAfterEverySettingsSet()) Settings().Save();
}

}  // namespace

// The short getters cannot tell a missing key from a stored 0 or empty string; HasKey can.
int32_t SaveSystem::GetInt(std::string_view key) { return GetInt(key, 0); }
int32_t SaveSystem::GetInt(std::string_view key, int32_t defaultValue) {
    return Settings().GetInt(Prefixed(key), defaultValue);
}
float SaveSystem::GetFloat(std::string_view key) { return GetFloat(key, 0.f); }
float SaveSystem::GetFloat(std::string_view key, float defaultValue) {
    return Settings().GetFloat(Prefixed(key), defaultValue);
}
std::string SaveSystem::GetString(std::string_view key) { return GetString(key, {}); }
std::string SaveSystem::GetString(std::string_view key, std::string_view defaultValue) {
    return Settings().GetString(Prefixed(key), defaultValue);
}

void SaveSystem::SetInt(std::string_view key, int32_t value) {
    Settings().SetInt(Prefixed(key), value);
    Flush();
}
void SaveSystem::SetFloat(std::string_view key, float value) {
    Settings().SetFloat(Prefixed(key), value);
    Flush();
}
void SaveSystem::SetString(std::string_view key, std::string_view value) {
    Settings().SetString(Prefixed(key), value);
    Flush();
}

bool SaveSystem::HasKey(std::string_view key) { return Settings().HasKey(Prefixed(key)); }
void SaveSystem::DeleteKey(std::string_view key) { Settings().DeleteKey(Prefixed(key)); }

}  // namespace Quenlo::Tillbrook
