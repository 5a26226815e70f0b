#include "src/game/Outlines/FPSDisplay.h"

#include <algorithm>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/services/NumberText.h"

void FPSDisplay::Show(size_t which, engine::Ref<engine::ui::Text>& label, float value) {
    figures[which] = engine::NumberText::Format(value, "00.0");
    if (engine::ui::Text* text = label.Get()) text->text = figures[which];
}

bool FPSDisplay::DebugPanelListed() const { return Owner().IsLive() && Owner().ActiveInHierarchy(); }

void FPSDisplay::DrawDebugPanel(engine::DebugGui& gui) {
    static const char* const names[4] = {"Current", "Mean", "Worst 10 %", "Worst 1 %"};
    for (size_t i = 0; i < 4; ++i) gui.Label(std::string(names[i]) + ": " + figures[i] + " fps");
}

void FPSDisplay::Awake() {
    allFrameTimes.clear();
    allFrameTimes.reserve(kKeptFrames);
    sorted.reserve(kKeptFrames);
    next = 0;
    lastLowerValuesUpdate = 0.f;
}

float FPSDisplay::GetMean(const float* durations, size_t count) {
    float total = 0.f;
    for (size_t i = 0; i < count; ++i) total += durations[i];
    return total > 0.f ? static_cast<float>(count) / total : 0.f;
}

void FPSDisplay::Update() {
    if (engine::Time::TimeSinceStart() < initializationIgnoreTime) return;
    const float frame = engine::Time::UnscaledDeltaTime();
    const float now = engine::Time::UnscaledTime();
    if (now > lastFpsUpdate + updateFPSInterval) {
        lastFpsUpdate = now;
        if (frame > 0.f) Show(0, fpsValue, 1.f / frame);
    }
    if (allFrameTimes.size() < kKeptFrames)
        allFrameTimes.push_back(frame);
    else
        allFrameTimes[next] = frame;
    next = (next + 1) % kKeptFrames;
    if (now > lastLowerValuesUpdate + updateLowerValuesInterval) {
        lastLowerValuesUpdate = now;
        sorted.assign(allFrameTimes.begin(), allFrameTimes.end());
        std::sort(sorted.begin(), sorted.end(), std::greater<float>());
        const size_t count = sorted.size();
        Show(1, averageValue, GetMean(sorted.data(), count));
        Show(2, tenPercentValue, GetMean(sorted.data(), (count + 9) / 10));
        Show(3, onePercentValue, GetMean(sorted.data(), (count + 99) / 100));
    }
}

void FPSDisplay::Describe(engine::Schema<FPSDisplay>& s) {
    s.Field("fpsValue", &FPSDisplay::fpsValue)
        .Field("averageValue", &FPSDisplay::averageValue)
        .Field("tenPercentValue", &FPSDisplay::tenPercentValue)
        .Field("onePercentValue", &FPSDisplay::onePercentValue)
        .Field("initializationIgnoreTime", &FPSDisplay::initializationIgnoreTime)
        .Field("updateFPSInterval", &FPSDisplay::updateFPSInterval)
        .Field("updateLowerValuesInterval", &FPSDisplay::updateLowerValuesInterval);
}

ENGINE_REGISTER_TYPE(FPSDisplay, "FPSDisplay", engine::Behaviour)
