/*
 * Switches a whole list of scene objects off, then turns a random few of them on; the header's
 * lifecycle hooks run it when their flag is set.
 */
#include "src/Quenlo.Utils/Components/RandomActiveSceneObjects.h"

#include "engine/core/Random.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void RandomActiveSceneObjects::RandomActive() {
    for (auto& entry : randomActiveSceneObjects)
        if (engine::SceneObject* o = entry.Get()) o->SetActive(false);
    // Picks come out of a copy, so the authored list stays whole for the next run. Erasing a pick
    // keeps it from being drawn twice: with 3 entries and a count of 2, the draws are from 3, then
    // from 2. An empty entry still uses up a draw.
    std::vector<engine::Ref<engine::SceneObject>> candidates = randomActiveSceneObjects;
    for (int32_t i = 0; i < countOfActive && !candidates.empty(); ++i) {
        const size_t pick = engine::Random::Index(candidates.size());
        if (engine::SceneObject* o = candidates[pick].Get()) o->SetActive(true);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void RandomActiveSceneObjects::Describe(engine::Schema<RandomActiveSceneObjects>& s) {
    s.Field("randomActiveSceneObjects", &RandomActiveSceneObjects::randomActiveSceneObjects)
        .Field("countOfActive", &RandomActiveSceneObjects::countOfActive)
        .Field("whenRandomIsCalled", &RandomActiveSceneObjects::whenRandomIsCalled);
    s.Method("RandomActive", &RandomActiveSceneObjects::RandomActive);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::RandomActiveSceneObjects, "Quenlo.Utils.RandomActiveSceneObjects",
                     engine::Behaviour)
