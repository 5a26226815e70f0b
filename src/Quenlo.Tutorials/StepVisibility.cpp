/*
 * Switches scene objects on and off as tutorials move. Each component subscribes to a step or a
 * tutorial when it starts, and its handlers then set the state of its own object, its children or
 * a target list. A component may start in the middle of a tutorial, so ShowDuringStep,
 * SetStateBasedOnSteps and ShowAfterTutorialEnded also look at the present state once in Start,
 * while ShowDuringTutorialStep waits for the next step change. Subscriptions are removed on
 * destruction.
 */
#include "src/Quenlo.Tutorials/StepVisibility.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Quenlo::Tutorials {

namespace {
void SetChildrenActive(engine::SceneObject& owner, bool active) {
    // Walks a local list, so that a hierarchy change caused by SetActive does not invalidate the
    // loop.
    std::vector<engine::Transform*> children = owner.GetTransform().Children();
    for (auto* child : children) child->Owner().SetActive(active);
}
}  // namespace

bool IsRunning(const Step* step) {
    if (!step || !step->IsActive()) return false;
    const Tutorial* tutorial = step->GetTutorial();
    // IsActive alone is not enough, because the current step wraps round after the end: with 3
    // steps and index 3, 3 % 3 makes step 0 active again although the tutorial is done.
    return tutorial && !tutorial->IsDone();
}

void ShowDuringStep::Begin() {
    if (auto* s = step.Get()) {
        bound.Reset(s);
        // A pointer to a virtual member reaches the override, so these two lines also bind the
        // handlers of derived classes. TearDown has to name the same members to remove them.
        s->OnStart.Add(this, &ShowDuringStep::StartStep);
        s->OnEnd.Add(this, &ShowDuringStep::EndStep);
    }
    UpdateStep();
}

void ShowDuringStep::UpdateStep() {
    if (IsRunning(step.Get()) || existsAfterTutorialEnded)
        EnableTarget();
    else
        DisableTarget();
}

void ShowDuringStep::TearDown() {
    if (auto* s = bound.Get()) {
        s->OnStart.Remove(this, &ShowDuringStep::StartStep);
        s->OnEnd.Remove(this, &ShowDuringStep::EndStep);
    }
}

void ShowDuringStep::StartStep() {
    // A step whose behaviour found it done at its start has ended inside that start, before this runs.
    if (auto* s = step.Get(); s && s->IsComplete() && !existsAfterStep) return;
    EnableTarget();
}

void ShowDuringStep::EndStep() {
    // AdvanceStep calls this before it moves the index, so the step still counts as active here
    // and the flag has to decide instead of IsRunning.
    if (!existsAfterStep) DisableTarget();
}

void ShowDuringStep::EnableTarget() { Owner().SetActive(true); }
void ShowDuringStep::DisableTarget() { Owner().SetActive(false); }

void ShowDuringStep::Describe(engine::Schema<ShowDuringStep>& s) {
    s.Field("step", &ShowDuringStep::step)
        .Field("existsAfterStep", &ShowDuringStep::existsAfterStep)
        .Field("existsAfterTutorialEnded", &ShowDuringStep::existsAfterTutorialEnded);
}

// Reverses the base: the target is hidden while the step runs and shown at other times. The two
// exists flags of the base play no part in this class.
void HideDuringStep::UpdateStep() {
    if (IsRunning(step.Get()))
        DisableTarget();
    else
        EnableTarget();
}

void HideDuringStep::StartStep() {
    if (auto* s = step.Get(); s && s->IsComplete()) return;  // ended inside its own start
    DisableTarget();
}
void HideDuringStep::EndStep() { EnableTarget(); }

// The owner itself stays as it is; only its children are switched.
void ShowChildrenDuringStep::EnableTarget() { SetChildrenActive(Owner(), true); }
void ShowChildrenDuringStep::DisableTarget() { SetChildrenActive(Owner(), false); }

