// Glow sprites for the night: a renderer's "_TintColor" faded between transparent and its authored colour.
// A door light runs the fades on the glow of its object and snaps to the end look when a transition ends.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Renderer.h"
#include "src/game/DayNightCycle/ColorFade.h"

namespace Quenlo::Tillbrook::DayNightCycle {

class FakeLight : public engine::Behaviour, public IColorFactor {
public:
    static inline const std::string TintColorProperty = "_TintColor";
    static inline const engine::Color Transparent{0.f, 0.f, 0.f, 0.f};

    void ApplyColorFactor(float factor) override;

    static void Describe(engine::Schema<FakeLight>& s);

protected:
    // Applies nothing: the glow keeps its authored colour until the first notification.
    void Awake() override;

private:
    engine::Ref<engine::Renderer> lightRenderer;
    engine::Color defaultColor = Transparent;
};

class DoorLight : public engine::Behaviour {
public:
    static void Describe(engine::Schema<DoorLight>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void NightFade(float delay);
    void DayFade(float delay);
    void Night();
    void Day();

    engine::Ref<FakeLight> fakeLight;
};

}  // namespace Quenlo::Tillbrook::DayNightCycle
