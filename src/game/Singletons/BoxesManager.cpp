/*
 * Keeps the list of spawn areas behind static calls that look up the current manager. Adding and
 * removing report whether the list changed, so without a manager, or with an empty handle, they
 * return false.
 */
#include "src/game/Singletons/BoxesManager.h"

#include <algorithm>

#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Singletons {

bool BoxesManager::SetUp() {
    // When the base refuses the set-up, the list stays untouched.
    if (!Singleton<BoxesManager>::SetUp()) return false;
    spawnAreas.clear();
    spawnAreas.reserve(20);
    return true;
}

bool BoxesManager::AddBoxSpawnAreaToList(const engine::Ref<Interactables::BoxSpawnArea>& area) {
    auto* manager = Instance();
    if (!manager || !area) return false;
    auto& list = manager->spawnAreas;
    // A second registration of the same area is refused, so one removal is enough to take it out.
    if (std::find(list.begin(), list.end(), area) != list.end()) return false;
    list.push_back(area);
    return true;
}

bool BoxesManager::RemoveBoxSpawnAreaFromList(const engine::Ref<Interactables::BoxSpawnArea>& area) {
    auto* manager = Instance();
    if (!manager || !area) return false;
    auto& list = manager->spawnAreas;
    auto it = std::find(list.begin(), list.end(), area);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::BoxesManager, "Quenlo.Tillbrook.Singletons.BoxesManager",
                     Quenlo::Utils::SingletonBase)