void ShowDuringTutorialStep::Awake() {
    auto* s = step.Get();
    auto* tutorial = s ? s->GetTutorial() : nullptr;
    if (!tutorial) return;
    // Kept so that Unsubscribe finds the same tutorial again, even if the step field or the step's
    // owner changes.
    subscribed.Reset(tutorial);
    tutorial->OnTutorialSkipped.Add(this, &ShowDuringTutorialStep::SkipTutorial);
    tutorial->OnTutorialEnded.Add(this, &ShowDuringTutorialStep::SkipTutorial);
    tutorial->OnTutorialStepChanged.Add(this, &ShowDuringTutorialStep::StepChanged);
}

void ShowDuringTutorialStep::Unsubscribe() {
    if (auto* tutorial = subscribed.Get()) {
        tutorial->OnTutorialSkipped.Remove(this, &ShowDuringTutorialStep::SkipTutorial);
        tutorial->OnTutorialEnded.Remove(this, &ShowDuringTutorialStep::SkipTutorial);
        tutorial->OnTutorialStepChanged.Remove(this, &ShowDuringTutorialStep::StepChanged);
    }
    subscribed.Reset();
}

void ShowDuringTutorialStep::OnDestroy() { Unsubscribe(); }

void ShowDuringTutorialStep::StepChanged(Step*) {
    auto* s = step.Get();
    // Asks the authored step rather than comparing the argument. The events below are raised on
    // every step change, so OnHide can come several times in a row while other steps run.
    const bool active = s && s->IsActive();
    Owner().SetActive(active);
    if (active)
        OnShow.Invoke();
    else
        OnHide.Invoke();
}

void ShowDuringTutorialStep::SkipTutorial() {
    // Both the end and the skip of the tutorial arrive here, after the step change that moved the
    // index, so the state set below is the last one. With the handlers gone, a later restart no
    // longer touches this object.
    Unsubscribe();
    Owner().SetActive(existsAfterTutorial);
}

void ShowDuringTutorialStep::Describe(engine::Schema<ShowDuringTutorialStep>& s) {
    s.Field("step", &ShowDuringTutorialStep::step)
        .Field("existsAfterTutorial", &ShowDuringTutorialStep::existsAfterTutorial)
        .Field("OnShow", &ShowDuringTutorialStep::OnShow)
        .Field("OnHide", &ShowDuringTutorialStep::OnHide);
}

void SetStateBasedOnSteps::Start() {
    // Adds to the authored targets and does not replace them: either the children or, without the
    // flag, the owner itself.
    if (onlyAffectChildObjects)
        for (auto* child : GetTransform().Children()) targetObjects.emplace_back(&child->Owner());
    else
        targetObjects.emplace_back(&Owner());
    for (auto& ref : steps) {
        auto* s = ref.Get();
        if (!s) continue;
        boundSteps.emplace_back(s);
        s->OnEnd.Add(this, &SetStateBasedOnSteps::ConfirmEndedAnyStep);
        if (auto* tutorial = s->GetTutorial()) {
            // One entry for each listed step, so a tutorial owning two of them is entered twice
            // and OnDestroy calls Remove as often as Start called Add.
            boundTutorials.emplace_back(tutorial);
            tutorial->OnTutorialStepChanged.Add(this, &SetStateBasedOnSteps::UpdateCurrentStepsInfo);
        }
        // Sets the first state without waiting for a change. When the steps belong to several
        // tutorials, the result for the last one listed stands.
        UpdateCurrentStepsInfo(s);
    }
}

void SetStateBasedOnSteps::OnDestroy() {
    for (auto& s : boundSteps)
        if (s) s->OnEnd.Remove(this, &SetStateBasedOnSteps::ConfirmEndedAnyStep);
    for (auto& t : boundTutorials)
        if (t) t->OnTutorialStepChanged.Remove(this, &SetStateBasedOnSteps::UpdateCurrentStepsInfo);
}

