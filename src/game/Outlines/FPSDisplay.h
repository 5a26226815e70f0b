// On-screen frame-rate figures: the current rate, and the mean, worst 10 % and worst 1 % over the last
// 4096 frames, in its labels and as a panel of the debug overlay.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/DebugPanel.h"
#include "engine/ui/Text.h"

class FPSDisplay : public engine::Behaviour, public engine::DebugPanel {
public:
    // A fixed ring, so a long session neither grows the list nor slows the sort.
    static constexpr size_t kKeptFrames = 4096;

    engine::Ref<engine::ui::Text> fpsValue;
    engine::Ref<engine::ui::Text> averageValue;
    engine::Ref<engine::ui::Text> tenPercentValue;
    engine::Ref<engine::ui::Text> onePercentValue;
    float initializationIgnoreTime = 1.f;
    float updateFPSInterval = 0.25f;
    float updateLowerValuesInterval = 1.f;
    std::vector<float> allFrameTimes;  // the ring, in arrival order from `next` once full
    float lastLowerValuesUpdate = 0.f;
    float lastFpsUpdate = 0.f;

    // The count over the sum (frames per second over those frames); 0 for none.
    static float GetMean(const float* durations, size_t count);
    static float GetMean(const std::vector<float>& durations) { return GetMean(durations.data(), durations.size()); }

    // The figures as last shown: current, mean, worst 10 %, worst 1 %.
    const std::string& Figure(size_t which) const { return figures[which]; }

    std::string DebugPanelName() const override { return "Frame rate"; }
    bool DebugPanelListed() const override;
    bool DebugPanelOpen() const override { return panelOpen; }
    void SetDebugPanelOpen(bool open) override { panelOpen = open; }
    void DrawDebugPanel(engine::DebugGui& gui) override;

    static void Describe(engine::Schema<FPSDisplay>& s);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(size_t which, engine::Ref<engine::ui::Text>& label, float value);
    size_t next = 0;
    std::string figures[4] = {"--", "--", "--", "--"};
    bool panelOpen = true;
    std::vector<float> sorted;
};
