// The cashier part of a hired staff member, as far as a checkout counter reads it: the counter it attends
// and the multipliers it brings to the service and the takings. The hire upgrade and its attributes
// arrive with the staff; until then a staff cashier serves at the base speed and earnings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/game/Cashier/ICashierStaff.h"

namespace Quenlo::Tillbrook::Cashier {
class CashierBehavior;
}

namespace Quenlo::Tillbrook::NPC {

class NpcCashier : public engine::Behaviour, public Cashier::ICashierStaff {
public:
    engine::Ref<Cashier::CashierBehavior> cashierBeingAttended;

    engine::Event<> OnNpcEnteredCashier;
    engine::Event<> OnNpcRingedCustomer;
    engine::Event<> OnNpcLeftCashier;

    bool IsInCashierStation() const { return cashierBeingAttended.Get() != nullptr; }
    float CashierSpeedMultiplier() const override { return 1.f; }
    float CashierEarningsMultiplier() const override { return 1.f; }

    static void Describe(engine::Schema<NpcCashier>&) {}
};

}  // namespace Quenlo::Tillbrook::NPC
