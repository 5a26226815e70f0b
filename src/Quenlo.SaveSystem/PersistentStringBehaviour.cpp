/*
 * Keeps one string in the engine's stored settings, raising the load events for stored text and a
 * default alike.
 */
#include "src/Quenlo.SaveSystem/PersistentStringBehaviour.h"

#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"

namespace Quenlo::SaveSystem {

bool PersistentStringBehaviour::HasKey() const { return engine::StoredSettings::Current().HasKey(Key()); }

std::string PersistentStringBehaviour::Load(std::string defaultValue) {
    return InternalLoad(engine::StoredSettings::Current().GetString(Key(), defaultValue));
}

void PersistentStringBehaviour::Save(std::string saved) {
    // The base call only notifies; the write below is what stores the text, so an override must
    // keep both.
    PersistentBehaviour::Save(saved);
    engine::StoredSettings::Current().SetString(Key(), saved);
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::PersistentStringBehaviour, "Quenlo.SaveSystem.PersistentStringBehaviour",
                     Quenlo::SaveSystem::PersistentBehaviourBase)
