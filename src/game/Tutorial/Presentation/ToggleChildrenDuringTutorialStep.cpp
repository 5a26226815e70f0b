/*
 * Shows its children when a tutorial step starts and hides them when it ends, with an animator
 * bool kept in line. Awake connects the step's start and end to the base class's Show and Hide,
 * whose routines are overridden here to set the bool at the right moment.
 */
#include "src/game/Tutorial/Presentation/ToggleChildrenDuringTutorialStep.h"

#include "engine/core/SceneObject.h"

namespace Quenlo::Tillbrook::Tutorial {

void ToggleChildrenDuringTutorialStep::Awake() {
    if (!childAnimator) childAnimator.Reset(GetComponentInChildren<engine::Animator>(true));
    auto* step = showDuringTutorialStep.Get();
    if (!step) return;
    // A finished step has nothing left to show, so no listeners are added.
    if (step->IsComplete()) {
        Hide();
        return;
    }
    bound.Reset(step);
    step->OnStart.Add(this, &ToggleChildrenDuringTutorialStep::StepStart);
    step->OnEnd.Add(this, &ToggleChildrenDuringTutorialStep::StepEnd);
}

void ToggleChildrenDuringTutorialStep::OnDestroy() {
    if (auto* step = bound.Get()) {
        step->OnStart.Remove(this, &ToggleChildrenDuringTutorialStep::StepStart);
        step->OnEnd.Remove(this, &ToggleChildrenDuringTutorialStep::StepEnd);
    }
}

// The write is dropped while the animator's object is inactive, so callers must time it for when
// the children are up.
void ToggleChildrenDuringTutorialStep::SetShowBool(bool value) {
    auto* animator = childAnimator.Get();
    if (animator && animator->Owner().ActiveInHierarchy()) animator->SetBool(ShowHash, value);
}

engine::Routine ToggleChildrenDuringTutorialStep::ShowRoutine(float delay) {
    co_await ShowHideChildren::ShowRoutine(delay);
    SetShowBool(true);
}

// The reverse order of ShowRoutine: the bool is cleared before the base routine hides the children
// and the animator can no longer take it.
engine::Routine ToggleChildrenDuringTutorialStep::HideRoutine(float delay) {
    SetShowBool(false);
    co_await ShowHideChildren::HideRoutine(delay);
}

void ToggleChildrenDuringTutorialStep::Describe(engine::Schema<ToggleChildrenDuringTutorialStep>& s) {
    s.Field("showDuringTutorialStep", &ToggleChildrenDuringTutorialStep::showDuringTutorialStep)
        .Field("childAnimator", &ToggleChildrenDuringTutorialStep::childAnimator);
}

}  // namespace Quenlo::Tillbrook::Tutorial

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Tutorial::ToggleChildrenDuringTutorialStep,
                     "Quenlo.Tillbrook.Tutorial.ToggleChildrenDuringTutorialStep", Quenlo::Tillbrook::ShowHideChildren)
