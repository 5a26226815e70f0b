// The expansion prices of one market level in unlock order, and the attribute that picks the set of the
// current level.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/ListAttribute.h"
#include "src/game/RuntimeSet.h"

namespace Quenlo::Tillbrook::Interactables {

// Item i is the price of the expansion whose unlock index is i.
class ExpansionSet : public Quenlo::Tillbrook::_NewStuff::RuntimeSet<int32_t> {
public:
    static void Describe(engine::Schema<ExpansionSet>& s) { s.Field("items", &ExpansionSet::items); }
};

class ExpansionListAttribute : public Quenlo::Upgrades::ListAttribute<engine::Ref<ExpansionSet>> {
public:
    std::string GetPreviewData() override { return {}; }
    static void Describe(engine::Schema<ExpansionListAttribute>& s);
};

}  // namespace Quenlo::Tillbrook::Interactables
