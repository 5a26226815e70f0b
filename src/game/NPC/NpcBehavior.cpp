/*
 * Ties a staff member's presence in the scene to the level of its hire upgrade. Awake finds the
 * sibling parts, subscribes to the upgrade and applies the current level; later level changes and
 * resets run the same check, which switches the owner object on or off. OnEnable and OnDisable
 * then keep the manager's lists in step and tell the listeners. The manager's AddNpc and RemoveNpc
 * are defined here too, because they need the helper type.
 */
#include "src/game/NPC/NpcBehavior.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "src/game/Cameras/FocusVcamBehavior.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/NPC/NpcHelper.h"
#include "src/game/NPC/NpcNavMeshMovement.h"
#include "src/game/Singletons/NpcManager.h"

namespace Quenlo::Tillbrook::NPC {

using Singletons::NpcManager;

namespace {
// The shelves ask the manager, which sits below the staff, whose product a helper serves.
[[maybe_unused]] const bool helperSectorSet =
    (NpcManager::SetHelperSectorLookup(
         [](const NPC::NpcHelper& helper) -> const Quenlo::Bank::Resource* { return helper.Sector(); }),
     true);
}  // namespace

// Without an upgrade, or with unlocksWithUpgrade off, the answer is true at every level. Otherwise
// level 0 gives false and level 1 or more gives true.
bool NpcBehavior::IsNpcActive() const {
    const auto* hire = upgrade.Get();
    return !hire || !unlocksWithUpgrade || hire->Level() > 0;
}

void NpcBehavior::FillParts() {
    // References that are already set are kept; only the empty ones are looked up on the object.
    if (!npcNavMeshMovement) npcNavMeshMovement.Reset(GetComponent<NpcNavMeshMovement>());
    if (!npcCashier) npcCashier.Reset(GetComponent<NPC::NpcCashier>());
    if (!npcHelper) npcHelper.Reset(GetComponent<NPC::NpcHelper>());
}

void NpcBehavior::Awake() {
    FillParts();
    if (auto* hire = upgrade.Get()) {
        // These subscriptions last until OnDestroy, not OnDisable: a staff member switched off at
        // level 0 must still hear the level-up that brings it back.
        hire->OnUpdateLevel.Add(this, &NpcBehavior::OnLevelUpdated);
        hire->OnResetLevel.Add(this, &NpcBehavior::CheckIfNpcIsActive);
    }
    CheckIfNpcIsActive();
}

void NpcBehavior::OnDestroy() {
    if (auto* hire = upgrade.Get()) {
        hire->OnUpdateLevel.Remove(this, &NpcBehavior::OnLevelUpdated);
        hire->OnResetLevel.Remove(this, &NpcBehavior::CheckIfNpcIsActive);
    }
}

void NpcBehavior::OnLevelUpdated(int32_t, int32_t newLevel) {
    auto* manager = NpcManager::Instance();
    // The camera moves only for the step to level 1, and not while the manager's
    // UnlockHelperOnScene flag is set, which NpcHelper::StartUp does. Without a manager the flag
    // counts as unset.
    if (newLevel == 1 && (!manager || !manager->UnlockHelperOnScene) && focusCameraOnFirstUpgrade)
        Cameras::FocusVcamBehavior::PutInFocus(Owner().GetTransform());
    CheckIfNpcIsActive();
}

void NpcBehavior::CheckIfNpcIsActive() {
    // An object on its way out must not be switched on or off again by a late upgrade event.
    if (Owner().IsDestroying()) return;
    const bool active = IsNpcActive();
    if (Owner().ActiveSelf() != active) Owner().SetActive(active);
}

void NpcBehavior::OnEnable() {
    // Registration comes before the events, so a listener that reads the manager's lists already
    // finds this member there; OnDisable likewise removes it before telling anyone.
    NpcManager::AddNpc(this);
    OnNpcActivated.Invoke();
    OnAnyNpcActivated.Invoke();
}

void NpcBehavior::OnDisable() {
    NpcManager::RemoveNpc(this);
    OnNpcDeactivated.Invoke();
    OnAnyNpcDeactivated.Invoke();
}

void NpcBehavior::ShowNpc() {
    if (auto* visual = npcVisual.Get()) visual->SetActive(true);
}

void NpcBehavior::HideNpc() {
    if (auto* visual = npcVisual.Get()) visual->SetActive(false);
}

void NpcBehavior::Describe(engine::Schema<NpcBehavior>& s) {
    s.Field("upgrade", &NpcBehavior::upgrade)
        .Field("unlocksWithUpgrade", &NpcBehavior::unlocksWithUpgrade)
        .Field("focusCameraOnFirstUpgrade", &NpcBehavior::focusCameraOnFirstUpgrade)
        .Field("npcVisual", &NpcBehavior::npcVisual)
        .Field("npcNavMeshMovement", &NpcBehavior::npcNavMeshMovement)
        .Field("npcCashier", &NpcBehavior::npcCashier)
        .Field("npcHelper", &NpcBehavior::npcHelper);
    s.Method("ShowNpc", &NpcBehavior::ShowNpc).Method("HideNpc", &NpcBehavior::HideNpc);
}

}  // namespace Quenlo::Tillbrook::NPC

// The registry's two writers live with the staff they register: the manager below cannot name a helper.
namespace Quenlo::Tillbrook::Singletons {

// Duplicates are not filtered, so each call should be matched by one RemoveNpc. The helper list
// gets an entry only if the object has a helper part.
void NpcManager::AddNpc(NPC::NpcBehavior* npc) {
    auto* manager = Instance();
    if (!manager || !npc) return;
    if (auto* helper = npc->GetComponent<NPC::NpcHelper>()) manager->activeHelpers.emplace_back(helper);
    manager->activeNpcs.emplace_back(npc);
}

bool NpcManager::RemoveNpc(NPC::NpcBehavior* npc) {
    auto* manager = Instance();
    if (!manager) return false;
    // Erases the first entry that points to the item and reports whether there was one.
    auto removeFrom = [](auto& list, const auto* item) {
        auto it = std::find_if(list.begin(), list.end(), [item](const auto& r) { return r.Get() == item; });
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    if (!npc) return false;
    // The helper list's result is dropped: the return value speaks only for activeNpcs.
    if (auto* helper = npc->GetComponent<NPC::NpcHelper>()) removeFrom(manager->activeHelpers, helper);
    return removeFrom(manager->activeNpcs, npc);
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NPC::NpcBehavior, "Quenlo.Tillbrook.NPC.NpcBehavior", engine::Behaviour)
