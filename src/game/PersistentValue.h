// Values bound to one key of the game's stored settings through Quenlo::Tillbrook::SaveSystem: each write
// is stored and flushed at once, and the last value read or written is kept as `storedValue`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/game/SaveSystem.h"

namespace Quenlo::Tillbrook {

template <class T>
class PersistentValue {
public:
    virtual ~PersistentValue() = default;

    virtual T Value() = 0;
    virtual void SetValue(T value) = 0;

    const std::string& Key() const { return key; }
    bool HasKey() const { return SaveSystem::HasKey(key); }
    // `storedValue` keeps what it held.
    void DeleteMyKey() { SaveSystem::DeleteKey(key); }
    void UpdateStoredValue() { storedValue = Value(); }
    const T& StoredValue() const { return storedValue; }

protected:
    explicit PersistentValue(std::string boundKey) : key(std::move(boundKey)) {}

    std::string key;
    T storedValue{};
};

// Writes are clamped to the bounds; reads return what is stored, even outside them.
class PersistentInt : public PersistentValue<int32_t> {
public:
    PersistentInt(std::string key, int32_t minValue, int32_t maxValue);
    int32_t Value() override;
    void SetValue(int32_t value) override;

    int32_t minValue;
    int32_t maxValue;
};

class PersistentFloat : public PersistentValue<float> {
public:
    PersistentFloat(std::string key, float minValue, float maxValue);
    float Value() override;
    void SetValue(float value) override;

    float minValue;
    float maxValue;
};

class PersistentString : public PersistentValue<std::string> {
public:
    explicit PersistentString(std::string key);
    std::string Value() override;
    void SetValue(std::string value) override;
};

// Stored as the integer 1 or 0.
class PersistentBool : public PersistentValue<bool> {
public:
    explicit PersistentBool(std::string key);
    bool Value() override;
    void SetValue(bool value) override;
};

// "The value is missing": a null pointer or an empty optional.
namespace PersistentValueExtensions {
template <class V>
bool IsInvalid(const V* value) {
    return value == nullptr;
}
template <class V>
bool IsInvalid(const std::optional<V>& value) {
    return !value.has_value();
}
template <class V>
bool IsValid(const V* value) {
    return !IsInvalid(value);
}
template <class V>
bool IsValid(const std::optional<V>& value) {
    return !IsInvalid(value);
}
}  // namespace PersistentValueExtensions

}  // namespace Quenlo::Tillbrook
