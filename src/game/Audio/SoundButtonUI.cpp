/*
 * Keeps three things in step: which of the two buttons is visible, the stored mute flag, and the
 * global audio pause. Both toggles set all three, whether reached from a click, from a call by
 * registered name or from the restoring step in Start.
 */
#include "src/game/Audio/SoundButtonUI.h"

#include "engine/audio/AudioListener.h"
#include "engine/storage/StoredSettings.h"
#include "src/game/Audio/SoundManager.h"

namespace Quenlo::Tillbrook::Audio {

namespace {
void Show(engine::ui::Button* button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}
}  // namespace

void SoundButtonUI::Describe(engine::Schema<SoundButtonUI>& s) {
    s.Field("soundOnButton", &SoundButtonUI::soundOnButton)
        .Field("soundOffButton", &SoundButtonUI::soundOffButton)
        .Method("ToggleOnSound", &SoundButtonUI::ToggleOnSound)
        .Method("ToggleOffSound", &SoundButtonUI::ToggleOffSound);
}

// A missing key reads as 0, so sound is on until the player first mutes it.
bool SoundButtonUI::IsMuted() { return engine::StoredSettings::Current().GetInt(IsMutedKey, 0) == 1; }

void SoundButtonUI::SetIsMuted(bool muted) { engine::StoredSettings::Current().SetInt(IsMutedKey, muted ? 1 : 0); }

void SoundButtonUI::Start() {
    if (auto* b = soundOnButton.Get()) b->onClick.AddListener(this, &SoundButtonUI::SoundOnClicked);
    if (auto* b = soundOffButton.Get()) b->onClick.AddListener(this, &SoundButtonUI::ToggleOffSound);
    // Only a stored mute is applied; otherwise the buttons and the listener keep the state they
    // already have.
    if (IsMuted()) ToggleOffSound();
}

void SoundButtonUI::OnDestroy() {
    if (auto* b = soundOnButton.Get()) b->onClick.RemoveListener(this, &SoundButtonUI::SoundOnClicked);
    if (auto* b = soundOffButton.Get()) b->onClick.RemoveListener(this, &SoundButtonUI::ToggleOffSound);
}

void SoundButtonUI::ToggleOffSound() {
    Show(soundOnButton.Get(), true);
    Show(soundOffButton.Get(), false);
    SetIsMuted(true);
    engine::AudioListener::SetPause(true);
}

void SoundButtonUI::ToggleOnSound(bool playSound) {
    Show(soundOnButton.Get(), false);
    Show(soundOffButton.Get(), true);
    SetIsMuted(false);
    // The pause is lifted before the click sound is requested, as that sound would otherwise start
    // under the global pause.
    engine::AudioListener::SetPause(false);
    if (playSound)
        if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound("Buttons");
}

}  // namespace Quenlo::Tillbrook::Audio

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Audio::SoundButtonUI, "Quenlo.Tillbrook.Audio.SoundButtonUI", engine::Behaviour)
