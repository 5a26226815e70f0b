// The canvas that holds the on-screen indicators of world objects, and their registry.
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
    // The canvas on the same object, looked up on first use.
    engine::ui::Canvas* Canvas();
    static void AddIndicator(SpawnIndicatorInCanvas* indicator);
    static bool RemoveIndicator(SpawnIndicatorInCanvas* indicator);

    static void Describe(engine::Schema<IndicatorCanvas>& s);

private:
    std::vector<engine::Ref<SpawnIndicatorInCanvas>> spawnedIndicators;
    engine::Ref<engine::ui::Canvas> canvas;
};

}  // namespace Quenlo::Tillbrook::UI
