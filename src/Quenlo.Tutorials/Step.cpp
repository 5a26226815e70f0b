/*
 * Keeps a step's progress in the stored settings and leaves questions of position to the owning
 * tutorial. The tutorial calls StartStep and EndStep to tell listeners, and a step whose progress
 * is full calls back into AdvanceStep.
 */
#include "src/Quenlo.Tutorials/Step.h"

#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace Quenlo::Tutorials {

void Step::Initialize(Tutorial* owner) { tutorial.Reset(owner); }

bool Step::IsActive() const {
    Tutorial* owner = tutorial.Get();
    return owner && owner->IsCurrentStep(this);
}

bool Step::IsComplete() const {
    Tutorial* owner = tutorial.Get();
    return owner && owner->IsComplete(this);
}

int32_t Step::Progress() const { return engine::StoredSettings::Current().GetInt(ProgressKey(), 0); }

void Step::SetProgress(int32_t value) {
    if (Tutorial* owner = tutorial.Get()) owner->FlushAtPause();
    engine::StoredSettings::Current().SetInt(ProgressKey(), value);
    // Only the current step may advance the tutorial; for another one the value is just stored.
    // With the default count of 10, a 9 stays and a 10 advances.
    if (Progress() >= progressCount && IsActive())
        if (Tutorial* owner = tutorial.Get()) owner->AdvanceStep();
}

void Step::StartStep() {
    OnAnyStepStarted.Invoke(this);
    OnStart.Invoke();
    // Progress stored earlier can already be full, so a step may be left inside its own start,
    // after its listeners have heard it.
    if (Progress() >= progressCount)
        if (Tutorial* owner = tutorial.Get()) owner->AdvanceStep();
}

void Step::EndStep() {
    OnAnyStepEnd.Invoke(this);
    OnEnd.Invoke();
}

void Step::Next() {
    if (Tutorial* owner = tutorial.Get()) owner->AdvanceStep();
}

void Step::Describe(engine::Schema<Step>& s) {
    s.Field("tutorial", &Step::tutorial)
        .Field("hasProgress", &Step::hasProgress)
        .Field("progressCount", &Step::progressCount)
        .Field("Id", &Step::Id)
        .Method("Next", &Step::Next);
}

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::Step, "Quenlo.Tutorials.Step", engine::DataAsset)
