// The scene's list of stock areas that have started spawning.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Interactables {
class BoxSpawnArea;
}

namespace Quenlo::Tillbrook::Singletons {

class BoxesManager : public Quenlo::Utils::Singleton<BoxesManager> {
public:
    // An area passes itself; the handle is made on its side, as this floor library cannot name its type.
    static bool AddBoxSpawnAreaToList(const engine::Ref<Interactables::BoxSpawnArea>& area);
    static bool RemoveBoxSpawnAreaFromList(const engine::Ref<Interactables::BoxSpawnArea>& area);
    // No manager, or no list.
    static bool InstanceOrListAreInvalid() { return Instance() == nullptr; }
    const std::vector<engine::Ref<Interactables::BoxSpawnArea>>& SpawnAreas() const { return spawnAreas; }

    static void Describe(engine::Schema<BoxesManager>&) {}

protected:
    bool SetUp() override;

private:
    std::vector<engine::Ref<Interactables::BoxSpawnArea>> spawnAreas;
};

}  // namespace Quenlo::Tillbrook::Singletons
