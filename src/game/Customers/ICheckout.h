// A checkout as customers use it: join its queue, learn their place in it, leave it, and hear when their
// turn at the counter ends. The counters sit above the customers, so customers reach them only through this.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Quenlo::Tillbrook::Cashier {
class CashierBehavior;
}

namespace Quenlo::Tillbrook::Customers {

class Customer;

class ICheckout {
public:
    using Chooser = ICheckout* (*)();

    virtual ~ICheckout() = default;

    // The counter itself, as the customers' events name it.
    virtual Cashier::CashierBehavior* Counter() = 0;
    virtual const std::string& CounterName() const = 0;
    virtual bool EnterCustomerOnQueue(Customer* customer, engine::Vec3& point) = 0;
    virtual bool GetCustomersPositionOnQueue(const Customer* customer, engine::Vec3& point) = 0;
    virtual void RemoveCustomerFromQueue(Customer* customer) = 0;
    // Someone left the queue: those behind walk up.
    virtual engine::Event<>& CustomerLeftQueue() = 0;
    // A customer's service timer ended: that customer has paid.
    virtual engine::Event<Customer*>& CustomerTimerEnded() = 0;

    // The checkout a customer heads for, as the counters' manager chooses it (none until one is set).
    static ICheckout* WithLeastPeopleOnQueue() { return chooser ? chooser() : nullptr; }
    static void SetChooser(Chooser choose) { chooser = choose; }

private:
    static inline Chooser chooser = nullptr;
};

}  // namespace Quenlo::Tillbrook::Customers
