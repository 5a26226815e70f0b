#include "src/game/UI/IndicatorCanvas.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace Quenlo::Tillbrook::UI {

engine::ui::Canvas* IndicatorCanvas::Canvas() {
    if (!canvas) canvas.Reset(GetComponent<engine::ui::Canvas>());
    return canvas.Get();
}

void IndicatorCanvas::AddIndicator(SpawnIndicatorInCanvas* indicator) {
    auto* self = Instance();
    if (!self || !indicator) return;
    auto& list = self->spawnedIndicators;
    if (std::find(list.begin(), list.end(), indicator) == list.end()) list.emplace_back(indicator);
}

bool IndicatorCanvas::RemoveIndicator(SpawnIndicatorInCanvas* indicator) {
    auto* self = Instance();
    if (!self || !indicator) return false;
    auto& list = self->spawnedIndicators;
    auto it = std::find(list.begin(), list.end(), indicator);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void IndicatorCanvas::Describe(engine::Schema<IndicatorCanvas>&) {}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::IndicatorCanvas, "Quenlo.Tillbrook.UI.IndicatorCanvas",
                     Quenlo::Utils::SingletonBase)
