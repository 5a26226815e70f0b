/*
 * Listens to one step from Awake to destruction and passes its start and end on to the authored
 * lists; without a step it does nothing.
 */
#include "src/Quenlo.Tutorials/StepEvents.h"
#include "engine/core/Types.h"

namespace Quenlo::Tutorials {

void StepEvents::Awake() {
    Step* s = step.Get();
    if (!s) return;
    // Remembers the step listened to, so that OnDestroy removes the handlers from that one even
    // when the field has changed since.
    boundStep.Reset(s);
    s->OnStart.Add(this, &StepEvents::StartStep);
    s->OnEnd.Add(this, &StepEvents::EndStep);
}

void StepEvents::OnDestroy() {
    if (Step* s = boundStep.Get()) {
        s->OnStart.Remove(this, &StepEvents::StartStep);
        s->OnEnd.Remove(this, &StepEvents::EndStep);
    }
    boundStep.Reset();
}

void StepEvents::Describe(engine::Schema<StepEvents>& s) {
    s.Field("step", &StepEvents::step)
        .Field("onStartStep", &StepEvents::onStartStep)
        .Field("onEndStep", &StepEvents::onEndStep)
        .Method("StartStep", &StepEvents::StartStep)
        .Method("EndStep", &StepEvents::EndStep);
}

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::StepEvents, "Quenlo.Tutorials.StepEvents", engine::Behaviour)
