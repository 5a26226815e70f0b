// What an expansion sells.
#pragma once

#include <cstdint>

#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::Interactables {

// Sorts expansions by what they sell, with explicit numeric values, and pairs each value with its
// name in DescribeEnum. A new kind needs an entry in both, or it has no name in the table.
enum class EExpansionTypes : int32_t { None = 0, Shelf = 1, SpecialShelf = 2, Sector = 3, Market = 4, MiniIdle = 5 };

inline engine::EnumNames<EExpansionTypes> DescribeEnum(EExpansionTypes) {
    return {{EExpansionTypes::None, "None"},
            {EExpansionTypes::Shelf, "Shelf"},
            {EExpansionTypes::SpecialShelf, "SpecialShelf"},
            {EExpansionTypes::Sector, "Sector"},
            {EExpansionTypes::Market, "Market"},
            {EExpansionTypes::MiniIdle, "MiniIdle"}};
}

}  // namespace Quenlo::Tillbrook::Interactables
