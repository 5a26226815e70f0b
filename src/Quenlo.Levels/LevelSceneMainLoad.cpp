/*
 * Begins level loading when the component starts, by calling the changer's LoadLevel without
 * arguments, which finds the scene name itself. LevelSceneChecker is registered here too; it has
 * no fields or behaviour, so its presence is all it offers.
 */
#include "src/Quenlo.Levels/LevelSceneMainLoad.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Quenlo::Levels {

void LevelSceneMainLoad::Start() {
    if (auto* changer = levelSceneChanger.Get())
        changer->LoadLevel();
    else
        engine::Log::Error("LevelSceneMainLoad '{}' has no level scene changer; no level is loaded", Owner().Name());
}

void LevelSceneMainLoad::Describe(engine::Schema<LevelSceneMainLoad>& s) {
    s.Field("levelSceneChanger", &LevelSceneMainLoad::levelSceneChanger);
}

}  // namespace Quenlo::Levels

ENGINE_REGISTER_TYPE(Quenlo::Levels::LevelSceneMainLoad, "Quenlo.Levels.LevelSceneMainLoad", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Levels::LevelSceneChecker, "Quenlo.Levels.LevelSceneChecker", engine::Behaviour)
