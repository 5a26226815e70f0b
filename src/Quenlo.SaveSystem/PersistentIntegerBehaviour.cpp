/*
 * Keeps one 32-bit integer in the engine's stored settings, raising the load events for a stored
 * number and a default alike.
 */
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"

#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"

namespace Quenlo::SaveSystem {

bool PersistentIntegerBehaviour::HasKey() const { return engine::StoredSettings::Current().HasKey(Key()); }

int32_t PersistentIntegerBehaviour::Load(int32_t defaultValue) {
    return InternalLoad(engine::StoredSettings::Current().GetInt(Key(), defaultValue));
}

void PersistentIntegerBehaviour::Save(int32_t saved) {
    // The key for the write is composed after the handlers return, so a handler that changes the
    // key redirects this write.
    PersistentBehaviour::Save(saved);
    engine::StoredSettings::Current().SetInt(Key(), saved);
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::PersistentIntegerBehaviour, "Quenlo.SaveSystem.PersistentIntegerBehaviour",
                     Quenlo::SaveSystem::PersistentBehaviourBase)
