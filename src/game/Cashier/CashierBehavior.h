// A checkout counter: a queue of customers along a spline, a service timer that runs while staff stands
// in its station, and the pending payout it pays into its money pile.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Tillbrook::Customers {
class Customer;
}
namespace Quenlo::Tillbrook::Singletons {
struct CashierParameters;
}

namespace Quenlo::Tillbrook::Cashier {

class CashierBehavior : public engine::Behaviour {
public:
    using Customer = Customers::Customer;

    bool onlyWorksWithPlayer = false;
    bool ignoresPlayer = false;
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    int32_t splineSegments = 40;

    engine::Event<Customer*> OnCustomerEnteredQueue;
    engine::Event<> OnCustomerLeftQueue;
    engine::Event<> OnCustomerBeingAttended;
    engine::Event<Customer*> OnCustomerTimerEnded;
    engine::Event<Quenlo::Bank::Inventory*> OnShoppingCartChanged;
    engine::Event<int32_t, bool> OnCashierPayoutAccumulated;  // accumulated payout, player in station
    engine::Event<int32_t, bool> OnCashierPaidOut;            // amount, player in station
    engine::Event<> OnPlayerInCashier;
    engine::Event<> OnPlayerLeftCashier;
    static inline engine::Event<> OnAnyCustomerEnteredQueue;
    static inline engine::Event<> OnAnyCustomerLeftQueue;
    static inline engine::Event<Customer*> OnAnyCustomerBeingAttended;
    static inline engine::Event<int32_t, bool> OnAnyCashierPayoutAccumulated;
    static inline engine::Event<int32_t, bool> OnAnyCashierPayout;
    static inline engine::Event<> OnPlayerInAnyCashier;
    static inline engine::Event<> OnPlayerLeftAnyCashier;

    static Singletons::CashierParameters& CashierParams();

    bool IsThisCashierOpen() const;
    bool IsCashierOnStation() const { return cashiersHere > 0; }
    bool UsesMoneyPile() const { return inventory.Get() != nullptr; }
    int32_t NumberOfCustomersOnQueue() const;
    int32_t NumberOfCustomersBeingAttended() const;
    int32_t CashiersHere() const { return cashiersHere; }
    void SetCashiersHere(int32_t value) { cashiersHere = value < 0 ? 0 : value; }
    bool PlayerInStation() const { return playerInStation; }
    void SetPlayerInStation(bool value);
    // The customer's queue point, or nothing.
    bool EnterCustomerOnQueue(Customer* customer, engine::Vec3& point);
    bool GetCustomersPositionOnQueue(const Customer* customer, engine::Vec3& point) const;
    void RemoveCustomerFromQueue(Customer* customer);
    void ActivateCashier();

    static void Describe(engine::Schema<CashierBehavior>& s);

protected:
    int32_t cashiersHere = 0;
    bool playerInStation = false;
};

}  // namespace Quenlo::Tillbrook::Cashier
