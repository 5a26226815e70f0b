// Dark overlay meshes for the night: their material colours fade in at nightfall and out at daybreak.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Renderer.h"
#include "src/game/DayNightCycle/ColorFade.h"

namespace Quenlo::Tillbrook::DayNightCycle {

class DarkMaskMaterials : public engine::Behaviour, public IColorFactor {
public:
    static inline const engine::Color Transparent{0.f, 0.f, 0.f, 0.f};

    void ApplyColorFactor(float factor) override;

    static void Describe(engine::Schema<DarkMaskMaterials>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void NightFade(float delay);
    void DayFade(float delay);

    // Collected once at creation: renderers added later are not faded.
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    std::vector<engine::Color> defaultColor;
};

}  // namespace Quenlo::Tillbrook::DayNightCycle
