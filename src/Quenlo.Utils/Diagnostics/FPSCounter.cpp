/*
 * Measures the frame rate on one shared instance and shows it on a label. Update takes the samples
 * and formats the strings, and LateUpdate joins them with the version into the label. The static
 * functions go through Instance() and, without one, do nothing or give 0 or false. Stopping halts
 * the measuring while the label keeps its last figures.
 */
#include "src/Quenlo.Utils/Diagnostics/FPSCounter.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "src/Quenlo.Utils/Diagnostics/FrameRateSamples.h"

namespace Quenlo::Utils::FPS {

bool FPSCounter::SetUp() {
    // If the base refuses the set-up, the event is left alone and subscribed is not set, which
    // makes OnDestroy skip the removal.
    if (!Singleton::SetUp()) return false;
    canvas.Reset(GetComponent<engine::ui::Canvas>());
    GetRuntime().OnActiveSceneChanged.Add(this, &FPSCounter::ChangeScene);
    subscribed = true;
    version = "V " + std::string(engine::Application::Version());
    return true;
}

void FPSCounter::OnDestroy() {
    if (!subscribed) return;
    if (auto* rt = engine::Runtime::CurrentOrNull()) rt->OnActiveSceneChanged.Remove(this, &FPSCounter::ChangeScene);
    subscribed = false;
}

void FPSCounter::ChangeScene(engine::Scene*, engine::Scene*) { allFrameTimes.clear(); }

void FPSCounter::Update() {
    if (isStopped || engine::Time::TimeSinceStart() < initializationIgnoreTime) return;
    // Unscaled time keeps slow motion or a pause from changing the reading.
    const float frame = engine::Time::UnscaledDeltaTime();
    // A frame of no duration has no rate; counting it would poison the average for good.
    if (frame <= 0.f) return;
    // The shown rate is that of a single frame, refreshed once per interval: a frame of 0.025 s
    // reads as 40. The average below takes in every frame that gets this far.
    if (engine::Time::UnscaledTime() > lastFpsUpdate + updateFPSInterval) {
        lastFpsUpdate = engine::Time::UnscaledTime();
        fps = 1.f / frame;
        fpsDisplay = "FPS: " + Diagnostics::FrameRateText(fps);
    }
    average = Diagnostics::AddSample(allFrameTimes, 1.f / frame, limitForAverage, sum);
    averageDisplay = "AVG: " + Diagnostics::FrameRateText(average);
}

void FPSCounter::LateUpdate() {
    if (engine::ui::Text* label = uiText.Get()) label->text = fpsDisplay + "\n" + averageDisplay + "\n" + version;
}

float FPSCounter::CurrentFPS() {
    FPSCounter* i = Instance();
    return i ? i->fps : 0.f;
}

float FPSCounter::AverageFPS() {
    FPSCounter* i = Instance();
    return i ? i->average : 0.f;
}

bool FPSCounter::IsStopped() {
    FPSCounter* i = Instance();
    return i && i->isStopped;
}

void FPSCounter::Stop() {
    if (FPSCounter* i = Instance()) i->isStopped = true;
}

void FPSCounter::Continue() {
    if (FPSCounter* i = Instance()) i->isStopped = false;
}

void FPSCounter::Toggle() {
    FPSCounter* i = Instance();
    if (!i) return;
    // Only the children are switched, not the counter's own object, so hiding the display does not
    // stop the measuring. The loop runs over a copy of the child list.
    std::vector<engine::Transform*> children = i->GetTransform().Children();
    for (auto* child : children) child->Owner().SetActive(!child->Owner().ActiveInHierarchy());
}

void FPSCounter::Describe(engine::Schema<FPSCounter>& s) {
    s.Field("hideUI", &FPSCounter::hideUI)
        .Field("uiText", &FPSCounter::uiText)
        .Field("initializationIgnoreTime", &FPSCounter::initializationIgnoreTime)
        .Field("updateFPSInterval", &FPSCounter::updateFPSInterval)
        .Field("limitForAverage", &FPSCounter::limitForAverage);
}

}  // namespace Quenlo::Utils::FPS

ENGINE_REGISTER_TYPE(Quenlo::Utils::FPS::FPSCounter, "Quenlo.Utils.FPS.FPSCounter", Quenlo::Utils::SingletonBase)
