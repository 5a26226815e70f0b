// The root of one spawned customer: its shopping list and cart, and the events of its visit.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Tillbrook::Cashier {
class CashierBehavior;
}

namespace Quenlo::Tillbrook::Customers {

class Customer : public engine::Behaviour {
public:
    using CashierBehavior = Cashier::CashierBehavior;

    bool isRichCustomer = false;
    int32_t pointsOnQueue = 1;
    engine::Ref<Quenlo::Bank::Inventory> shoppingList;
    engine::Ref<Quenlo::Bank::Inventory> shoppingCart;
    int32_t minAmountOfProductType = 1;
    int32_t maxAmountOfProductType = 1;
    int32_t minAmountOfEachProduct = 1;
    int32_t maxAmountOfEachProduct = 4;
    float timeStunnedOnDirtyArea = 0.f;

    engine::Event<> OnSpawned;
    engine::Event<> OnDespawn;
    engine::Event<CashierBehavior*> OnAttend;
    engine::Event<CashierBehavior*> OnGoingToCashier;
    engine::Event<Quenlo::Bank::Inventory*> OnFinishedPayingCashier;  // the cart
    static inline engine::Event<Customer*> OnAnySpawned;
    static inline engine::Event<Customer*> OnAnyCustomerDespawn;
    static inline engine::Event<Customer*> OnAnyCustomerDestroyed;
    static inline engine::Event<Customer*> OnRichCustomerDespawned;
    static inline engine::Event<Quenlo::Bank::Inventory*> OnAnyFinishedPayingCashier;

    bool IsRich() const { return isRichCustomer; }
    Quenlo::Bank::Inventory* ShoppingList() const { return shoppingList.Get(); }
    Quenlo::Bank::Inventory* ShoppingCart() const { return shoppingCart.Get(); }
    int32_t PointsOnQueue() const { return pointsOnQueue; }
    int32_t TotalProductsBought() const;
    int32_t RandomAmountOfEachProduct() const;
    void SetRichClient(bool rich) { isRichCustomer = rich; }
    void GoToCashiers();
    void Attended(CashierBehavior* cashier);
    void OnCashierFinishedTimer(Customer* customer);
    void CustomerLeaves();

    static void Describe(engine::Schema<Customer>& s);

protected:
    engine::Ref<CashierBehavior> pickedCashier;
};

}  // namespace Quenlo::Tillbrook::Customers
