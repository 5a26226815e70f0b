#include "src/game/Singletons/NpcManager.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Singletons {

// No helper registers with the manager yet, so no product is served by one.
bool NpcManager::IsHaveNPC(const Quenlo::Bank::Resource*) { return false; }

void NpcManager::Describe(engine::Schema<NpcManager>&) {}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::NpcManager, "Quenlo.Tillbrook.Singletons.NpcManager",
                     Quenlo::Utils::SingletonBase)
