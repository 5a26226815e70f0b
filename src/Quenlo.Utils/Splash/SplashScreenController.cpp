/*
 * Runs the splash as a chain of routines: Start launches Sequence, which waits a frame, raises the
 * started event, waits for ShowLogos, raises the finished event and launches LoadFirstScene.
 * ShowLogos and LoadFirstScene are virtual, so a subclass can replace either step while the order
 * of events stays.
 */
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void SplashScreenController::Start() { StartRoutine(Sequence()); }

engine::Routine SplashScreenController::Sequence() {
    // The frame's wait lets listeners that come up with the scene (analytics) subscribe first.
    co_await engine::NextFrame{};
    engine::Log::Info("Splash screen: started with {} logos", splashLogos.size());
    OnSplashScreenStarted.Invoke();
    co_await ShowLogos();
    engine::Log::Info("Splash screen: all logos shown");
    OnAllLogosShowed.Invoke();
    StartRoutine(LoadFirstScene());
}

engine::Routine SplashScreenController::ShowLogos() {
    for (size_t i = 0; i < splashLogos.size(); ++i) {
        SplashLogo* logo = splashLogos[i].Get();
        if (!logo) continue;
        // The name is copied before the wait, since the logo may be destroyed while its routine
        // runs.
        const std::string name = logo->Owner().Name();
        co_await logo->Run();
        engine::Log::Info("Splash screen: logo '{}' shown", name);
    }
}

engine::Routine SplashScreenController::LoadFirstScene() {
    co_await engine::Seconds{secondsAfterLogosToLoad + 0.1};
    auto& rt = GetRuntime();
    // Without an active scene the index is -1, so scene 0 is loaded; from scene 0 it is scene 1.
    const int current = rt.ActiveScene() ? rt.ActiveScene()->BuildIndex() : -1;
    rt.Service<engine::SceneLoader>().LoadScene(current + 1);
}

void SplashScreenController::Describe(engine::Schema<SplashScreenController>& s) {
    s.Field("splashLogos", &SplashScreenController::splashLogos)
        .Field("secondsAfterLogosToLoad", &SplashScreenController::secondsAfterLogosToLoad);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::SplashScreenController, "Quenlo.Utils.SplashScreenController", engine::Behaviour)
