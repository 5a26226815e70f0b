/*
 * Describes the fields of the resource component types and registers those types with the engine
 * under their base types.
 */
#include "src/Quenlo.Bank/ResourceComponent.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Bank {

void ResourceComponent::Describe(engine::Schema<ResourceComponent>& s) {
    s.Field("resource", &ResourceComponent::resource);
}

void VisualRepresentation::Describe(engine::Schema<VisualRepresentation>& s) {
    s.Field("Template", &VisualRepresentation::Template);
}

}  // namespace Quenlo::Bank

// UIResourceComponent describes no field of its own: its icon is set at run time through
// SetUITransform.
ENGINE_REGISTER_TYPE(Quenlo::Bank::ResourceComponent, "Quenlo.Bank.ResourceComponent", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Bank::UIResourceComponent, "Quenlo.Bank.UIResourceComponent",
                     Quenlo::Bank::ResourceComponent)
ENGINE_REGISTER_TYPE(Quenlo::Bank::VisualRepresentation, "Quenlo.Bank.VisualRepresentation",
                     Quenlo::Bank::ResourceComponent)
