/*
 * Drives a logo's canvas group alpha from 0 to 1, holds it there, then returns it to 0. Start
 * hides the logo, so it stays invisible until something runs the routine from Run.
 */
#include "src/Quenlo.Utils/Splash/SplashLogo.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

namespace {
void SetOpacity(const engine::Ref<SplashLogo>& logo, float alpha) {
    if (SplashLogo* l = logo.Get())
        if (auto* group = l->canvas.Get()) group->alpha = alpha;
}

// The routine holds a Ref rather than a raw pointer, because the logo may be destroyed during a
// wait; hence the test after each frame.
engine::Routine RunLogo(engine::Ref<SplashLogo> logo) {
    float t = 0.f;
    while (t < 1.f) {
        SetOpacity(logo, t);
        co_await engine::NextFrame{};
        if (!logo.Get()) co_return;
        // With fadeDuration 2 and a 0.02 s frame, t grows by 0.01, about 100 frames per fade.
        t += engine::Time::DeltaTime() / logo->fadeDuration;
    }
    SetOpacity(logo, 1.f);
    co_await engine::Seconds{logo->duration};
    t = 0.f;
    while (logo.Get() && t < 1.f) {
        SetOpacity(logo, 1.f - t);
        co_await engine::NextFrame{};
        if (!logo.Get()) co_return;
        t += engine::Time::DeltaTime() / logo->fadeDuration;
    }
    SetOpacity(logo, 0.f);
}
}  // namespace

engine::Routine SplashLogo::Run() { return RunLogo(engine::Ref<SplashLogo>(this)); }

void SplashLogo::Start() {
    if (!canvas.Get()) engine::Log::Warning("SplashLogo '{}' has no canvas group to fade", Owner().Name());
    SetOpacity(engine::Ref<SplashLogo>(this), 0.f);
}

void SplashLogo::Describe(engine::Schema<SplashLogo>& s) {
    s.Field("canvas", &SplashLogo::canvas)
        .Field("fadeDuration", &SplashLogo::fadeDuration)
        .Field("duration", &SplashLogo::duration);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::SplashLogo, "Quenlo.Utils.SplashLogo", engine::Behaviour)
