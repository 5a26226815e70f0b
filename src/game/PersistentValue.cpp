/*
 * Mirrors single values between memory and SaveSystem under a fixed key. Each constructor ends by
 * loading the stored value; later writes update `storedValue` first and then pass it on to the
 * store. Numeric writes go through Clamp, while a missing key reads as 0, an empty string or
 * false.
 */
#include "src/game/PersistentValue.h"

namespace Quenlo::Tillbrook {

namespace {
// Not std::clamp: bounds authored the wrong way round must not be undefined behaviour.
template <class N>
N Clamp(N value, N low, N high) {
    // The low bound is tested first: with bounds 10 and 5, a value of 7 gives 10 and 12 gives 5.
    if (value < low) return low;
    if (value > high) return high;
    return value;
}
}  // namespace

PersistentInt::PersistentInt(std::string key, int32_t minValue, int32_t maxValue)
    : PersistentValue(std::move(key)), minValue(minValue), maxValue(maxValue) {
    // Value() is virtual and pure in the base, so this load has to run in the derived constructor.
    UpdateStoredValue();
}

int32_t PersistentInt::Value() {
    storedValue = SaveSystem::GetInt(key, 0);
    return storedValue;
}

void PersistentInt::SetValue(int32_t value) {
    storedValue = Clamp(value, minValue, maxValue);
    SaveSystem::SetInt(key, storedValue);
}

PersistentFloat::PersistentFloat(std::string key, float minValue, float maxValue)
    : PersistentValue(std::move(key)), minValue(minValue), maxValue(maxValue) {
    UpdateStoredValue();
}

float PersistentFloat::Value() {
    storedValue = SaveSystem::GetFloat(key, 0.f);
    return storedValue;
}

void PersistentFloat::SetValue(float value) {
    storedValue = Clamp(value, minValue, maxValue);
    SaveSystem::SetFloat(key, storedValue);
}

PersistentString::PersistentString(std::string key) : PersistentValue(std::move(key)) { UpdateStoredValue(); }

std::string PersistentString::Value() {
    storedValue = SaveSystem::GetString(key, "");
    return storedValue;
}

void PersistentString::SetValue(std::string value) {
    storedValue = std::move(value);
    SaveSystem::SetString(key, storedValue);
}

PersistentBool::PersistentBool(std::string key) : PersistentValue(std::move(key)) { UpdateStoredValue(); }

bool PersistentBool::Value() {
    // Any non-zero integer reads as true.
    storedValue = SaveSystem::GetInt(key, 0) != 0;
    return storedValue;
}

void PersistentBool::SetValue(bool value) {
    storedValue = value;
    SaveSystem::SetInt(key, value ? 1 : 0);
}

}  // namespace Quenlo::Tillbrook
