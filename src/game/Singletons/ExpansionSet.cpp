/*
 * Registers the price set and the attribute that holds such sets with the engine, each under its
 * full dotted name and with its base type.
 */
#include "src/game/Singletons/ExpansionSet.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Interactables {

// The class adds no fields of its own to those from DescribeList.
void ExpansionListAttribute::Describe(engine::Schema<ExpansionListAttribute>& s) { DescribeList(s); }

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::ExpansionSet, "Quenlo.Tillbrook.Interactables.ExpansionSet",
                     engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::ExpansionListAttribute,
                     "Quenlo.Tillbrook.Interactables.ExpansionListAttribute", Quenlo::Upgrades::Attribute)
