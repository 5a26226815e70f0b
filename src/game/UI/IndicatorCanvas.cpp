/*
 * Keeps the list of indicators in the order they registered and, when asked, moves close ones onto
 * a shared spot. AddIndicator and RemoveIndicator are static and go through the singleton, doing
 * nothing when there is none.
 */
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
    // A second registration is ignored, so an indicator has one place in the order that
    // ClumpIndicators relies on.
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

bool IndicatorCanvas::SetUp() {
    if (!Singleton::SetUp()) return false;
    spawnedIndicators.reserve(50);
    return true;
}

void IndicatorCanvas::ClumpIndicators() {
    const size_t n = spawnedIndicators.size();
    // Also guards the loop below: with an empty list, n - 1 would wrap round to a huge unsigned
    // value.
    if (n < 2) return;
    // Runs from the last registered to the first, using positions already moved. With x at 0, 40
    // and 80 and a limit of 50, the anchor at 80 pulls in 40; the moved one is then 80 away from
    // 0, so the result is 0, 80, 80.
    for (size_t i = n - 1; i >= 1; --i) {
        SpawnIndicatorInCanvas* anchor = spawnedIndicators[i].Get();
        engine::ui::RectTransform* anchorRect = anchor ? anchor->Indicator() : nullptr;
        // The flag is asked of the anchor alone; an indicator with it off can still be pulled.
        if (!anchorRect || !anchor->ClumpThisIndicator()) continue;
        const engine::Vec3 a = anchorRect->AnchoredPosition3D();
        for (size_t j = 0; j < i; ++j) {
            SpawnIndicatorInCanvas* other = spawnedIndicators[j].Get();
            engine::ui::RectTransform* rect = other ? other->Indicator() : nullptr;
            if (rect && glm::distance(a, rect->AnchoredPosition3D()) <= minDistanceToClump)
                rect->SetAnchoredPosition3D(a);
        }
    }
}

void IndicatorCanvas::Describe(engine::Schema<IndicatorCanvas>& s) {
    s.Field("clumpTogetherIndicators", &IndicatorCanvas::clumpTogetherIndicators)
        .Field("minDistanceToClump", &IndicatorCanvas::minDistanceToClump);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::IndicatorCanvas, "Quenlo.Tillbrook.UI.IndicatorCanvas",
                     Quenlo::Utils::SingletonBase)
