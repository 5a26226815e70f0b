// The root of one spawned customer: its shopping list and cart, and the events of its visit.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Customers/ICheckout.h"

namespace Quenlo::Tillbrook::Customers {

// The getters in Customer carry the same names as these classes and hide them inside it, which is
// why the types are written there with the Customers:: prefix.
class CustomerMovementNavmesh;
class CustomerRoutingAndInteraction;

class Customer : public engine::Behaviour {
public:
    using CashierBehavior = Cashier::CashierBehavior;

    // Read in Start, to decide on shopping, and again in CustomerLeaves, to pick the events.
    bool isRichCustomer = false;
    int32_t pointsOnQueue = 1;
    engine::Ref<Quenlo::Bank::Inventory> shoppingList;
    engine::Ref<Quenlo::Bank::Inventory> shoppingCart;
    int32_t minAmountOfProductType = 1;
    int32_t maxAmountOfProductType = 1;
    // Handed as they stand, with the maximum below, to Random::Range by RandomAmountOfEachProduct.
    int32_t minAmountOfEachProduct = 1;
    int32_t maxAmountOfEachProduct = 4;
    // In seconds; the movement part halts the customer this long when it is stunned.
    float timeStunnedOnDirtyArea = 0.f;

    // Raised from Start, just ahead of OnAnySpawned.
    engine::Event<> OnSpawned;
    engine::Event<> OnDespawn;
    engine::Event<CashierBehavior*> OnAttend;
    engine::Event<CashierBehavior*> OnGoingToCashier;
    engine::Event<Quenlo::Bank::Inventory*> OnFinishedPayingCashier;  // the cart
    // The static events are shared by all customers and outlive each of them, so a listener that
    // goes away has to remove itself.
    static inline engine::Event<Customer*> OnAnySpawned;
    static inline engine::Event<Customer*> OnAnyCustomerDespawn;
    // Raised from OnDestroy, so it also covers a customer destroyed without CustomerLeaves, as on
    // the movement part's path timeout, where no despawn event goes out.
    static inline engine::Event<Customer*> OnAnyCustomerDestroyed;
    static inline engine::Event<Customer*> OnRichCustomerDespawned;
    // The cart passed is null when none is assigned.
    static inline engine::Event<Quenlo::Bank::Inventory*> OnAnyFinishedPayingCashier;

    bool IsRich() const { return isRichCustomer; }
    Quenlo::Bank::Inventory* ShoppingList() const { return shoppingList.Get(); }
    Quenlo::Bank::Inventory* ShoppingCart() const { return shoppingCart.Get(); }
    int32_t PointsOnQueue() const { return pointsOnQueue; }
    int32_t MinAmountOfProductType() const { return minAmountOfProductType; }
    int32_t MaxAmountOfProductType() const { return maxAmountOfProductType; }
    int32_t MinAmountOfEachProduct() const { return minAmountOfEachProduct; }
    int32_t MaxAmountOfEachProduct() const { return maxAmountOfEachProduct; }
    float TimeStunnedOnDirtyArea() const { return timeStunnedOnDirtyArea; }
    int32_t TotalProductsBought() const;
    int32_t RandomAmountOfEachProduct() const;
    // Has a say in whether shopping starts only if called before Start.
    void SetRichClient(bool rich) { isRichCustomer = rich; }
    void GoToCashiers();
    void Attended(CashierBehavior* cashier);
    void OnCashierFinishedTimer(Customer* customer);
    void CustomerLeaves();
    CashierBehavior* PickedCashier() const { return pickedCashier ? pickedCashier->Counter() : nullptr; }
    // The same pick as PickedCashier, but as the interface through which the queue is entered and
    // left.
    ICheckout* PickedCheckout() const { return pickedCashier.Get(); }
    // The parts on the same object, looked up on first use.
    Customers::CustomerMovementNavmesh* CustomerMovementNavmesh();
    Customers::CustomerRoutingAndInteraction* CustomerRoutingAndInteraction();

    static void Describe(engine::Schema<Customer>& s);

protected:
    void Start() override;
    void OnDestroy() override;

    // Null until GoToCashiers finds a counter.
    engine::Ref<ICheckout> pickedCashier;

private:
    // A customer that goes while it still stands in a queue takes its place with it.
    void LeaveQueue();

    // Filled by the getters; a lookup that finds nothing is tried again on the next call.
    engine::Ref<Customers::CustomerMovementNavmesh> customerMovementNavmesh;
    engine::Ref<Customers::CustomerRoutingAndInteraction> customerRoutingAndInteraction;
};

}  // namespace Quenlo::Tillbrook::Customers
