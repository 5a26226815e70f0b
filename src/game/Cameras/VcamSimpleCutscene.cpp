/*
 * Plays a list of virtual cameras one after another, each for its own time, and announces the
 * start and the end. StartCutscene, called directly or by the contact trigger, launches
 * CutsceneRoutine. The routine reaches Finish by itself, or EndCutscene stops it and calls Finish
 * early. The playing flag ties these together, and holdsPause makes sure a pause taken is given
 * back once.
 */
#include "src/game/Cameras/VcamSimpleCutscene.h"

#include "engine/core/Types.h"
#include "src/game/CutscenePause.h"
#include "src/game/Singletons/CameraManager.h"

namespace Quenlo::Tillbrook::Cameras {

using Singletons::CameraManager;

namespace {
// StartCutscene is overloaded, and this pointer's type selects the version that takes a collider.
// Add and Remove share it, so they name the same handler.
void (VcamSimpleCutscene::*const kFromContact)(engine::Collider*) = &VcamSimpleCutscene::StartCutscene;
}

void VcamSimpleCutscene::Awake() {
    if (auto* trigger = startCutsceneTrigger.Get()) trigger->OnContactEntered.Add(this, kFromContact);
}

void VcamSimpleCutscene::OnDestroy() {
    if (auto* trigger = startCutsceneTrigger.Get()) trigger->OnContactEntered.Remove(this, kFromContact);
}

// Disabling or destroying the cutscene ends its routine; the pause it holds must not outlive it.
void VcamSimpleCutscene::OnDisable() {
    if (playing) EndCutscene();
}

void VcamSimpleCutscene::StartCutscene() {
    // Tested before the restart below, so a once-only cutscene that is still running is not
    // interrupted by a second start.
    if (hasPlayedCutscene && onlyPlaysOnce) return;
    if (playing) {
        EndCutscene();
        if (playing) return;  // an end listener started it again
    }
    // An inactive object is turned away before any state changes, so the once-only chance is not
    // used up.
    if (!Owner().ActiveInHierarchy()) return;
    cutscene = StartRoutine(CutsceneRoutine());
}

void VcamSimpleCutscene::StartCutscene(engine::Collider*) { StartCutscene(); }

void VcamSimpleCutscene::EndCutscene() {
    if (!playing) return;
    // Stopped before Finish, so the routine cannot resume and finish a second time.
    StopRoutine(cutscene);
    Finish();
}

// Waits run on the unscaled clock, so a pause that stops game time cannot hold the cutscene forever.
engine::Routine VcamSimpleCutscene::CutsceneRoutine() {
    playing = true;
    if (pausesGameDuringCutscene) {
        holdsPause = true;
        CutscenePause::Hold();
    }
    // Set at the start, so a cutscene cut short also counts as played for onlyPlaysOnce.
    hasPlayedCutscene = true;
    OnCutsceneStarted.Invoke();
    CutscenePause::OnCutsceneStarted.Invoke(this);
    OnAnyCutsceneStarted.Invoke(this);
    // With delays of 2 and 3 seconds and delayBeforeBackToPlayer 1, the second camera comes on at
    // 2, the active camera is cleared at 5 and Finish runs at 6. Indexing leaves no iterator held
    // across a wait.
    for (size_t i = 0; i < orderedListOfVcams.size(); ++i) {
        CameraManager::SetActiveVcam(orderedListOfVcams[i].vcam.Get());
        co_await engine::UnscaledSeconds{orderedListOfVcams[i].delayBeforeNextCam};
    }
    CameraManager::SetActiveVcam(nullptr);
    if (delayBeforeBackToPlayer > 0.f) co_await engine::UnscaledSeconds{delayBeforeBackToPlayer};
    Finish();
}

void VcamSimpleCutscene::Finish() {
    // State is reset and the pause released before the end events, so a listener may start the
    // cutscene again from inside them.
    playing = false;
    cutscene = {};
    if (holdsPause) {
        holdsPause = false;
        CutscenePause::Release();
    }
    OnCutsceneEnded.Invoke();
    CutscenePause::OnCutsceneEnded.Invoke(this);
    OnAnyCutsceneEnded.Invoke(this);
}

void VcamSimpleCutscene::CutsceneCamera::Describe(engine::Schema<CutsceneCamera>& s) {
    s.Field("vcam", &CutsceneCamera::vcam).Field("delayBeforeNextCam", &CutsceneCamera::delayBeforeNextCam);
}

// The cast picks the StartCutscene without arguments, as the bare name would be ambiguous. The
// played and playing flags are run-time state and are not listed.
void VcamSimpleCutscene::Describe(engine::Schema<VcamSimpleCutscene>& s) {
    s.Field("onlyPlaysOnce", &VcamSimpleCutscene::onlyPlaysOnce)
        .Field("pausesGameDuringCutscene", &VcamSimpleCutscene::pausesGameDuringCutscene)
        .Field("delayBeforeBackToPlayer", &VcamSimpleCutscene::delayBeforeBackToPlayer)
        .Field("startCutsceneTrigger", &VcamSimpleCutscene::startCutsceneTrigger)
        .Field("orderedListOfVcams", &VcamSimpleCutscene::orderedListOfVcams)
        .Method("StartCutscene", static_cast<void (VcamSimpleCutscene::*)()>(&VcamSimpleCutscene::StartCutscene))
        .Method("EndCutscene", &VcamSimpleCutscene::EndCutscene);
}

}  // namespace Quenlo::Tillbrook::Cameras

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::VcamSimpleCutscene, "Quenlo.Tillbrook.Cameras.VcamSimpleCutscene",
                     engine::Behaviour)
