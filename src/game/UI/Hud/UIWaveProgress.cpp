/*
 * Redraws the day's progress from the customers manager's current counts and shows or hides itself
 * as the market phase changes. Both routes meet in UpdateProgressBar, which reads the counts
 * afresh and keeps none between calls. SetUp adds the two listeners and OnDestroy takes them off.
 */
#include "src/game/UI/Hud/UIWaveProgress.h"

#include "engine/core/Types.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::UI {

using Customers::CustomersManager;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

Singletons::CustomerSpawnWaves& UIWaveProgress::CustomerSpawnWaves() {
    return Singletons::SceneParameters::GetSceneParameters().CustomerSpawnWaves();
}

void UIWaveProgress::SetUp() {
    ScreenUI::SetUp();
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &UIWaveProgress::ToggleProgressBarWithPhase);
    CustomersManager::OnCustomersChanged.Add(this, &UIWaveProgress::OnCustomersChanged);
}

void UIWaveProgress::OnDestroy() {
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &UIWaveProgress::ToggleProgressBarWithPhase);
    CustomersManager::OnCustomersChanged.Remove(this, &UIWaveProgress::OnCustomersChanged);
}

void UIWaveProgress::Show() {
    // Filled in before it is shown, so the bar does not open with old values.
    UpdateProgressBar();
    ScreenUI::Show();
}

void UIWaveProgress::UpdateProgressBar() {
    auto* customers = CustomersManager::Instance();
    // With no manager the bar keeps what it last showed.
    if (!customers) return;
    auto& waves = CustomerSpawnWaves();
    const int32_t W = waves.WavesPerDay();
    const int32_t P = waves.CustomersPerWave();
    const int32_t w = customers->CurrentWave();
    const int32_t s = customers->CustomersSpawnedThisWave();
    const int32_t e = customers->CustomersExitedThisWave();
    // Finished waves plus the share of the current wave's customers who have left. With W 4, P 10,
    // w 2 and e 5 it is 1/4 + 5/10/4 = 0.375.
    if (auto* slider = waveFillSlider.Get())
        slider->SetValue(static_cast<float>(w - 1) / static_cast<float>(W) +
                         static_cast<float>(e) / static_cast<float>(P) / static_cast<float>(W));
    // Four waves have three gaps, so icons 0 to 2 are on and the rest are off.
    for (size_t i = 0; i < waveIcons.size(); ++i)
        if (auto* icon = waveIcons[i].Get()) icon->SetActive(static_cast<int32_t>(i) < W - 1);
    for (size_t i = 0; i < waveFillImages.size(); ++i) {
        auto* image = waveFillImages[i].Get();
        if (!image) continue;
        const auto index = static_cast<int32_t>(i);
        // Waves count from 1 and images from 0. With w 3, images 0 and 1 are on, and image 2 joins
        // them once the customers who left reach the number spawned.
        const bool on = index < w - 1 || (index < w && e >= s);
        image->color = on ? iconFillOnColor : iconFillOffColor;
    }
}

void UIWaveProgress::ToggleProgressBarWithPhase(EMarketPhase phase) {
    if (phase == EMarketPhase::Open)
        Show();
    else
        Hide();
}

// The event's numbers are ignored, because the redraw asks the manager itself.
void UIWaveProgress::OnCustomersChanged(int32_t, int32_t, int32_t) { UpdateProgressBar(); }

void UIWaveProgress::Describe(engine::Schema<UIWaveProgress>& s) {
    s.Field("waveFillSlider", &UIWaveProgress::waveFillSlider)
        .Field("waveIcons", &UIWaveProgress::waveIcons)
        .Field("waveFillImages", &UIWaveProgress::waveFillImages)
        .Field("iconFillOffColor", &UIWaveProgress::iconFillOffColor)
        .Field("iconFillOnColor", &UIWaveProgress::iconFillOnColor);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIWaveProgress, "Quenlo.Tillbrook.UI.UIWaveProgress",
                     Quenlo::Tillbrook::UI::ScreenUI)
