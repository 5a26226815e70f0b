/*
 * Fills A/B fields from the publisher SDK, one yes-or-no answer per test key, and registers both
 * value sources.
 */
#include "src/Quenlo.ABVariables/Implementations/ABImplementations.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/services/PublisherSdk.h"

namespace Quenlo::ABVariables::Implementations {

void PVLAB::SetABFields() {
    if (!abSet) return;
    engine::PublisherSdk* sdk = engine::PublisherSdk::CurrentOrNull();
    // Without a set or an SDK the fields keep their current values; they are not reset to
    // defaults. Otherwise, in a set with a BoolAB and a LongAB holding 7, the flag is written and
    // the 7 stays, with a warning.
    if (!sdk) return;
    for (ABFieldBase* field : ABSet()) {
        // The SDK's samples are yes-or-no; a number field in this set keeps its value.
        if (auto* flag = dynamic_cast<BoolAB*>(field))
            flag->SetValue(sdk->IsInAbSample(flag->AbFieldID()));
        else
            engine::Log::Warning("PVLAB: " + field->Name() + " is not a BoolAB; its value is left as it is");
    }
}

void PVLAB::Describe(engine::Schema<PVLAB>& s) { s.Field("config", &PVLAB::config); }

}  // namespace Quenlo::ABVariables::Implementations

ENGINE_REGISTER_TYPE(Quenlo::ABVariables::Implementations::PlaceholderAB,
                     "Quenlo.ABVariables.Implementations.PlaceholderAB", Quenlo::ABVariables::ABImplementationBase)
ENGINE_REGISTER_TYPE(Quenlo::ABVariables::Implementations::PVLAB, "Quenlo.ABVariables.Implementations.PVLAB",
                     Quenlo::ABVariables::ABImplementationBase)
