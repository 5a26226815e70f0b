// The game's start-up splash: keeps the loader object hidden while the logos play, then switches it on so
// its loading screen takes over.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"

namespace Quenlo {

class MarketSplashScreenController : public Quenlo::Utils::SplashScreenController {
public:
    engine::Ref<engine::SceneObject> screenLoader;

    // After secondsAfterLogosToLoad + 0.1 s, activates screenLoader.
    engine::Routine LoadFirstScene() override;

    static void Describe(engine::Schema<MarketSplashScreenController>& s);

protected:
    void Start() override;
};

}  // namespace Quenlo
