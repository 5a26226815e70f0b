/*
 * Exposes buyableBehaviorBase as a schema field and registers BuyerHelper with the engine as a
 * Behaviour, with no logic of its own here.
 */
#include "src/game/Interactables/BuyerHelper.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Interactables {

void BuyerHelper::Describe(engine::Schema<BuyerHelper>& s) {
    s.Field("buyableBehaviorBase", &BuyerHelper::buyableBehaviorBase);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::BuyerHelper, "Quenlo.Tillbrook.Interactables.BuyerHelper",
                     engine::Behaviour)
