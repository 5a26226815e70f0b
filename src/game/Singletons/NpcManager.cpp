/*
 * Lends out the manager's own lists of active staff and helpers, and finds whether a helper serves
 * a product by passing the registered helpers through the lookup set with SetHelperSectorLookup.
 */
#include "src/game/Singletons/NpcManager.h"

#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Singletons {

bool NpcManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    // Ten is room made in advance, not a limit.
    activeNpcs.reserve(10);
    activeHelpers.reserve(10);
    return true;
}

// The pointer leads to the live list, so it must not be kept beyond the manager's life.
const std::vector<engine::Ref<NPC::NpcBehavior>>* NpcManager::ListOfActiveNpcs() {
    auto* manager = Instance();
    return manager ? &manager->activeNpcs : nullptr;
}

const std::vector<engine::Ref<NPC::NpcHelper>>* NpcManager::ActiveHelpers() {
    auto* manager = Instance();
    return manager ? &manager->activeHelpers : nullptr;
}

bool NpcManager::IsHaveNPC(const Quenlo::Bank::Resource* product) {
    const auto* helpers = ActiveHelpers();
    if (!helpers || !helperSector) return false;
    // Empty references are skipped, and the first match ends the search.
    for (auto& helper : *helpers)
        if (auto* h = helper.Get(); h && helperSector(*h) == product) return true;
    return false;
}

void NpcManager::Describe(engine::Schema<NpcManager>&) {}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::NpcManager, "Quenlo.Tillbrook.Singletons.NpcManager",
                     Quenlo::Utils::SingletonBase)
