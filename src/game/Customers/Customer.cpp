#include "src/game/Customers/Customer.h"

#include "src/game/Cashier/CashierBehavior.h"

namespace Quenlo::Tillbrook::Customers {

int32_t Customer::TotalProductsBought() const { return shoppingCart ? shoppingCart->Amount() : 0; }

void Customer::Attended(CashierBehavior* cashier) { OnAttend.Invoke(cashier); }

void Customer::Describe(engine::Schema<Customer>& s) {
    s.Field("isRichCustomer", &Customer::isRichCustomer)
        .Field("pointsOnQueue", &Customer::pointsOnQueue)
        .Field("shoppingList", &Customer::shoppingList)
        .Field("shoppingCart", &Customer::shoppingCart)
        .Field("minAmountOfProductType", &Customer::minAmountOfProductType)
        .Field("maxAmountOfProductType", &Customer::maxAmountOfProductType)
        .Field("minAmountOfEachProduct", &Customer::minAmountOfEachProduct)
        .Field("maxAmountOfEachProduct", &Customer::maxAmountOfEachProduct)
        .Field("timeStunnedOnDirtyArea", &Customer::timeStunnedOnDirtyArea);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::Customer, "Quenlo.Tillbrook.Customers.Customer", engine::Behaviour)
