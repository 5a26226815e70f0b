// The active hired staff of the scene and their helper parts, so that shelves can ask whether a helper
// serves their product. The staff register themselves; the staff library sets how a helper's product is
// read, so a scene without it answers that no helper serves anything.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Bank {
class Resource;
}
namespace Quenlo::Tillbrook::NPC {
class NpcBehavior;
class NpcHelper;
}  // namespace Quenlo::Tillbrook::NPC

namespace Quenlo::Tillbrook::Singletons {

class NpcManager : public Quenlo::Utils::Singleton<NpcManager> {
public:
    bool UnlockHelperOnScene = false;

    static bool ListIsInvalid() { return Instance() == nullptr; }
    // None without a manager.
    static const std::vector<engine::Ref<NPC::NpcBehavior>>* ListOfActiveNpcs();
    static const std::vector<engine::Ref<NPC::NpcHelper>>* ActiveHelpers();
    // Both live with the staff, which is what calls them.
    static void AddNpc(NPC::NpcBehavior* npc);
    static bool RemoveNpc(NPC::NpcBehavior* npc);

    // A registered helper serves this product; false without a manager.
    static bool IsHaveNPC(const Quenlo::Bank::Resource* product);

    using HelperSector = const Quenlo::Bank::Resource* (*)(const NPC::NpcHelper&);
    static void SetHelperSectorLookup(HelperSector lookup) { helperSector = lookup; }

    static void Describe(engine::Schema<NpcManager>& s);

protected:
    bool SetUp() override;

private:
    std::vector<engine::Ref<NPC::NpcBehavior>> activeNpcs;
    std::vector<engine::Ref<NPC::NpcHelper>> activeHelpers;
    static inline HelperSector helperSector = nullptr;
};

}  // namespace Quenlo::Tillbrook::Singletons
