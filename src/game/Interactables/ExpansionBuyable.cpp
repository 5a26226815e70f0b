#include "src/game/Interactables/ExpansionBuyable.h"

#include "src/game/Singletons/ExpansionManager.h"

namespace Quenlo::Tillbrook::Interactables {

int32_t ExpansionBuyable::CostRemaining() const {
    auto* paid = moneySpentPersistent.Get();
    return cost - (paid ? paid->Load() : 0);
}

void ExpansionBuyable::SetUp() { cost = Singletons::ExpansionManager::GetExpansionCost(unlockIndex); }

void ExpansionBuyable::TearDown() { Singletons::ExpansionManager::RemoveExpansion(this); }

void ExpansionBuyable::Describe(engine::Schema<ExpansionBuyable>& s) {
    s.Field("unlockIndex", &ExpansionBuyable::unlockIndex)
        .Field("expansionDoesntCountTowardsUnlocks", &ExpansionBuyable::expansionDoesntCountTowardsUnlocks)
        .Field("moneySpentPersistent", &ExpansionBuyable::moneySpentPersistent);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::ExpansionBuyable,
                     "Quenlo.Tillbrook.Interactables.ExpansionBuyable", engine::Behaviour)
