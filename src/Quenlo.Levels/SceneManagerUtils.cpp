/*
 * Reloads the active scene by passing its own name to the scene loader, with the loader's default
 * mode.
 */
#include "src/Quenlo.Levels/SceneManagerUtils.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"

namespace Quenlo::Levels {

void SceneManagerUtils::Reload() {
    auto& rt = engine::Runtime::Current();
    if (engine::Scene* active = rt.ActiveScene()) rt.Service<engine::SceneLoader>().LoadScene(active->Name());
}

}  // namespace Quenlo::Levels
