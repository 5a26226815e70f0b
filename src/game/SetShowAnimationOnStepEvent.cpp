/*
 * Keeps the step events apart from the scene changes: the handlers only set callShow, and Update
 * compares that flag with the real state of the animator's object. It acts only when the two
 * differ, so a step that starts and ends between two updates changes nothing on screen.
 */
#include "src/game/SetShowAnimationOnStepEvent.h"

#include "engine/core/SceneObject.h"
#include "src/Quenlo.Tutorials/StepVisibility.h"

namespace Quenlo::Tillbrook {

using Quenlo::Tutorials::Step;

void SetShowAnimationOnStepEvent::Awake() {
    if (!childAnimator) childAnimator.Reset(GetComponentInChildren<engine::Animator>(true));
    Step::OnAnyStepStarted.Add(this, &SetShowAnimationOnStepEvent::StepStarted);
    Step::OnAnyStepEnd.Add(this, &SetShowAnimationOnStepEvent::StepEnded);
    // A step that began before this object woke has already sent its start event, so the flag is
    // taken from its running state.
    if (Quenlo::Tutorials::IsRunning(step.Get())) callShow = true;
}

void SetShowAnimationOnStepEvent::OnDestroy() {
    Step::OnAnyStepStarted.Remove(this, &SetShowAnimationOnStepEvent::StepStarted);
    Step::OnAnyStepEnd.Remove(this, &SetShowAnimationOnStepEvent::StepEnded);
}

void SetShowAnimationOnStepEvent::StepStarted(Step* started) {
    // The null test keeps a null event from matching when no step is set.
    if (started && started == step.Get()) callShow = true;
}

void SetShowAnimationOnStepEvent::StepEnded(Step* ended) {
    if (ended && ended == step.Get()) callShow = false;
}

void SetShowAnimationOnStepEvent::Update() {
    auto* animator = childAnimator.Get();
    if (!animator) return;
    auto& object = animator->Owner();
    if (callShow && !object.ActiveInHierarchy()) {
        // Activation comes before the bool here, and the bool before deactivation below, so both
        // writes are made while the animator's object is switched on.
        object.SetActive(true);
        animator->SetBool(ShowHash, true);
    } else if (!callShow && object.ActiveInHierarchy()) {
        animator->SetBool(ShowHash, false);
        object.SetActive(false);
    }
}

void SetShowAnimationOnStepEvent::Describe(engine::Schema<SetShowAnimationOnStepEvent>& s) {
    s.Field("step", &SetShowAnimationOnStepEvent::step)
        .Field("childAnimator", &SetShowAnimationOnStepEvent::childAnimator);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::SetShowAnimationOnStepEvent, "Quenlo.Tillbrook.SetShowAnimationOnStepEvent",
                     engine::Behaviour)
