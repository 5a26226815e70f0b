/*
 * Finds the sector under the owner's position and passes it to the IChangedSector components on
 * the same object. The overload without arguments only picks the current grid, so both share one
 * lookup.
 */
#include "src/game/Sectors/AutomaticSectorSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Interactables/ISector.h"
#include "src/game/Interactables/ISectorGrid.h"

namespace Quenlo::Market::Sectors {

using Quenlo::Tillbrook::Interactables::ISectorGrid;

void AutomaticSectorSelection::UpdateWithGrid() {
    if (auto* grid = ISectorGrid::Current()) UpdateWithGrid(*grid);
}

void AutomaticSectorSelection::UpdateWithGrid(const ISectorGrid& grid) {
    Quenlo::Bank::Resource* sector = nullptr;
    // A failed lookup and a null sector both end here, so OnChangedSector is never called with
    // null from this method.
    if (!grid.TryGetResourceFromPosition(Owner().GetTransform().Position(), sector) || !sector) return;
    for (auto* changed : Owner().GetComponents<IChangedSector>()) changed->OnChangedSector(sector);
}

}  // namespace Quenlo::Market::Sectors

ENGINE_REGISTER_TYPE(Quenlo::Market::Sectors::AutomaticSectorSelection,
                     "Quenlo.Market.Sectors.AutomaticSectorSelection", engine::Behaviour)
