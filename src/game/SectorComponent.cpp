/*
 * Binds the authored fields of SectorComponent to schema names and registers the type with
 * ResourceComponent as its base.
 */
#include "src/game/SectorComponent.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

void SectorComponent::Describe(engine::Schema<SectorComponent>& s) {
    // The strings are separate from the C++ members, so renaming a member leaves its schema name
    // as it was.
    s.Field("sectorName", &SectorComponent::sectorName)
        .Field("sectorIcon", &SectorComponent::sectorIcon)
        .Field("sectorIconTiny", &SectorComponent::sectorIconTiny)
        .Field("sectorCostMultiplierPerMarket", &SectorComponent::sectorCostMultiplierPerMarket);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::SectorComponent, "Quenlo.Tillbrook.SectorComponent",
                     Quenlo::Bank::ResourceComponent)
