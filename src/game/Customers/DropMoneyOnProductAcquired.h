// Drops a money pickup beside the shelf a customer leaves, worth the product's drop price.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Collectable.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::Customers {

class CustomerRoutingAndInteraction;

class DropMoneyOnProductAcquired : public engine::Behaviour {
public:
    std::vector<engine::Ref<Quenlo::Bank::Resource>> resources;
    engine::Ref<Quenlo::Bank::Collectable> collectableMoney;  // the pickup's template
    float randomAngle = 45.f;
    float distancePosition = 1.5f;
    bool dropOnlyExoticProducts = false;

    static void Describe(engine::Schema<DropMoneyOnProductAcquired>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLeftShelf(Shelves::Shelf* shelf);

    engine::Ref<CustomerRoutingAndInteraction> routing;
};

}  // namespace Quenlo::Tillbrook::Customers
