/*
 * Binds typed handles to keys of the Save store. Each constructor seeds its standard value when
 * the key is absent, and later reads and writes go straight to Save, so handles with the same key
 * share one value. No handle caches anything.
 */
#include "src/Quenlo.SaveSystem/PersistentValues.h"

#include "src/Quenlo.SaveSystem/Save.h"

namespace Quenlo::SaveSystem {

PersistentInt::PersistentInt(std::string key, int32_t standardValue) : Key(std::move(key)) {
    // An existing entry wins over the standard value, which is not kept: if the key is deleted
    // later, Value gives 0.
    if (!Save::HasKey(Key)) Save::SetInt(Key, standardValue);
}
int32_t PersistentInt::Value() const { return Save::GetInt(Key, 0); }
void PersistentInt::SetValue(int32_t value) const { Save::SetInt(Key, value); }

PersistentFloat::PersistentFloat(std::string key, float standardValue) : Key(std::move(key)) {
    if (!Save::HasKey(Key)) Save::SetFloat(Key, standardValue);
}
float PersistentFloat::Value() const { return Save::GetFloat(Key, 0.f); }
void PersistentFloat::SetValue(float value) const { Save::SetFloat(Key, value); }

PersistentString::PersistentString(std::string key, std::string standardValue) : Key(std::move(key)) {
    if (!Save::HasKey(Key)) Save::SetString(Key, standardValue);
}
std::string PersistentString::Value() const { return Save::GetString(Key, ""); }
void PersistentString::SetValue(const std::string& value) const { Save::SetString(Key, value); }

PersistentBool::PersistentBool(std::string key, bool standardValue) : Key(std::move(key)) {
    if (!Save::HasKey(Key)) Save::SetInt(Key, standardValue ? 1 : 0);
}
// Any nonzero stored integer reads as true, though SetValue writes only 1 or 0.
bool PersistentBool::Value() const { return Save::GetInt(Key, 0) != 0; }
void PersistentBool::SetValue(bool value) const { Save::SetInt(Key, value ? 1 : 0); }

}  // namespace Quenlo::SaveSystem
