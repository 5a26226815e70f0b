// Base of the scene components that complete one tutorial step by watching the game. Bound to its step
// from creation to destruction; what it subscribes in StartStep lives until EndStep or its destruction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Step.h"

namespace Quenlo::Tutorials {

class StepBehaviour : public engine::Behaviour {
public:
    engine::Ref<Step> step;

    static void Describe(engine::Schema<StepBehaviour>& s);

protected:
    virtual void SetUp();
    virtual void StepSubscribeEvents() = 0;
    virtual void StepUnsubscribeEvents() = 0;
    virtual void StartStep() = 0;
    virtual void EndStep() = 0;
    virtual void TearDown();
    // Advances the tutorial unless this step is already complete; callers test that the step is current.
    void Next();

    void Awake() final { SetUp(); }
    void OnDestroy() final { TearDown(); }

private:
    // Bound to the step's lists; they forward to the overridable StartStep and EndStep.
    void OnStepStarted() { StartStep(); }
    void OnStepEnded() { EndStep(); }
    engine::Ref<Step> boundStep;
};

}  // namespace Quenlo::Tutorials
