#include "src/game/Interactables/BoxBehavior.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Interactables {

Singletons::GrabbableParameters& BoxBehavior::GrabbableParameters() {
    return Singletons::SceneParameters::GetSceneParameters().grabbableParameters;
}

int32_t BoxBehavior::BoxValue() const {
    return customBoxValue > 0 ? customBoxValue : GrabbableParameters().amountOfProductInBoxes;
}

void BoxBehavior::SetObjectValue(int32_t value) {
    boxCurrentValue = std::clamp(value, 0, std::max(0, BoxValue()));
    OnObjectValueChanged.Invoke(boxCurrentValue);
}

engine::Vec3 BoxBehavior::GrabbableCenter() const { return Owner().GetTransform().Position(); }

void BoxBehavior::ReduceValue(int32_t changeBy) { SetObjectValue(boxCurrentValue - changeBy); }

void BoxBehavior::HandleBeingGrabbed(engine::Transform&, const engine::Vec3&, float) {}

void BoxBehavior::HandleBeingThrown(const engine::Vec3&, float) {}

void BoxBehavior::UpdatePositionOnStack(const engine::Vec3&) {}

void BoxBehavior::Describe(engine::Schema<BoxBehavior>& s) {
    s.Field("resources", &BoxBehavior::resources)
        .Field("customBoxValue", &BoxBehavior::customBoxValue)
        .Field("timeNotGrabbableAfterThrow", &BoxBehavior::timeNotGrabbableAfterThrow)
        .Field("destroySecondsAfterEmpty", &BoxBehavior::destroySecondsAfterEmpty);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::BoxBehavior, "Quenlo.Tillbrook.Interactables.BoxBehavior",
                     engine::Behaviour)
