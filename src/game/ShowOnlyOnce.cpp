/*
 * Puts a stored flag in front of the base class's show and hide. Show leaves the flag alone and
 * Hide sets it, so a panel that was opened but not closed can open again later. The close button,
 * if there is one, is wired to Hide from Awake until OnDestroy.
 */
#include "src/game/ShowOnlyOnce.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"

namespace Quenlo::Tillbrook {

using Quenlo::Utils::States::StateMachineAnchor;

void ShowOnlyOnce::Awake() {
    hasAlreadyShown.emplace(persistentId);
    if (engine::ui::Button* button = hideButton.Get()) button->onClick.AddListener(this, &ShowOnlyOnce::Hide);
}

void ShowOnlyOnce::OnDestroy() {
    if (engine::ui::Button* button = hideButton.Get()) button->onClick.RemoveListener(this, &ShowOnlyOnce::Hide);
}

PersistentBool& ShowOnlyOnce::Flag() {
    // Created on demand, so the flag can be asked for before Awake has run.
    if (!hasAlreadyShown) hasAlreadyShown.emplace(persistentId);
    return *hasAlreadyShown;
}

bool ShowOnlyOnce::HasAlreadyShown() { return Flag().Value(); }

void ShowOnlyOnce::SetHasAlreadyShown(bool shown) { Flag().SetValue(shown); }

void ShowOnlyOnce::Show() {
    if (HasAlreadyShown()) return;
    // The pause request comes before the base call, so it is not held back by delayShow.
    if (pauseGameDuringShow) StateMachineAnchor::Active<Quenlo::Levels::PauseState>();
    ShowHideChildren::Show();
}

void ShowOnlyOnce::Hide() {
    if (HasAlreadyShown()) return;
    // Set before the base call, so a second Hide during delayHide returns early and does not
    // resume the game twice. HideInstant passes through here too and does nothing once the flag is
    // set.
    SetHasAlreadyShown(true);
    if (pauseGameDuringShow) StateMachineAnchor::Active<Quenlo::Levels::ResumeState>();
    ShowHideChildren::Hide();
}

void ShowOnlyOnce::Describe(engine::Schema<ShowOnlyOnce>& s) {
    s.Field("hideButton", &ShowOnlyOnce::hideButton)
        .Field("persistentId", &ShowOnlyOnce::persistentId)
        .Field("pauseGameDuringShow", &ShowOnlyOnce::pauseGameDuringShow);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ShowOnlyOnce, "Quenlo.Tillbrook.ShowOnlyOnce",
                     Quenlo::Tillbrook::ShowHideChildren)
