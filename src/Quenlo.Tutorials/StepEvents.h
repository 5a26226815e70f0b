// Forwards a step's start and end to authored event lists.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Step.h"

namespace Quenlo::Tutorials {

// Its two handlers are bound to the step's own lists and also registered by name in Describe, so
// they can be reached without the step.
class StepEvents : public engine::Behaviour {
public:
    engine::Ref<Step> step;
    engine::AuthoredEvent<> onStartStep;
    engine::AuthoredEvent<> onEndStep;

    void StartStep() { onStartStep.Invoke(); }
    void EndStep() { onEndStep.Invoke(); }

    static void Describe(engine::Schema<StepEvents>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The step the handlers were added to; empty when Awake found none.
    engine::Ref<Step> boundStep;
};

}  // namespace Quenlo::Tutorials
