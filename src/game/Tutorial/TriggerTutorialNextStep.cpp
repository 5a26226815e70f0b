/*
 * Filters trigger entries by a one-shot flag, the running step and the collider's layer, then
 * raises both events and advances the step.
 */
#include "src/game/Tutorial/TriggerTutorialNextStep.h"

#include "engine/physics/Colliders.h"
#include "src/Quenlo.Tutorials/StepVisibility.h"

namespace Quenlo::Tillbrook::Tutorial {

void TriggerTutorialNextStep::OnTriggerEnter(engine::Collider& other) {
    auto* step = triggerDuringTutorialStep.Get();
    if (hasTriggered || !Quenlo::Tutorials::IsRunning(step)) return;
    const int layer = other.Owner().Layer();
    // Each layer is one bit: layer 3 tests 1u << 3, which is 8. The range is checked first because
    // shifting by a negative count or by 32 is undefined.
    if (layer < 0 || layer > 31 || (triggerVsLayers & (1u << layer)) == 0) return;
    onTriggered.Invoke();
    OnTriggeredNextStep.Invoke();
    // Set before Next, so an entry caused by the step advancing is ignored.
    hasTriggered = true;
    step->Next();
}

void TriggerTutorialNextStep::Describe(engine::Schema<TriggerTutorialNextStep>& s) {
    s.Field("triggerVsLayers", &TriggerTutorialNextStep::triggerVsLayers)
        .Field("triggerDuringTutorialStep", &TriggerTutorialNextStep::triggerDuringTutorialStep)
        .Field("onTriggered", &TriggerTutorialNextStep::onTriggered);
}

}  // namespace Quenlo::Tillbrook::Tutorial

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Tutorial::TriggerTutorialNextStep,
                     "Quenlo.Tillbrook.Tutorial.TriggerTutorialNextStep", engine::Behaviour)
