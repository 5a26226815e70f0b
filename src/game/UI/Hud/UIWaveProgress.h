// The wave progress bar of the Open phase: the day's progress on a slider, a marker between waves and an
// icon per wave that turns on once the wave is over.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/UI/Hud/ScreenUI.h"

namespace Quenlo::Tillbrook::UI {

class UIWaveProgress : public ScreenUI {
public:
    engine::Ref<engine::ui::Slider> waveFillSlider;
    std::vector<engine::Ref<engine::SceneObject>> waveIcons;
    std::vector<engine::Ref<engine::ui::Image>> waveFillImages;
    engine::Color iconFillOffColor{0.5f, 0.5f, 0.5f, 1.f};
    engine::Color iconFillOnColor{0.f, 1.f, 0.f, 1.f};

    static Singletons::CustomerSpawnWaves& CustomerSpawnWaves();

    void SetUp() override;
    void Show() override;
    void UpdateProgressBar();
    void ToggleProgressBarWithPhase(Singletons::EMarketPhase phase);
    void OnCustomersChanged(int32_t customersSpawned, int32_t customersLeft, int32_t customersBeforeClose);

    static void Describe(engine::Schema<UIWaveProgress>& s);

protected:
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook::UI
