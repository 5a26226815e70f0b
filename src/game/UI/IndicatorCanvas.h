// The canvas that holds the on-screen indicators of world objects, and their registry. It can stack
// indicators that overlap onto one spot, later-registered ones acting as anchors.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Canvas.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::UI {

class SpawnIndicatorInCanvas;

class IndicatorCanvas : public Quenlo::Utils::Singleton<IndicatorCanvas> {
public:
    bool clumpTogetherIndicators = false;
    float minDistanceToClump = 50.f;  // canvas units

    // The canvas on the same object, looked up on first use.
    engine::ui::Canvas* Canvas();
    static void AddIndicator(SpawnIndicatorInCanvas* indicator);
    static bool RemoveIndicator(SpawnIndicatorInCanvas* indicator);

    // Pulls every indicator at most minDistanceToClump from a later-registered anchor onto it; runs late
    // in each frame while clumpTogetherIndicators is set.
    void ClumpIndicators();
    const std::vector<engine::Ref<SpawnIndicatorInCanvas>>& SpawnedIndicators() const { return spawnedIndicators; }

    static void Describe(engine::Schema<IndicatorCanvas>& s);

protected:
    bool SetUp() override;
    void LateUpdate() override {
        if (clumpTogetherIndicators) ClumpIndicators();
    }

private:
    std::vector<engine::Ref<SpawnIndicatorInCanvas>> spawnedIndicators;
    engine::Ref<engine::ui::Canvas> canvas;
};

}  // namespace Quenlo::Tillbrook::UI
