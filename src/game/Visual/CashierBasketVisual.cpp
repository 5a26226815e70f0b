/*
 * Drives the basket animation of a checkout counter from the counter's events and the staff
 * cashier's upgrade level. SetUp and OnDestroy pair the counter subscriptions, while Activate and
 * OnDisable pair the upgrade one. Each attended customer fires the open trigger, and changes in
 * player help or upgrade level lead to UpdateSpeed, which picks the animation speed from
 * isPlayerHelping.
 */
#include "src/game/Visual/CashierBasketVisual.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Visual {

using Cashier::CashierBehavior;

void CashierBasketVisual::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    if (auto* counter = parentComponent.Get()) {
        counter->OnCustomerBeingAttended.Add(this, &CashierBasketVisual::MoveBasket);
        counter->OnPlayerInCashier.Add(this, &CashierBasketVisual::PlayerHelping);
        counter->OnPlayerLeftCashier.Add(this, &CashierBasketVisual::PlayeNotHelping);
    }
}

namespace {
// UpdateSpeed is overloaded, so its address needs a target type; this picks the two-argument form
// the level event calls, and gives Add and Remove the same handler.
constexpr void (CashierBasketVisual::*LevelChanged)(int32_t, int32_t) = &CashierBasketVisual::UpdateSpeed;
}

void CashierBasketVisual::Activate() {
    TypedAnimatorVisualBase::Activate();
    auto* staff = npcCashier.Get();
    if (!staff) return;
    if (auto* hire = staff->Upgrade()) {
        hire->OnUpdateLevel.Add(this, LevelChanged);
        hireHeard.Reset(hire);
    }
    // The event only reports later changes, so the current level is applied here; this also
    // catches a change missed while disabled.
    UpdateSpeed();
}

void CashierBasketVisual::OnDisable() {
    if (auto* hire = hireHeard.Get()) hire->OnUpdateLevel.Remove(this, LevelChanged);
    hireHeard.Reset();
}

void CashierBasketVisual::OnDestroy() {
    if (auto* counter = parentComponent.Get()) {
        counter->OnCustomerBeingAttended.Remove(this, &CashierBasketVisual::MoveBasket);
        counter->OnPlayerInCashier.Remove(this, &CashierBasketVisual::PlayerHelping);
        counter->OnPlayerLeftCashier.Remove(this, &CashierBasketVisual::PlayeNotHelping);
    }
}

void CashierBasketVisual::MoveBasket() {
    if (auto* a = Animator()) a->SetTrigger(OpenHash);
}

// The counter counts the player only after raising this, so a worker already counted is a staff cashier.
void CashierBasketVisual::PlayerHelping() {
    // Set before UpdateSpeed below, which reads it to choose the player's multiplier.
    isPlayerHelping = true;
    auto* counter = parentComponent.Get();
    if (auto* vfx = speedUpVfx.Get(); vfx && counter && counter->IsCashierOnStation()) vfx->SetActive(true);
    UpdateSpeed();
}

void CashierBasketVisual::PlayeNotHelping() {
    isPlayerHelping = false;
    // Hidden without asking who is on station, unlike the showing above.
    if (auto* vfx = speedUpVfx.Get()) vfx->SetActive(false);
    UpdateSpeed();
}

void CashierBasketVisual::UpdateSpeed(int32_t, int32_t) { UpdateSpeed(); }

void CashierBasketVisual::UpdateSpeed() {
    auto* staff = npcCashier.Get();
    auto* a = Animator();
    // The staff cashier is needed even for the player's speed; without it or the animator, no new
    // speed is written.
    if (!staff || !a) return;
    a->SetFloat(SpeedHash, isPlayerHelping ? CashierBehavior::CashierParams().speedMultiplierForPlayer
                                           : staff->CashierSpeedMultiplier());
}

void CashierBasketVisual::Describe(engine::Schema<CashierBasketVisual>& s) {
    s.Field("speedUpVfx", &CashierBasketVisual::speedUpVfx).Field("npcCashier", &CashierBasketVisual::npcCashier);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::CashierBasketVisual, "Quenlo.Tillbrook.Visual.CashierBasketVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
