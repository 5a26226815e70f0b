/*
 * Aims one virtual camera at a target and runs the cutscene on the same object, then clears the
 * target when that cutscene ends. PutInFocus reaches the singleton, FocusOnTarget starts the
 * focus, and the cutscene's end event leads to CutsceneEnded.
 */
#include "src/game/Cameras/FocusVcamBehavior.h"

#include "engine/core/Types.h"
#include "src/game/Cameras/VcamSimpleCutscene.h"

namespace Quenlo::Tillbrook::Cameras {

bool FocusVcamBehavior::SetUp() {
    if (!Singleton::SetUp()) return false;
    simpleCutscene.Reset(GetComponent<VcamSimpleCutscene>());
    return true;
}

// Takes the handler off the cutscene's event, so that it cannot call into a destroyed object.
void FocusVcamBehavior::OnDestroy() {
    if (auto* cutscene = simpleCutscene.Get())
        cutscene->OnCutsceneEnded.Remove(this, &FocusVcamBehavior::CutsceneEnded);
}

void FocusVcamBehavior::PutInFocus(engine::Transform& followTarget) {
    if (auto* focus = Instance()) focus->FocusOnTarget(followTarget);
}

void FocusVcamBehavior::FocusOnTarget(engine::Transform& followTarget) {
    auto* cutscene = simpleCutscene.Get();
    // A focus during a focus ends the running one first, so its end does not clear the new target.
    if (cutscene && cutscene->IsPlayingCutscene()) cutscene->EndCutscene();
    if (auto* vcam = focusVcam.Get()) {
        vcam->SetFollow(&followTarget);
        vcam->SetLookAt(&followTarget);
    }
    if (cutscene) {
        cutscene->StartCutscene();
        // While focusing is true the handler is already registered, and adding it again would run
        // CutsceneEnded twice.
        if (!focusing) cutscene->OnCutsceneEnded.Add(this, &FocusVcamBehavior::CutsceneEnded);
    }
    focusing = true;
    OnStartedFocus.Invoke();
}

void FocusVcamBehavior::CutsceneEnded() {
    // Listens for one ending only, so a cutscene started by other means does not report the end of
    // a focus.
    if (auto* cutscene = simpleCutscene.Get())
        cutscene->OnCutsceneEnded.Remove(this, &FocusVcamBehavior::CutsceneEnded);
    // State and targets are cleared before OnEndedFocus, so a listener that starts a new focus
    // there does not have its target wiped afterwards.
    focusing = false;
    if (auto* vcam = focusVcam.Get()) {
        vcam->SetFollow(nullptr);
        vcam->SetLookAt(nullptr);
    }
    OnEndedFocus.Invoke();
}

void FocusVcamBehavior::Describe(engine::Schema<FocusVcamBehavior>& s) {
    s.Field("focusVcam", &FocusVcamBehavior::focusVcam);
}

}  // namespace Quenlo::Tillbrook::Cameras

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::FocusVcamBehavior, "Quenlo.Tillbrook.Cameras.FocusVcamBehavior",
                     Quenlo::Utils::SingletonBase)
