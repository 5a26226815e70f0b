/*
 * Waits for the player's first tap, then resumes the level and announces the start. Awake shows
 * the overlay and listens to the input's press and release; both lead to HandleTap, which
 * waitingForTap lets through once per Show. The resume goes through Unpause, directly or from a
 * routine on unscaled time.
 */
#include "src/game/UI/Hud/TapToPlay.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"

namespace Quenlo::Tillbrook::UI {

using Quenlo::Utils::States::StateMachineAnchor;

void TapToPlay::Awake() {
    Show();
    if (auto* input = inputInteraction.Get()) {
        input->OnStartInteraction.Add(this, &TapToPlay::HandleDownTap);
        input->OnStopInteracting.Add(this, &TapToPlay::HandleTap);
    }
}

// Also cancels a resume that is still waiting out its delay.
void TapToPlay::OnDisable() { StopAllRoutines(); }

void TapToPlay::OnDestroy() {
    if (auto* input = inputInteraction.Get()) {
        input->OnStartInteraction.Remove(this, &TapToPlay::HandleDownTap);
        input->OnStopInteracting.Remove(this, &TapToPlay::HandleTap);
    }
}

void TapToPlay::Show() {
    waitingForTap = true;
    ShowHideChildren::Show();
}

void TapToPlay::Hide() { waitingForTap = false; }

void TapToPlay::HandleDownTap() {
    auto* t = tutorial.Get();
    // A press counts just while the tutorial has started and tapsOnTouchDown is set; otherwise the
    // tap is taken on release.
    if (t && t->IsStarted() && tapsOnTouchDown) HandleTap();
}

void TapToPlay::HandleTap() {
    if (!waitingForTap) return;
    // Without unpausesGame, OnTapToPlayDelayed is not raised. Without a delay it is raised before
    // OnTapToPlay, with one after it.
    if (unpausesGame) {
        if (delayUnpauseForSeconds > 0.f)
            StartRoutine(UnpauseAfterDelay(delayUnpauseForSeconds));
        else
            Unpause();
    }
    OnTapToPlay.Invoke();
    Hide();
}

void TapToPlay::Unpause() {
    StateMachineAnchor::Active<Quenlo::Levels::ResumeState>();
    OnTapToPlayDelayed.Invoke();
}

engine::Routine TapToPlay::UnpauseAfterDelay(float seconds) {
    co_await engine::UnscaledSeconds{seconds};
    Unpause();
}

void TapToPlay::Describe(engine::Schema<TapToPlay>& s) {
    s.Field("inputInteraction", &TapToPlay::inputInteraction)
        .Field("unpausesGame", &TapToPlay::unpausesGame)
        .Field("tapsOnTouchDown", &TapToPlay::tapsOnTouchDown)
        .Field("delayUnpauseForSeconds", &TapToPlay::delayUnpauseForSeconds)
        .Field("tutorial", &TapToPlay::tutorial);
    s.Method("HandleTap", &TapToPlay::HandleTap);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::TapToPlay, "Quenlo.Tillbrook.UI.TapToPlay",
                     Quenlo::Tillbrook::ShowHideChildren)
