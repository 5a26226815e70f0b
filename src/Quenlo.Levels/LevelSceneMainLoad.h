// Scene components of level loading: LevelSceneMainLoad loads the level of its changer before its scene's
// first frame; LevelSceneChecker marks a scene for code that looks for one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Levels/LevelSceneChanger.h"

namespace Quenlo::Levels {

class LevelSceneMainLoad : public engine::Behaviour {
public:
    engine::Ref<Multi::LevelSceneChanger> levelSceneChanger;

    static void Describe(engine::Schema<LevelSceneMainLoad>& s);

protected:
    void Start() override;
};

class LevelSceneChecker : public engine::Behaviour {};

}  // namespace Quenlo::Levels
