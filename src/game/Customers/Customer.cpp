/*
 * Carries one customer through its visit by announcing each stage as events that its sibling parts
 * and outside listeners act on. At checkout it subscribes to the picked counter's timer event, and
 * when its own turn ends it announces the payment, gives up its queue place and heads out.
 * Despawning and destruction both go through LeaveQueue, which drops the subscription and any
 * place still held.
 */
#include "src/game/Customers/Customer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Customers/CustomerMovementNavmesh.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"

namespace Quenlo::Tillbrook::Customers {

int32_t Customer::TotalProductsBought() const { return shoppingCart ? shoppingCart->Amount() : 0; }

int32_t Customer::RandomAmountOfEachProduct() const {
    return engine::Random::Range(minAmountOfEachProduct, maxAmountOfEachProduct);
}

Customers::CustomerMovementNavmesh* Customer::CustomerMovementNavmesh() {
    if (!customerMovementNavmesh) customerMovementNavmesh.Reset(GetComponent<Customers::CustomerMovementNavmesh>());
    return customerMovementNavmesh.Get();
}

Customers::CustomerRoutingAndInteraction* Customer::CustomerRoutingAndInteraction() {
    if (!customerRoutingAndInteraction)
        customerRoutingAndInteraction.Reset(GetComponent<Customers::CustomerRoutingAndInteraction>());
    return customerRoutingAndInteraction.Get();
}

void Customer::Start() {
    OnSpawned.Invoke();
    OnAnySpawned.Invoke(this);
    // A rich customer still raises the spawn events above but is not sent shopping from here.
    if (!isRichCustomer)
        if (auto* routing = CustomerRoutingAndInteraction()) routing->ActiveToShopping();
}

void Customer::OnDestroy() {
    // The place is given up before the event, so its listeners find the queue already without this
    // customer.
    LeaveQueue();
    OnAnyCustomerDestroyed.Invoke(this);
}

void Customer::Attended(CashierBehavior* cashier) { OnAttend.Invoke(cashier); }

void Customer::GoToCashiers() {
    auto* cashier = ICheckout::WithLeastPeopleOnQueue();
    // Stored before OnGoingToCashier is raised, because the movement part reads the pick back and
    // ignores the event when the counters differ. A null result also replaces an earlier pick.
    pickedCashier.Reset(cashier);
    if (!cashier) {
        engine::Log::Error(Owner().Name() + " client received a null cashier!");
        return;
    }
    cashier->CustomerTimerEnded().Add(this, &Customer::OnCashierFinishedTimer);
    OnGoingToCashier.Invoke(cashier->Counter());
}

void Customer::OnCashierFinishedTimer(Customer* customer) {
    // Everyone who picked this counter hears its event, so a customer must ignore the turns of the
    // others.
    if (customer != this) return;
    OnFinishedPayingCashier.Invoke(shoppingCart.Get());
    OnAnyFinishedPayingCashier.Invoke(shoppingCart.Get());
    // The reference itself is kept, so PickedCashier still names the counter after payment.
    if (auto* cashier = pickedCashier.Get()) {
        cashier->RemoveCustomerFromQueue(this);
        cashier->CustomerTimerEnded().Remove(this, &Customer::OnCashierFinishedTimer);
    }
    // The movement part is told directly only when there is no routing part to lead the way out.
    if (auto* routing = CustomerRoutingAndInteraction())
        routing->Leave();
    else if (auto* movement = CustomerMovementNavmesh())
        movement->Leave();
}

void Customer::CustomerLeaves() {
    OnDespawn.Invoke();
    OnAnyCustomerDespawn.Invoke(this);
    // Comes on top of the general despawn event, so a listener on both hears a rich customer
    // twice.
    if (isRichCustomer) OnRichCustomerDespawned.Invoke(this);
    LeaveQueue();
    GetRuntime().Destroy(&Owner());
}

void Customer::LeaveQueue() {
    auto* cashier = pickedCashier.Get();
    if (!cashier) return;
    cashier->CustomerTimerEnded().Remove(this, &Customer::OnCashierFinishedTimer);
    engine::Vec3 slot;
    // The lookup serves only as a membership test; the slot is not used. It also makes a second
    // call harmless, as when OnDestroy follows CustomerLeaves: a customer no longer queued is not
    // removed again.
    if (cashier->GetCustomersPositionOnQueue(this, slot)) cashier->RemoveCustomerFromQueue(this);
}

void Customer::Describe(engine::Schema<Customer>& s) {
    s.Field("isRichCustomer", &Customer::isRichCustomer)
        .Field("pointsOnQueue", &Customer::pointsOnQueue)
        .Field("shoppingList", &Customer::shoppingList)
        .Field("shoppingCart", &Customer::shoppingCart)
        .Field("minAmountOfProductType", &Customer::minAmountOfProductType)
        .Field("maxAmountOfProductType", &Customer::maxAmountOfProductType)
        .Field("minAmountOfEachProduct", &Customer::minAmountOfEachProduct)
        .Field("maxAmountOfEachProduct", &Customer::maxAmountOfEachProduct)
        .Field("timeStunnedOnDirtyArea", &Customer::timeStunnedOnDirtyArea)
        .Method("CustomerLeaves", &Customer::CustomerLeaves)
        .Method("GoToCashiers", &Customer::GoToCashiers);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::Customer, "Quenlo.Tillbrook.Customers.Customer", engine::Behaviour)
