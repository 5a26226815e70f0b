// The list of the game's A/B fields that a value source serves.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.ABVariables/ABFields.h"

namespace Quenlo::ABVariables {

class SetOfABFields : public engine::DataAsset {
public:
    std::vector<engine::Ref<ABFieldBase>> abVariables;

    const std::vector<engine::Ref<ABFieldBase>>& AbVariables() const { return abVariables; }
    bool IsInvalidOrEmpty() const { return abVariables.empty(); }

    static void Describe(engine::Schema<SetOfABFields>& s);
};

}  // namespace Quenlo::ABVariables
