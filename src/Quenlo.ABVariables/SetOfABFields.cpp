/*
 * Lists abVariables under that same name in the schema and registers the type as a data asset.
 */
#include "src/Quenlo.ABVariables/SetOfABFields.h"
#include "engine/core/Types.h"

namespace Quenlo::ABVariables {

void SetOfABFields::Describe(engine::Schema<SetOfABFields>& s) { s.Field("abVariables", &SetOfABFields::abVariables); }

}  // namespace Quenlo::ABVariables

ENGINE_REGISTER_TYPE(Quenlo::ABVariables::SetOfABFields, "Quenlo.ABVariables.SetOfABFields", engine::DataAsset)
