/*
 * Registers the resource catalogue and the component that points at a resource with the engine,
 * and names the one field each of them exposes through its schema.
 */
#include "src/Quenlo.Bank/Resources.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceObject.h"

namespace Quenlo::Bank {

void Resources::Describe(engine::Schema<Resources>& s) { s.Field("resources", &Resources::resources); }

void ResourceObject::Describe(engine::Schema<ResourceObject>& s) { s.Field("resource", &ResourceObject::resource); }

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Resources, "Quenlo.Bank.Resources", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Bank::ResourceObject, "Quenlo.Bank.ResourceObject", engine::Component)
