/*
 * Runs the loading screen from one coroutine, which Start launches and which does all the work. It
 * depends on the build order of scenes, since the scene to load is found by index. The slider is
 * only a display: the load goes on without one.
 */
#include "src/game/ScreenLoader.h"

#include <cmath>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

void ScreenLoader::Start() { StartRoutine(Load()); }

engine::Routine ScreenLoader::Load() {
    if (auto* s = slider.Get()) s->SetValue(0.f);
    co_await engine::Seconds{0.5};
    auto& rt = GetRuntime();
    // With no active scene the index falls back to -1, so scene 0 is loaded; from build index 2 it
    // is scene 3.
    const int next = (rt.ActiveScene() ? rt.ActiveScene()->BuildIndex() : -1) + 1;
    auto load = rt.Service<engine::SceneLoader>().LoadSceneAsync(next);
    if (!load) co_return;  // the loader has said why
    engine::Log::Info("ScreenLoader: loading '{}'", load->SceneName());
    while (!load->IsDone()) {
        if (auto* s = slider.Get()) {
            const float p = load->Progress();
            const float v = s->Value();
            const float step = engine::Time::DeltaTime() * speed;
            // Closer than one step, the slider takes the progress exactly, so it cannot swing
            // around it. At speed 0.6 and a 0.02 s frame the step is 0.012, so 0.30 moves to 0.312
            // on the way to 0.50.
            if (std::fabs(p - v) < step)
                s->SetValue(p);
            else
                s->SetValue(p > v ? v + step : v - step);
        }
        co_await engine::NextFrame{};
    }
}

void ScreenLoader::Describe(engine::Schema<ScreenLoader>& s) {
    s.Field("slider", &ScreenLoader::slider).Field("speed", &ScreenLoader::speed);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ScreenLoader, "Quenlo.Tillbrook.ScreenLoader", engine::Behaviour)
