// An A/B value source: fills the current value of every field of its set.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.ABVariables/SetOfABFields.h"

namespace Quenlo::ABVariables {

class ABImplementationBase : public engine::DataAsset {
public:
    bool useOnlyDefaultValuesInEditor = false;
    bool updateValuesOnInitialize = true;
    engine::Ref<SetOfABFields> abSet;

    // The set's live fields; empty when there is no set.
    std::vector<ABFieldBase*> ABSet() const;
    void Initialize();
    // Fetches the current values and applies them to every field of the set.
    void UpdateValuesABFields() { SetABFields(); }
    void ResetABFieldsToDefault();
    virtual void SetABFields() = 0;

    static void Describe(engine::Schema<ABImplementationBase>& s);
};

}  // namespace Quenlo::ABVariables
