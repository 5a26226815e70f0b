#include "src/game/Sectors/AutomaticSectorSelection.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Grids/MarketGrid.h"
#include "src/game/Sectors/ISector.h"

namespace Quenlo::Market::Sectors {

using Quenlo::Tillbrook::Grids::MarketGrid;

void AutomaticSectorSelection::UpdateWithGrid() {
    auto* grid = MarketGrid::Instance();
    if (!grid)
        if (auto* runtime = engine::Runtime::CurrentOrNull()) grid = runtime->FindFirstObjectOfType<MarketGrid>();
    if (grid) UpdateWithGrid(*grid);
}

void AutomaticSectorSelection::UpdateWithGrid(MarketGrid& grid) {
    Quenlo::Bank::Resource* sector = nullptr;
    if (!grid.TryGetResourceFromPosition(Owner().GetTransform().Position(), sector) || !sector) return;
    for (auto* changed : Owner().GetComponents<IChangedSector>()) changed->OnChangedSector(sector);
}

}  // namespace Quenlo::Market::Sectors

ENGINE_REGISTER_TYPE(Quenlo::Market::Sectors::AutomaticSectorSelection,
                     "Quenlo.Market.Sectors.AutomaticSectorSelection", engine::Behaviour)
