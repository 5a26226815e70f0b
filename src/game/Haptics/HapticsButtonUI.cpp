/*
 * Keeps three things in step: which of the two buttons is shown, the vibrator's switch and the
 * stored choice. Start applies the stored choice through the same toggle methods that clicks use,
 * only without the sound, so both paths end in the same state.
 */
#include "src/game/Haptics/HapticsButtonUI.h"

#include "engine/storage/StoredSettings.h"
#include "src/game/Audio/SoundManager.h"
#include "src/game/Haptics/BrackwellHapticsVibrator.h"

namespace Quenlo::Tillbrook::Haptics {

namespace {
void Show(engine::ui::Button* button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}
void PlayButtonSound() {
    // Without a sound manager the click is simply silent.
    if (auto* manager = Audio::SoundManager::Instance()) manager->PlaySound("Buttons");
}
}  // namespace

void HapticsButtonUI::Describe(engine::Schema<HapticsButtonUI>& s) {
    s.Field("hapticsOnButton", &HapticsButtonUI::hapticsOnButton)
        .Field("hapticsOffButton", &HapticsButtonUI::hapticsOffButton)
        .Method("ToggleOnHaptics", &HapticsButtonUI::ToggleOnHaptics)
        .Method("ToggleOffHaptics", &HapticsButtonUI::ToggleOffHaptics);
}

// The default of 1 makes haptics on until a choice has been stored; any stored value other than 1
// reads as off.
bool HapticsButtonUI::IsHapticsOn() { return engine::StoredSettings::Current().GetInt(IsHapticsOnKey, 1) == 1; }

void HapticsButtonUI::SetIsHapticsOn(bool on) { engine::StoredSettings::Current().SetInt(IsHapticsOnKey, on ? 1 : 0); }

void HapticsButtonUI::Start() {
    if (auto* b = hapticsOnButton.Get()) b->onClick.AddListener(this, &HapticsButtonUI::OnClicked);
    if (auto* b = hapticsOffButton.Get()) b->onClick.AddListener(this, &HapticsButtonUI::OffClicked);
    if (IsHapticsOn())
        ToggleOnHaptics(false);
    else
        ToggleOffHaptics(false);
}

void HapticsButtonUI::OnDestroy() {
    // Each removal names the same object and method as the matching AddListener in Start, so the
    // buttons keep no call into a destroyed component.
    if (auto* b = hapticsOnButton.Get()) b->onClick.RemoveListener(this, &HapticsButtonUI::OnClicked);
    if (auto* b = hapticsOffButton.Get()) b->onClick.RemoveListener(this, &HapticsButtonUI::OffClicked);
}

void HapticsButtonUI::ToggleOnHaptics(bool playSound) {
    Show(hapticsOnButton.Get(), false);
    Show(hapticsOffButton.Get(), true);
    if (playSound) PlayButtonSound();
    // Setting the switch raises OnMustActive, which HapticsManager answers with a vibration when
    // the value is true.
    BrackwellHapticsVibrator::SetMustVibrate(true);
    SetIsHapticsOn(true);
}

void HapticsButtonUI::ToggleOffHaptics(bool playSound) {
    Show(hapticsOnButton.Get(), true);
    Show(hapticsOffButton.Get(), false);
    if (playSound) PlayButtonSound();
    BrackwellHapticsVibrator::SetMustVibrate(false);
    SetIsHapticsOn(false);
}

}  // namespace Quenlo::Tillbrook::Haptics

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Haptics::HapticsButtonUI, "Quenlo.Tillbrook.Haptics.HapticsButtonUI",
                     engine::Behaviour)
