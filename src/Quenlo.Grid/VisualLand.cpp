/*
 * Shows a land look with its animation: Unlock also fires the trigger, which SetUnlock leaves out.
 */
#include "src/Quenlo.Grid/VisualLand.h"

#include "engine/core/SceneObject.h"

namespace Quenlo::Grid {

void VisualLand::Unlock() {
    // Comes first so that an animator on this object is active when triggered.
    Owner().SetActive(true);
    if (auto* animator = visualLandAnimator.Get()) animator->SetTrigger(activeTriggerName);
}

void VisualLand::Describe(engine::Schema<VisualLand>& s) {
    s.Field("visualLandAnimator", &VisualLand::visualLandAnimator)
        .Field("activeTriggerName", &VisualLand::activeTriggerName);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::VisualLand, "Quenlo.Grid.VisualLand", engine::Behaviour)
