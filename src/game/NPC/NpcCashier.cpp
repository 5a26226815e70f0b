/*
 * Links a staff member to the checkout whose trigger it touches. Entering attends that checkout
 * and subscribes to its payouts, which are passed on as OnNpcRingedCustomer; leaving the trigger
 * or being disabled undoes both through Leave. The multipliers are read from the A/B setter's
 * attributes at the current hire level.
 */
#include "src/game/NPC/NpcCashier.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Market/ABSetter.h"
#include "src/game/NPC/NpcBehavior.h"

namespace Quenlo::Tillbrook::NPC {

namespace {
float AtHireLevel(Quenlo::Upgrades::FloatAttribute* attribute, const Quenlo::Upgrades::Upgrade* hire) {
    // A factor of 1 leaves the caller's product unchanged; with an attribute but no hire, the
    // value of level 0 is used.
    if (!attribute) return 1.f;
    return attribute->GetValue(hire ? hire->Level() : 0);
}
}  // namespace

Quenlo::Upgrades::Upgrade* NpcCashier::Upgrade() {
    auto* root = NpcBehavior();
    return root ? root->Upgrade() : nullptr;
}

float NpcCashier::CashierSpeedMultiplier() const {
    auto* ab = ABSetter::Instance();
    // The cast is needed because Upgrade goes through the NpcBehavior accessor, which may fill its
    // cached reference.
    return AtHireLevel(ab ? ab->CashierSpeed() : nullptr, const_cast<NpcCashier*>(this)->Upgrade());
}

float NpcCashier::CashierEarningsMultiplier() const {
    auto* ab = ABSetter::Instance();
    return AtHireLevel(ab ? ab->CashierEarnings() : nullptr, const_cast<NpcCashier*>(this)->Upgrade());
}

void NpcCashier::OnTriggerEnter(engine::Collider& other) {
    // One checkout at a time: touching a second one changes nothing until the first has been left.
    if (cashierBeingAttended) return;
    auto* cashier = other.Owner().GetComponentInParent<Cashier::CashierBehavior>();
    if (!cashier) return;
    cashierBeingAttended.Reset(cashier);
    cashier->OnCashierPayoutAccumulated.Add(this, &NpcCashier::RaisePayoutEvent);
    OnNpcEnteredCashier.Invoke();
}

void NpcCashier::OnTriggerExit(engine::Collider& other) {
    auto* attended = cashierBeingAttended.Get();
    // Exits from other colliders, or from a checkout that is not the attended one, must not end
    // the attendance.
    if (!attended || other.Owner().GetComponentInParent<Cashier::CashierBehavior>(true) != attended) return;
    Leave();
}

// A fired cashier leaves its counter, whatever the order of the contact exit and the disabling.
void NpcCashier::OnDisable() {
    if (cashierBeingAttended) Leave();
}

void NpcCashier::Leave() {
    // The listener has to go before the reference is reset, since the reference is the only way
    // back to the checkout. If the checkout no longer exists, only the removal is skipped.
    if (auto* attended = cashierBeingAttended.Get())
        attended->OnCashierPayoutAccumulated.Remove(this, &NpcCashier::RaisePayoutEvent);
    cashierBeingAttended.Reset();
    OnNpcLeftCashier.Invoke();
}

void NpcCashier::RaisePayoutEvent(int32_t, bool) { OnNpcRingedCustomer.Invoke(); }

}  // namespace Quenlo::Tillbrook::NPC

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NPC::NpcCashier, "Quenlo.Tillbrook.NPC.NpcCashier",
                     Quenlo::Tillbrook::NPC::NpcAspect)
