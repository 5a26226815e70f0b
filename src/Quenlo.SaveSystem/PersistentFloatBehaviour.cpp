/*
 * Keeps one float in the engine's stored settings, raising the load events for a stored number and
 * a default alike.
 */
#include "src/Quenlo.SaveSystem/PersistentFloatBehaviour.h"

#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"

namespace Quenlo::SaveSystem {

bool PersistentFloatBehaviour::HasKey() const { return engine::StoredSettings::Current().HasKey(Key()); }

float PersistentFloatBehaviour::Load(float defaultValue) {
    return InternalLoad(engine::StoredSettings::Current().GetFloat(Key(), defaultValue));
}

void PersistentFloatBehaviour::Save(float saved) {
    // Handlers run before the write, so one that reads this key from the settings still finds the
    // earlier number.
    PersistentBehaviour::Save(saved);
    engine::StoredSettings::Current().SetFloat(Key(), saved);
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::PersistentFloatBehaviour, "Quenlo.SaveSystem.PersistentFloatBehaviour",
                     Quenlo::SaveSystem::PersistentBehaviourBase)
