// The root of a hired staff member: present exactly while its hire upgrade says so, registered with the
// scene's staff list while present.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Tillbrook::NPC {

class NpcCashier;
class NpcHelper;
class NpcNavMeshMovement;

class NpcBehavior : public engine::Behaviour {
public:
    // Null means that no hire governs this member, which then counts as active.
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;
    // When false, the upgrade's level no longer decides presence, though its events are still
    // heard.
    bool unlocksWithUpgrade = true;
    bool focusCameraOnFirstUpgrade = false;
    // ShowNpc and HideNpc switch this object alone; they do not touch the manager's lists
    // themselves.
    engine::Ref<engine::SceneObject> npcVisual;
    engine::Ref<NpcNavMeshMovement> npcNavMeshMovement;
    engine::Ref<NPC::NpcCashier> npcCashier;
    engine::Ref<NPC::NpcHelper> npcHelper;

    engine::Event<> OnNpcActivated;
    engine::Event<> OnNpcDeactivated;
    // Shared by all staff members and sent without an argument, so a listener cannot tell from the
    // event who changed.
    static inline engine::Event<> OnAnyNpcActivated;
    static inline engine::Event<> OnAnyNpcDeactivated;

    // The part accessors return null where the object lacks that part, so callers must check.
    NpcNavMeshMovement* NavMeshMovement() const { return npcNavMeshMovement.Get(); }
    NPC::NpcCashier* NpcCashier() const { return npcCashier.Get(); }
    NPC::NpcHelper* NpcHelper() const { return npcHelper.Get(); }
    Quenlo::Upgrades::Upgrade* Upgrade() const { return upgrade.Get(); }
    bool IsNpcActive() const;

    // Can be called repeatedly: the object is switched only when its own active state differs from
    // IsNpcActive.
    void CheckIfNpcIsActive();
    void ShowNpc();
    void HideNpc();

    static void Describe(engine::Schema<NpcBehavior>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnLevelUpdated(int32_t oldLevel, int32_t newLevel);
    void FillParts();
};

}  // namespace Quenlo::Tillbrook::NPC
