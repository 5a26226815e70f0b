/*
 * Registers the cell component and lists its grid and product references in the schema, under the
 * names Grid and resource.
 */
#include "src/game/Grids/MarketCell.h"

#include "engine/core/Types.h"
#include "src/game/Grids/MarketGrid.h"

namespace Quenlo::Tillbrook::Grids {

void MarketCell::Describe(engine::Schema<MarketCell>& s) {
    s.Field("Grid", &MarketCell::Grid).Field("resource", &MarketCell::resource);
}

}  // namespace Quenlo::Tillbrook::Grids

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Grids::MarketCell, "Quenlo.Tillbrook.Grids.MarketCell", engine::Behaviour)
