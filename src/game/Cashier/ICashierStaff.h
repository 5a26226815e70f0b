// What staff standing in a checkout's station hands to the counter: its service-timer and payout
// multipliers. The staff sits above the checkout, so the counter knows it only through this.
#pragma once

namespace Quenlo::Tillbrook::Cashier {

class ICashierStaff {
public:
    virtual ~ICashierStaff() = default;
    virtual float CashierSpeedMultiplier() const = 0;
    virtual float CashierEarningsMultiplier() const = 0;
};

}  // namespace Quenlo::Tillbrook::Cashier
