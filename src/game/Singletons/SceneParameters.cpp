/*
 * Finds the tuning asset for every caller, falling back to the default one, and applies the
 * scene's frame rate at set-up.
 */
#include "src/game/Singletons/SceneParameters.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Singletons {

namespace {
// One error per missing asset, not one per tuning read.
engine::Ref<GlobalParameters> fallback;
}  // namespace

GlobalParameters& SceneParameters::GetSceneParameters() {
    auto* scene = Instance();
    // Checked at each call, so a scene that has its own asset is used even after the fallback was
    // loaded.
    if (scene && scene->sceneParameters) return *scene->sceneParameters;
    if (!fallback) {
        engine::Log::Error("SceneParameters is null.");
        fallback.Reset(GlobalParameters::GetInstance(GlobalParameters::DefaultFilename));
    }
    return *fallback;
}

bool SceneParameters::SetUp() {
    bool kept = Singleton::SetUp();
    // Applied even when the base set-up returns false; that result still goes back to the caller.
    engine::Time::SetTargetFrameRate(targetFPS);
    return kept;
}

void SceneParameters::Describe(engine::Schema<SceneParameters>& s) {
    s.Field("sceneParameters", &SceneParameters::sceneParameters).Field("targetFPS", &SceneParameters::targetFPS);
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::SceneParameters, "Quenlo.Tillbrook.Singletons.SceneParameters",
                     Quenlo::Utils::SingletonBase)
