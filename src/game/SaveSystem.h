// The game's own class-wide wrapper of the stored settings: keys as given (an empty prefix), and every
// write flushed to the device at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quenlo::Tillbrook {

class SaveSystem {
public:
    SaveSystem() = delete;

    static constexpr std::string_view GlobalKeyPrefix = "";
    static constexpr bool SaveAfterEverySettingsSet() { return true; }

    static int32_t GetInt(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    // Not flushed: the deletion reaches the device with the next write or the engine's own save.
    static void DeleteKey(std::string_view key);
};

}  // namespace Quenlo::Tillbrook
