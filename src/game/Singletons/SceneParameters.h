// The scene's pointer to its tuning asset, and the one place every tuning read goes through.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Singletons {

class SceneParameters : public Quenlo::Utils::Singleton<SceneParameters> {
public:
    engine::Ref<GlobalParameters> sceneParameters;
    int32_t targetFPS = -1;  // -1 leaves the platform's frame rate

    // The scene's asset. A scene without one (or without its asset) logs an error once and reads the
    // default asset, so a tuning read never dereferences nothing.
    static GlobalParameters& GetSceneParameters();

    static void Describe(engine::Schema<SceneParameters>& s);

protected:
    bool SetUp() override;
};

}  // namespace Quenlo::Tillbrook::Singletons
