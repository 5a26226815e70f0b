/*
 * Starts a wait when the step starts and calls Next when it is over, unless the step has ended
 * before.
 */
#include "src/Quenlo.Tutorials/TimerStepBehaviour.h"
#include "engine/core/Types.h"

namespace Quenlo::Tutorials {

void TimerStepBehaviour::StartStep() { StartRoutine(WaitAndAdvance(time)); }

// Another component may end the step early; with a time of 2 and an end after 1 second, the
// pending wait must not go on to call Next.
void TimerStepBehaviour::EndStep() { StopAllRoutines(); }

engine::Routine TimerStepBehaviour::WaitAndAdvance(float seconds) {
    co_await engine::Seconds{seconds};
    Next();
}

void TimerStepBehaviour::Describe(engine::Schema<TimerStepBehaviour>& s) { s.Field("time", &TimerStepBehaviour::time); }

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::TimerStepBehaviour, "Quenlo.Tutorials.TimerStepBehaviour",
                     Quenlo::Tutorials::StepBehaviour)
