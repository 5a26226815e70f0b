// Typed handles that bind one value to one key of the save store.
#pragma once

#include <cstdint>
#include <string>

namespace Quenlo::SaveSystem {

// Writes the standard value at construction when the key is not stored yet.
class PersistentInt {
public:
    PersistentInt(std::string key, int32_t standardValue);
    int32_t Value() const;
    void SetValue(int32_t value) const;

    std::string Key;
};

class PersistentFloat {
public:
    PersistentFloat(std::string key, float standardValue);
    float Value() const;
    void SetValue(float value) const;

    std::string Key;
};

class PersistentString {
public:
    PersistentString(std::string key, std::string standardValue);
    std::string Value() const;
    void SetValue(const std::string& value) const;

    std::string Key;
};

// Stored as the integer 1 or 0.
class PersistentBool {
public:
    PersistentBool(std::string key, bool standardValue);
    bool Value() const;
    void SetValue(bool value) const;

    std::string Key;
};

}  // namespace Quenlo::SaveSystem
