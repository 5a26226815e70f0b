/*
 * Destroys the scene object that carries it as soon as it wakes, not just this component, so its
 * icon does not stay in the running game. The schema lists its three references.
 */
#include "src/game/Grids/MarketCellGizmos.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Grids {

void MarketCellGizmos::Awake() { GetRuntime().Destroy(&Owner()); }

void MarketCellGizmos::Describe(engine::Schema<MarketCellGizmos>& s) {
    s.Field("marketCell", &MarketCellGizmos::marketCell)
        .Field("color", &MarketCellGizmos::color)
        .Field("icon", &MarketCellGizmos::icon);
}

}  // namespace Quenlo::Tillbrook::Grids

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Grids::MarketCellGizmos, "Quenlo.Tillbrook.Grids.MarketCellGizmos",
                     engine::Behaviour)
