/*
 * Forwards the class-wide save calls to the store object that Instance supplies. Each call asks
 * for the instance again and checks it for null before using the matching Local method, so callers
 * need no check of their own. The variant behind the instance decides how values are kept.
 */
#include "src/Quenlo.SaveSystem/Save.h"
#include "engine/core/Types.h"

namespace Quenlo::SaveSystem {

int32_t Save::GetInt(std::string_view key) {
    Save* save = Instance();
    // Without a store this gives 0; with one, the variant picks the result for an absent key.
    return save ? save->GetIntLocal(key) : 0;
}

float Save::GetFloat(std::string_view key) {
    Save* save = Instance();
    return save ? save->GetFloatLocal(key) : 0.f;
}

std::string Save::GetString(std::string_view key) {
    Save* save = Instance();
    return save ? save->GetStringLocal(key) : std::string();
}

int32_t Save::GetInt(std::string_view key, int32_t defaultValue) {
    Save* save = Instance();
    // The default goes to the variant for an absent key, and is returned here directly when there
    // is no store.
    return save ? save->GetIntLocal(key, defaultValue) : defaultValue;
}

float Save::GetFloat(std::string_view key, float defaultValue) {
    Save* save = Instance();
    return save ? save->GetFloatLocal(key, defaultValue) : defaultValue;
}

std::string Save::GetString(std::string_view key, std::string_view defaultValue) {
    Save* save = Instance();
    // The view is copied into a string, so the result does not depend on the caller's buffer.
    return save ? save->GetStringLocal(key, defaultValue) : std::string(defaultValue);
}

void Save::SetInt(std::string_view key, int32_t value) {
    if (Save* save = Instance()) save->SetIntLocal(key, value);
}

void Save::SetFloat(std::string_view key, float value) {
    if (Save* save = Instance()) save->SetFloatLocal(key, value);
}

void Save::SetString(std::string_view key, std::string_view value) {
    if (Save* save = Instance()) save->SetStringLocal(key, value);
}

bool Save::HasKey(std::string_view key) {
    Save* save = Instance();
    // False means either an absent key or no store, so a caller that seeds a value on false may
    // have its write dropped as well.
    return save && save->HasKeyLocal(key);
}

void Save::DeleteKey(std::string_view key) {
    if (Save* save = Instance()) save->DeleteKeyLocal(key);
}

void Save::DeleteAll() {
    if (Save* save = Instance()) save->DeleteAllLocal();
}

void Save::Checkpoint() {
    if (Save* save = Instance()) save->CheckpointLocal();
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::Save, "Quenlo.SaveSystem.Save", Quenlo::Utils::SingletonSOBase)
