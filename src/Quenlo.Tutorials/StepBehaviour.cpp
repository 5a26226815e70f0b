/*
 * Ties a component to its step's start and end lists from Awake to destruction, and gives derived
 * classes Next to leave the step.
 */
#include "src/Quenlo.Tutorials/StepBehaviour.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace Quenlo::Tutorials {

void StepBehaviour::SetUp() {
    Step* s = step.Get();
    if (s)
        if (Tutorial* owner = s->GetTutorial()) owner->InitCache();
    // Runs even without a step, as its counterpart in TearDown does, so the two stay paired.
    StepSubscribeEvents();
    if (!s) return;
    boundStep.Reset(s);
    s->OnStart.Add(this, &StepBehaviour::OnStepStarted);
    s->OnEnd.Add(this, &StepBehaviour::OnStepEnded);
}

void StepBehaviour::TearDown() {
    StepUnsubscribeEvents();
    // The step bound at creation, even if the field was changed since.
    if (Step* s = boundStep.Get()) {
        s->OnStart.Remove(this, &StepBehaviour::OnStepStarted);
        s->OnEnd.Remove(this, &StepBehaviour::OnStepEnded);
    }
    boundStep.Reset();
}

void StepBehaviour::Next() {
    Step* s = step.Get();
    // A late call must not skip a step: once the index has moved from 1 to 2, step 1 is complete
    // and the call does nothing.
    if (!s || s->IsComplete()) return;
    if (Tutorial* owner = s->GetTutorial()) owner->AdvanceStep();
}

void StepBehaviour::Describe(engine::Schema<StepBehaviour>& s) { s.Field("step", &StepBehaviour::step); }

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::StepBehaviour, "Quenlo.Tutorials.StepBehaviour", engine::Behaviour)
