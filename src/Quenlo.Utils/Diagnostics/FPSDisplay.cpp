/*
 * Turns each frame's duration into a rate and shows it as text. Update refreshes the current
 * figure at intervals and the average on each frame it counts, leaving both as strings; LateUpdate
 * then joins those strings with the version for the combined label. A change of active scene
 * empties the sample window, so the average starts again from the new scene's frames.
 */
#include "src/Quenlo.Utils/Diagnostics/FPSDisplay.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "src/Quenlo.Utils/Diagnostics/FrameRateSamples.h"

namespace Quenlo::Kilnworth::DebugOptions {

void FPSDisplay::Awake() {
    lastLowerValuesUpdate = 0.f;
    GetRuntime().OnActiveSceneChanged.Add(this, &FPSDisplay::ChangeScene);
    version = "V " + std::string(engine::Application::Version());
}

// Uses the lookup that may return null, as the runtime can already be gone at teardown.
void FPSDisplay::OnDestroy() {
    if (auto* rt = engine::Runtime::CurrentOrNull()) rt->OnActiveSceneChanged.Remove(this, &FPSDisplay::ChangeScene);
}

void FPSDisplay::ChangeScene(engine::Scene*, engine::Scene*) { allFrameTimes.clear(); }

void FPSDisplay::Update() {
    if (engine::Time::TimeSinceStart() < initializationIgnoreTime) return;
    const float frame = engine::Time::UnscaledDeltaTime();
    // A zero frame time would make 1 / frame infinite, and one such sample would spoil the average
    // until it left the window.
    if (frame <= 0.f) return;
    if (engine::Time::UnscaledTime() > lastFpsUpdate + updateFPSInterval) {
        lastFpsUpdate = engine::Time::UnscaledTime();
        fps = 1.f / frame;
        fpsDisplay = "FPS: " + Quenlo::Utils::Diagnostics::FrameRateText(fps);
        if (engine::ui::Text* label = fpsValue.Get()) label->text = Quenlo::Utils::Diagnostics::FrameRateText(fps);
    }
    // The list holds rates, not times. AddSample adds up the whole window again on each call, so
    // ChangeScene can clear the list without resetting sum.
    average = Quenlo::Utils::Diagnostics::AddSample(allFrameTimes, 1.f / frame, limitForAverage, sum);
    averageDisplay = "AVG: " + Quenlo::Utils::Diagnostics::FrameRateText(average);
    if (engine::ui::Text* label = averageValue.Get()) label->text = Quenlo::Utils::Diagnostics::FrameRateText(average);
}

void FPSDisplay::LateUpdate() {
    if (engine::ui::Text* label = uiText.Get()) label->text = fpsDisplay + "\n" + averageDisplay + "\n" + version;
}

// Gives a rate when the values are durations: 0.01 and 0.03 give 2 / 0.04 = 50.
float FPSDisplay::GetMean(const std::vector<float>& values) {
    float total = 0.f;
    for (float v : values) total += v;
    return total == 0.f ? 0.f : static_cast<float>(values.size()) / total;
}

void FPSDisplay::Describe(engine::Schema<FPSDisplay>& s) {
    s.Field("fpsValue", &FPSDisplay::fpsValue)
        .Field("averageValue", &FPSDisplay::averageValue)
        .Field("tenPercentValue", &FPSDisplay::tenPercentValue)
        .Field("onePercentValue", &FPSDisplay::onePercentValue)
        .Field("initializationIgnoreTime", &FPSDisplay::initializationIgnoreTime)
        .Field("updateFPSInterval", &FPSDisplay::updateFPSInterval)
        .Field("updateLowerValuesInterval", &FPSDisplay::updateLowerValuesInterval)
        .Field("limitForAverage", &FPSDisplay::limitForAverage)
        .Field("uiText", &FPSDisplay::uiText);
}

}  // namespace Quenlo::Kilnworth::DebugOptions

ENGINE_REGISTER_TYPE(Quenlo::Kilnworth::DebugOptions::FPSDisplay, "Quenlo.Kilnworth.DebugOptions.FPSDisplay",
                     engine::Behaviour)
