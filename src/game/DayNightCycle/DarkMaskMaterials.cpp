/*
 * Fades the main colours of child mesh materials between transparent and the colours they had at
 * creation. Awake records renderers and colours in two parallel lists, and each start event of the
 * cycle then runs a ColorFade that calls back into ApplyColorFactor.
 */
#include "src/game/DayNightCycle/DarkMaskMaterials.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/DayNightCycle/CycleManager.h"

namespace Quenlo::Tillbrook::DayNightCycle {

void DarkMaskMaterials::Awake() {
    for (auto* r : Owner().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // A child switched off at this point is left out for good, even if it is activated later.
        if (!ActiveUnder(r->Owner(), Owner())) continue;
        auto* material = r->GetMaterial();
        renderers.emplace_back(r);
        // A renderer without a material still gets an entry, so that one index fits both lists.
        defaultColor.push_back(material ? material->MainColor() : Transparent);
    }
    // Has to come after the loop, which reads the authored colours that this call overwrites.
    ApplyColorFactor(0.f);
    CycleManager::OnStartNight.Add(this, &DarkMaskMaterials::NightFade);
    CycleManager::OnStartDay.Add(this, &DarkMaskMaterials::DayFade);
}

void DarkMaskMaterials::OnDestroy() {
    CycleManager::OnStartNight.Remove(this, &DarkMaskMaterials::NightFade);
    CycleManager::OnStartDay.Remove(this, &DarkMaskMaterials::DayFade);
}

void DarkMaskMaterials::ApplyColorFactor(float factor) {
    // Halfway, at factor 0.5, an authored alpha of 0.8 becomes 0.4.
    factor = std::clamp(factor, 0.f, 1.f);
    for (size_t i = 0; i < renderers.size(); ++i)
        if (auto* r = renderers[i].Get())
            if (auto* material = r->GetMaterial())
                material->SetMainColor(engine::Lerp(Transparent, defaultColor[i], factor));
}

void DarkMaskMaterials::NightFade(float delay) {
    StartRoutine(ColorFade(engine::Ref<IColorFactor>(this), delay, true));
}

void DarkMaskMaterials::DayFade(float delay) { StartRoutine(ColorFade(engine::Ref<IColorFactor>(this), delay, false)); }

void DarkMaskMaterials::Describe(engine::Schema<DarkMaskMaterials>&) {}

}  // namespace Quenlo::Tillbrook::DayNightCycle

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DayNightCycle::DarkMaskMaterials,
                     "Quenlo.Tillbrook.DayNightCycle.DarkMaskMaterials", engine::Behaviour)
