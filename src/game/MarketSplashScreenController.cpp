/*
 * Hides the loader object at Start and switches it on again from LoadFirstScene once the delay has
 * passed.
 */
#include "src/game/MarketSplashScreenController.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Quenlo {

void MarketSplashScreenController::Start() {
    if (engine::SceneObject* loader = screenLoader.Get())
        loader->SetActive(false);
    else
        engine::Log::Warning("MarketSplashScreenController '{}' has no screen loader to show", Owner().Name());
    // Runs last, so the loader is already hidden when the base class begins its own start.
    SplashScreenController::Start();
}

engine::Routine MarketSplashScreenController::LoadFirstScene() {
    // With secondsAfterLogosToLoad at 2, the loader appears after 2.1 seconds.
    co_await engine::Seconds{secondsAfterLogosToLoad + 0.1};
    // Looked up again after the wait, as the object may have gone in the meantime.
    if (engine::SceneObject* loader = screenLoader.Get()) {
        engine::Log::Info("Splash screen: showing the loader '{}'", loader->Name());
        loader->SetActive(true);
    }
}

void MarketSplashScreenController::Describe(engine::Schema<MarketSplashScreenController>& s) {
    s.Field("screenLoader", &MarketSplashScreenController::screenLoader);
}

}  // namespace Quenlo

ENGINE_REGISTER_TYPE(Quenlo::MarketSplashScreenController, "Quenlo.MarketSplashScreenController",
                     Quenlo::Utils::SplashScreenController)
