// Completes its step a fixed time of game time after the step starts.
#pragma once

#include "src/Quenlo.Tutorials/StepBehaviour.h"

namespace Quenlo::Tutorials {

class TimerStepBehaviour : public StepBehaviour {
public:
    float time = 2.f;

    static void Describe(engine::Schema<TimerStepBehaviour>& s);

protected:
    void StepSubscribeEvents() override {}
    void StepUnsubscribeEvents() override {}
    void StartStep() override;
    void EndStep() override;

private:
    engine::Routine WaitAndAdvance(float seconds);
};

}  // namespace Quenlo::Tutorials
