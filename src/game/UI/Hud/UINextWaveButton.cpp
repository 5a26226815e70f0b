/*
 * Drives two HUD elements that show and hide their children. The wave button listens to customer
 * changes, asks CustomersManager whether another wave may be called, and hides when the market
 * leaves the Open phase. The sector popup listens for sector purchases and opens for the one
 * sector and upgrade level it is set up for. Each subscribes as it starts up and unsubscribes in
 * OnDestroy.
 */
#include "src/game/UI/Hud/UINextWaveButton.h"

#include <fmt/format.h>

#include "engine/core/Types.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::UI {

using Customers::CustomersManager;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

Singletons::CustomerSpawnWaves& UINextWaveButton::CustomerSpawnWaves() {
    return Singletons::SceneParameters::GetSceneParameters().CustomerSpawnWaves();
}

void UINextWaveButton::Awake() {
    if (auto* button = nextWaveButton.Get()) button->onClick.AddListener(this, &UINextWaveButton::NextWaveButtonClick);
    CustomersManager::OnCustomersChanged.Add(this, &UINextWaveButton::CheckEnabledWaveButton);
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &UINextWaveButton::HideButtonOnClose);
}

// Starts hidden until a customer event reports that a wave can be called. The virtual Hide is
// used, so the closing tween plays here as well.
void UINextWaveButton::Start() { Hide(); }

void UINextWaveButton::OnDestroy() {
    if (auto* button = nextWaveButton.Get())
        button->onClick.RemoveListener(this, &UINextWaveButton::NextWaveButtonClick);
    CustomersManager::OnCustomersChanged.Remove(this, &UINextWaveButton::CheckEnabledWaveButton);
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &UINextWaveButton::HideButtonOnClose);
}

// The counts in the event are not used; the decision comes from the manager's current state.
// Without a manager both text and visibility stay as they were.
void UINextWaveButton::CheckEnabledWaveButton(int32_t, int32_t, int32_t) {
    auto* customers = CustomersManager::Instance();
    if (!customers) return;
    // The label is the configured wave size plus the suffix, so 12 with the suffix "guests" reads
    // "12 guests". It is set before Show, so the button never opens with an old size.
    if (auto* label = waveSizeText.Get())
        label->text = fmt::format("{} {}", CustomerSpawnWaves().CustomersPerWave(), sizeTextSuffix);
    if (customers->CanGoToNextWave())
        Show();
    else
        Hide();
}

// Only ever hides. Entering Open does not show the button; that waits for the next customer event.
void UINextWaveButton::HideButtonOnClose(EMarketPhase phase) {
    if (phase != EMarketPhase::Open) Hide();
}

void UINextWaveButton::Show() {
    if (auto* tween = openAnimation.Get()) {
        // Rewinding first makes the tween run from its beginning even if an earlier run finished
        // or was cut short.
        tween->Rewind();
        tween->Play();
    }
    ShowHideChildren::Show();
}

void UINextWaveButton::Hide() {
    if (auto* tween = closeAnimation.Get()) {
        tween->Rewind();
        tween->Play();
    }
    ShowHideChildren::Hide();
}

void UINextWaveButton::Describe(engine::Schema<UINextWaveButton>& s) {
    using B = UINextWaveButton;
    s.Field("nextWaveButton", &B::nextWaveButton)
        .Field("waveSizeText", &B::waveSizeText)
        .Field("sizeTextSuffix", &B::sizeTextSuffix)
        .Field("openAnimation", &B::openAnimation)
        .Field("closeAnimation", &B::closeAnimation);
    s.Method("NextWaveButtonClick", &B::NextWaveButtonClick);
}

void UIExpansionPopup::Start() { StartRoutine(SubscribeAfterAFrame()); }

engine::Routine UIExpansionPopup::SubscribeAfterAFrame() {
    if (auto* button = okButton.Get()) button->onClick.AddListener(this, &UIExpansionPopup::HideVirtual);
    // The sector event is joined a frame late, so purchases announced before then do not open the
    // popup. The OK button is already wired by that time.
    co_await engine::NextFrame{};
    Sectors::BuyableSectorBehavior::OnBuySector.Add(this, &UIExpansionPopup::OnBeforeAnyExpansion);
}

void UIExpansionPopup::OnDestroy() {
    if (auto* button = okButton.Get()) button->onClick.RemoveListener(this, &UIExpansionPopup::HideVirtual);
    Sectors::BuyableSectorBehavior::OnBuySector.Remove(this, &UIExpansionPopup::OnBeforeAnyExpansion);
}

void UIExpansionPopup::OnBeforeAnyExpansion(Sectors::BuyableSectorBehavior* buyableSector) {
    auto* upgrade = marketUpgrade.Get();
    // The level must equal marketNumber exactly: with marketNumber 2, a purchase at level 1 or 3
    // is ignored.
    if (!upgrade || !buyableSector || upgrade->Level() != marketNumber) return;
    // The null test matters because a sector without a resource would otherwise equal an unset
    // sector reference and open the popup.
    if (buyableSector->Resource() && buyableSector->Resource() == sector.Get()) Show();
}

void UIExpansionPopup::Describe(engine::Schema<UIExpansionPopup>& s) {
    using P = UIExpansionPopup;
    s.Field("sector", &P::sector)
        .Field("okButton", &P::okButton)
        .Field("marketUpgrade", &P::marketUpgrade)
        .Field("marketNumber", &P::marketNumber);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UINextWaveButton, "Quenlo.Tillbrook.UI.UINextWaveButton",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIExpansionPopup, "Quenlo.Tillbrook.UI.UIExpansionPopup",
                     Quenlo::Tillbrook::ShowHideChildren)
