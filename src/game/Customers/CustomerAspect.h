// The base of a customer's parts: finds the customer on the same object once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::Singletons {
struct CustomerSpawnWaves;
}

namespace Quenlo::Tillbrook::Customers {

class Customer;

class CustomerAspect : public engine::Behaviour {
public:
    Customers::Customer* Customer();
    static Singletons::CustomerSpawnWaves& CustomerSpawnWaves();

    static void Describe(engine::Schema<CustomerAspect>&) {}

private:
    engine::Ref<Customers::Customer> customer;
    bool lookedUp = false;
};

}  // namespace Quenlo::Tillbrook::Customers