// The argument only tells which tutorial to look at; the listed steps of that tutorial are then
// tested one by one. A null step, as before a start, goes straight to ApplyResults and counts as
// no listed step being active.
void SetStateBasedOnSteps::UpdateCurrentStepsInfo(Step* stepToCheck) {
    const Tutorial* checked = stepToCheck ? stepToCheck->GetTutorial() : nullptr;
    if (stepToCheck)
        for (auto& ref : steps) {
            auto* s = ref.Get();
            if (!s || s->GetTutorial() != checked) continue;
            // Has to come before the IsActive test, since the first step of a done tutorial is
            // active again. Returning here also leaves anyStepIsActive clear for the next update.
            if (checked && checked->IsDone()) {
                SetTargets(existsAfterTutorialEnded);
                return;
            }
            if (s->IsActive()) anyStepIsActive = true;
        }
    ApplyResults();
}

void SetStateBasedOnSteps::ApplyResults() {
    // Reads and clears the flag in one go, so that each update starts from false.
    const bool active = std::exchange(anyStepIsActive, false);
    // With existsDuringStep and existsAfterStep set and existsDuringOtherSteps clear, the targets
    // are off before the listed step, on during it and still on in the steps after it. A step's
    // end is noted before the index moves, so the update that follows already sees it.
    SetTargets((active ? existsDuringStep : existsDuringOtherSteps) || (anyStepEnded && existsAfterStep));
}

void SetStateBasedOnSteps::SetTargets(bool active) {
    for (auto& o : targetObjects)
        if (o) o->SetActive(active);
}

void SetStateBasedOnSteps::Describe(engine::Schema<SetStateBasedOnSteps>& s) {
    using S = SetStateBasedOnSteps;
    s.Field("steps", &S::steps)
        .Field("existsDuringStep", &S::existsDuringStep)
        .Field("existsAfterStep", &S::existsAfterStep)
        .Field("existsDuringOtherSteps", &S::existsDuringOtherSteps)
        .Field("existsAfterTutorialEnded", &S::existsAfterTutorialEnded)
        .Field("onlyAffectChildObjects", &S::onlyAffectChildObjects)
        .Field("targetObjects", &S::targetObjects);
}

void ShowAfterTutorialEnded::Start() {
    auto* t = tutorial.Get();
    if (!t) return;
    t->OnTutorialEnded.Add(this, &ShowAfterTutorialEnded::Show);
    // A tutorial that was done before this component started will not announce its end again, so
    // the state is tested as well.
    if (t->IsDone()) Show();
}

void ShowAfterTutorialEnded::OnDestroy() {
    if (auto* t = tutorial.Get()) t->OnTutorialEnded.Remove(this, &ShowAfterTutorialEnded::Show);
}

void ShowAfterTutorialEnded::Show() { SetChildrenActive(Owner(), true); }
void ShowAfterTutorialEnded::Hide() { SetChildrenActive(Owner(), false); }

void ShowAfterTutorialEnded::Describe(engine::Schema<ShowAfterTutorialEnded>& s) {
    s.Field("tutorial", &ShowAfterTutorialEnded::tutorial);
    s.Method("Show", &ShowAfterTutorialEnded::Show).Method("Hide", &ShowAfterTutorialEnded::Hide);
}

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::ShowDuringStep, "Quenlo.Tutorials.ShowDuringStep", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tutorials::HideDuringStep, "Quenlo.Tutorials.HideDuringStep",
                     Quenlo::Tutorials::ShowDuringStep)
ENGINE_REGISTER_TYPE(Quenlo::Tutorials::ShowChildrenDuringStep, "Quenlo.Tutorials.ShowChildrenDuringStep",
                     Quenlo::Tutorials::ShowDuringStep)
ENGINE_REGISTER_TYPE(Quenlo::Tutorials::ShowDuringTutorialStep, "Quenlo.Tutorials.ShowDuringTutorialStep",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tutorials::SetStateBasedOnSteps, "Quenlo.Tutorials.SetStateBasedOnSteps",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tutorials::ShowAfterTutorialEnded, "Quenlo.Tutorials.ShowAfterTutorialEnded",
                     engine::Behaviour)
