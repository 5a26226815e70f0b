/*
 * Holds what the value sources share: listing the live fields of a set, resetting them, and
 * applying values at start if asked. Where the values come from is left to SetABFields in the
 * derived types.
 */
#include "src/Quenlo.ABVariables/ABImplementationBase.h"
#include "engine/core/Types.h"

namespace Quenlo::ABVariables {

// Builds a new list on each call, in set order and without dead entries, so callers need no null
// checks.
std::vector<ABFieldBase*> ABImplementationBase::ABSet() const {
    std::vector<ABFieldBase*> out;
    if (SetOfABFields* set = abSet.Get())
        for (auto& field : set->AbVariables())
            if (ABFieldBase* f = field.Get()) out.push_back(f);
    return out;
}

void ABImplementationBase::Initialize() {
    if (updateValuesOnInitialize) SetABFields();
}

void ABImplementationBase::ResetABFieldsToDefault() {
    // Each reset goes through SetValue, so listeners are told even when the value was already the
    // default.
    for (ABFieldBase* field : ABSet()) field->ResetFieldToDefault();
}

void ABImplementationBase::Describe(engine::Schema<ABImplementationBase>& s) {
    s.Field("useOnlyDefaultValuesInEditor", &ABImplementationBase::useOnlyDefaultValuesInEditor)
        .Field("updateValuesOnInitialize", &ABImplementationBase::updateValuesOnInitialize)
        .Field("abSet", &ABImplementationBase::abSet)
        .Method("UpdateValuesABFields", &ABImplementationBase::UpdateValuesABFields)
        .Method("ResetABFieldsToDefault", &ABImplementationBase::ResetABFieldsToDefault);
}

}  // namespace Quenlo::ABVariables

ENGINE_REGISTER_TYPE(Quenlo::ABVariables::ABImplementationBase, "Quenlo.ABVariables.ABImplementationBase",
                     engine::DataAsset)
