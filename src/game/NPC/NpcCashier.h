// The cashier part of a hired staff member: it attends the checkout whose station it stands in, and
// brings that checkout the service-speed and earnings multipliers of its hire level.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/game/Cashier/ICashierStaff.h"
#include "src/game/NPC/NpcAspect.h"

namespace Quenlo::Tillbrook::Cashier {
class CashierBehavior;
}
namespace Quenlo::Upgrades {
class Upgrade;
}

namespace Quenlo::Tillbrook::NPC {

class NpcCashier : public NpcAspect, public Cashier::ICashierStaff {
public:
    engine::Ref<Cashier::CashierBehavior> cashierBeingAttended;

    engine::Event<> OnNpcEnteredCashier;
    engine::Event<> OnNpcRingedCustomer;
    engine::Event<> OnNpcLeftCashier;

    bool IsInCashierStation() const { return cashierBeingAttended.Get() != nullptr; }
    Quenlo::Upgrades::Upgrade* Upgrade();
    // 1 where the A/B setter or its attribute is missing.
    float CashierSpeedMultiplier() const override;
    float CashierEarningsMultiplier() const override;

    static void Describe(engine::Schema<NpcCashier>&) {}

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

private:
    void RaisePayoutEvent(int32_t amount, bool playerInStation);
    void Leave();
};

}  // namespace Quenlo::Tillbrook::NPC
