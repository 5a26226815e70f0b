/*
 * Drives a glow by writing the tint colour of one renderer's material. FakeLight finds the
 * renderer and keeps its authored colour, but does not listen to the cycle itself. DoorLight does:
 * the start events run a ColorFade on the FakeLight of the same object, and the end events set the
 * exact final look.
 */
#include "src/game/DayNightCycle/FakeLight.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/DayNightCycle/CycleManager.h"

namespace Quenlo::Tillbrook::DayNightCycle {

void FakeLight::Awake() {
    for (auto* r : Owner().GetComponentsInChildren<engine::Renderer>(true))
        if (ActiveUnder(r->Owner(), Owner())) {
            // Only the first active renderer becomes the glow; further ones below this object keep
            // their look.
            lightRenderer.Reset(r);
            break;
        }
    auto* material = lightRenderer ? lightRenderer->GetMaterial() : nullptr;
    if (!material || !material->HasColor(TintColorProperty)) {
        engine::Log::Warning("{}'s FakeLight has no renderer with a \"_TintColor\" material: it shows no glow.",
                             Owner().Name());
        // With the reference cleared, ApplyColorFactor returns early and leaves a material without
        // the property alone.
        lightRenderer.Reset();
        return;
    }
    // Read before this component writes the property, as it is the colour that factor 1 restores.
    defaultColor = material->GetColor(TintColorProperty);
}

void FakeLight::ApplyColorFactor(float factor) {
    auto* r = lightRenderer.Get();
    auto* material = r ? r->GetMaterial() : nullptr;
    if (!material) return;
    factor = std::clamp(factor, 0.f, 1.f);
    material->SetColor(TintColorProperty, engine::Lerp(Transparent, defaultColor, factor));
}

void FakeLight::Describe(engine::Schema<FakeLight>&) {}

void DoorLight::Awake() {
    fakeLight.Reset(GetComponent<FakeLight>());
    if (!fakeLight) engine::Log::Warning("{}'s DoorLight has no FakeLight beside it.", Owner().Name());
    // Subscribes even without a glow, since each handler checks the reference again before using
    // it.
    CycleManager::OnStartNight.Add(this, &DoorLight::NightFade);
    CycleManager::OnStartDay.Add(this, &DoorLight::DayFade);
    CycleManager::OnNight.Add(this, &DoorLight::Night);
    CycleManager::OnDay.Add(this, &DoorLight::Day);
}

void DoorLight::OnDestroy() {
    CycleManager::OnStartNight.Remove(this, &DoorLight::NightFade);
    CycleManager::OnStartDay.Remove(this, &DoorLight::DayFade);
    CycleManager::OnNight.Remove(this, &DoorLight::Night);
    CycleManager::OnDay.Remove(this, &DoorLight::Day);
}

void DoorLight::NightFade(float delay) {
    if (fakeLight) StartRoutine(ColorFade(engine::Ref<IColorFactor>(fakeLight.Get()), delay, true));
}

void DoorLight::DayFade(float delay) {
    if (fakeLight) StartRoutine(ColorFade(engine::Ref<IColorFactor>(fakeLight.Get()), delay, false));
}

void DoorLight::Night() {
    // The fade ends short of its goal: with 0.02 of 2 seconds left its factor is 0.99. This sets
    // the full colour, and is also the only step when night is forced without a start event.
    if (auto* f = fakeLight.Get()) f->ApplyColorFactor(1.f);
}

void DoorLight::Day() {
    // The counterpart for day: exactly 0, where the fade may have stopped at a remainder such as
    // 0.01.
    if (auto* f = fakeLight.Get()) f->ApplyColorFactor(0.f);
}

void DoorLight::Describe(engine::Schema<DoorLight>&) {}

}  // namespace Quenlo::Tillbrook::DayNightCycle

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DayNightCycle::FakeLight, "Quenlo.Tillbrook.DayNightCycle.FakeLight",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DayNightCycle::DoorLight, "Quenlo.Tillbrook.DayNightCycle.DoorLight",
                     engine::Behaviour)
