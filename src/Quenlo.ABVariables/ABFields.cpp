/*
 * Registers the field types with the engine. The base describes only the test key; each concrete
 * type describes its own default and current value through DescribeValues, because their type
 * differs from field to field.
 */
#include "src/Quenlo.ABVariables/ABFields.h"
#include "engine/core/Types.h"

namespace Quenlo::ABVariables {

void ABFieldBase::Describe(engine::Schema<ABFieldBase>& s) { s.Field("abFieldID", &ABFieldBase::abFieldID); }

}  // namespace Quenlo::ABVariables

ENGINE_REGISTER_TYPE(Quenlo::ABVariables::ABFieldBase, "Quenlo.ABVariables.ABFieldBase", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::ABVariables::BoolAB, "Quenlo.ABVariables.BoolAB", Quenlo::ABVariables::ABFieldBase)
ENGINE_REGISTER_TYPE(Quenlo::ABVariables::DoubleAB, "Quenlo.ABVariables.DoubleAB", Quenlo::ABVariables::ABFieldBase)
ENGINE_REGISTER_TYPE(Quenlo::ABVariables::LongAB, "Quenlo.ABVariables.LongAB", Quenlo::ABVariables::ABFieldBase)
