/*
 * Listens for its customer leaving a shelf and turns that moment into a money pickup. The routing
 * component on the same object raises the event, and the shelf passed with it decides everything
 * else: whether the product qualifies, where the pickup lands and which price it carries. Awake
 * and OnDestroy pair the subscription through the stored routing reference.
 */
#include "src/game/Customers/DropMoneyOnProductAcquired.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Extras/SpawnAnimation.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Shelves/Shelf.h"

namespace Quenlo::Tillbrook::Customers {

void DropMoneyOnProductAcquired::Awake() {
    routing.Reset(GetComponent<CustomerRoutingAndInteraction>());
    if (auto* r = routing.Get()) r->OnLeftShelf.Add(this, &DropMoneyOnProductAcquired::OnLeftShelf);
}

void DropMoneyOnProductAcquired::OnDestroy() {
    if (auto* r = routing.Get()) r->OnLeftShelf.Remove(this, &DropMoneyOnProductAcquired::OnLeftShelf);
}

void DropMoneyOnProductAcquired::OnLeftShelf(Shelves::Shelf* shelf) {
    auto* pickup = collectableMoney.Get();
    Quenlo::Bank::Resource* product = shelf ? shelf->Product() : nullptr;
    if (!pickup || !product) return;
    // Only products listed in resources drop money, so an empty list means no drops at all.
    if (std::find(resources.begin(), resources.end(), product) == resources.end()) return;
    if (dropOnlyExoticProducts && !shelf->IsExotic()) return;

    auto& own = GetTransform();
    auto* object = GetRuntime().Instantiate(pickup->Owner(), own.Position(), own.Rotation());
    if (!object) return;
    if (auto* animation = object->GetComponent<Extras::SpawnAnimation>()) {
        // The landing spot is measured from the shelf, in the direction of the customer, while the
        // pickup itself is created at the customer's position.
        const engine::Vec3 from = shelf->GetTransform().Position();
        engine::Vec3 d = own.Position() - from;
        d.y = 0.f;
        // Normalizing a zero vector would give NaN, so a customer standing exactly at the shelf's
        // x and z gets +z as its direction.
        d = glm::length(d) > 0.f ? glm::normalize(d) : engine::Vec3(0.f, 0.f, 1.f);
        const float angle = glm::radians(engine::Random::Range(-randomAngle, randomAngle));
        // Turns the direction around the vertical axis. With d = (0, 0, 1) and 45 degrees it
        // becomes about (0.71, 0, 0.71), which at a distance of 1.5 lands about 1.06 along both x
        // and z from the shelf, at the shelf's height.
        const engine::Vec3 turned{d.x * std::cos(angle) + d.z * std::sin(angle), 0.f,
                                  -d.x * std::sin(angle) + d.z * std::cos(angle)};
        animation->targetPosition = from + turned * distancePosition;
    }
    Products::ProductPricesComponent* prices = nullptr;
    if (shelf->IsExotic())
        prices = product->GetComponent<Quenlo::Market::Products::ExoticProductPricesComponent>();
    else
        prices = product->GetComponent<Products::ProductPricesComponent>();
    // Without a matching price component the pickup still appears and keeps the amount its
    // template gave it.
    if (auto* dropped = object->GetComponent<Quenlo::Bank::Collectable>(); dropped && prices)
        dropped->SetAmount(prices->DropProductPrice());
}

void DropMoneyOnProductAcquired::Describe(engine::Schema<DropMoneyOnProductAcquired>& s) {
    s.Field("resources", &DropMoneyOnProductAcquired::resources)
        .Field("collectableMoney", &DropMoneyOnProductAcquired::collectableMoney)
        .Field("randomAngle", &DropMoneyOnProductAcquired::randomAngle)
        .Field("distancePosition", &DropMoneyOnProductAcquired::distancePosition)
        .Field("dropOnlyExoticProducts", &DropMoneyOnProductAcquired::dropOnlyExoticProducts);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::DropMoneyOnProductAcquired,
                     "Quenlo.Tillbrook.Customers.DropMoneyOnProductAcquired", engine::Behaviour)
