// A customer's shopping: the list and route over the shelves, walking stop by stop, taking units one
// frame at a time into the cart under a shared waiting budget, stuns, boosts and the way out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Customers/CustomerAspect.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace engine {
class Collider;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
class ShelfBoost;
}  // namespace Quenlo::Tillbrook::Shelves

namespace Quenlo::Tillbrook::Customers {

class CustomerRoutingAndInteraction : public CustomerAspect {
public:
    using Shelf = Shelves::Shelf;
    using Resource = Quenlo::Bank::Resource;

    // Measured between the two object positions, not between their surfaces.
    static constexpr float ReachShelfDistance = 2.5f;
    static constexpr float RefilledWaitingBudget = 5.f;
    static constexpr const char* StunsCustomerTag = "StunsCustomer";
    static constexpr const char* SpawnAreaTag = "SpawnArea";

    // One stop of the route: the shelves tried in turn for one product.
    struct ShelfList {
        // Tried from the front; timesProductNotFound is the index of the current one, so the order
        // decides which shelf comes first.
        std::vector<engine::Ref<Shelf>> list;
        bool Contains(const Shelf* shelf) const;
    };

    float delayWhenReachedShelf = 0.5f;
    engine::Vec2 randomDelayFoundProduct{1.f, 1.f};
    engine::Vec2 randomDelayNOTFoundProduct{4.f, 6.f};
    int32_t emptyShelvesBeforeLeaving = 1;
    bool leavesImmediatlyOnMarketClose = true;
    int32_t customersBuyXOfBoostedProduct = 1;
    // Bit n admits layer n: 512 admits layer 9. At the default 0 Contact accepts no shelf, and
    // only the distance check in CustomerRouting starts grabs.
    uint32_t shelvesLayer = 0;
    float delayBeforeNextTrigger = 0.1f;
    // Limit per frame, not per visit: at 1, three units take three frames.
    int32_t maxProductsGrabbedAtOnce = 1;
    // Seconds left to wait, counted down across shelves. The configured value is only the first
    // budget; once used up, RefilledWaitingBudget replaces it.
    float timeOutWait = 5.f;

    engine::Event<> OnGoShopping;
    engine::Event<Shelf*> OnLookingForShelf;
    engine::Event<Shelf*> OnReachedShelf;
    engine::Event<Resource*, int32_t> OnProductsAcquired;
    engine::Event<> OnFoundProduct;
    engine::Event<Shelf*> OnLeftShelf;
    // Raised once per stop, after its last shelf has failed, not for each empty shelf.
    engine::Event<> OnMissedAProduct;
    engine::Event<> OnCustomerStunned;
    engine::Event<> OnLeaving;

    void ActiveToShopping() { activeToShopping = true; }
    void Leave();
    bool IsCustomerStunned() const;

    bool IsLeaving() const { return isLeaving; }
    bool FoundProduct() const { return foundProduct; }
    bool IsLookingForShelf() const { return isLookingForShelf; }
    int32_t RoutingStage() const { return routingStage; }
    int32_t TimesProductNotFound() const { return timesProductNotFound; }
    Shelf* ShelfImLookingFor() const { return shelfImLookingFor.Get(); }
    Resource* ProductImLookingFor() const { return productImLookingFor.Get(); }
    const std::vector<ShelfList>& ShelfRoute() const { return shelfRoute; }
    float TimeOutWait() const { return timeOutWait; }

    static void Describe(engine::Schema<CustomerRoutingAndInteraction>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Enter and stay are handled alike, so a contact ignored during the cooldown is taken up while
    // the overlap lasts.
    void OnTriggerEnter(engine::Collider& other) override { Contact(other); }
    void OnTriggerStay(engine::Collider& other) override { Contact(other); }

private:
    void GenerateShoppingListAndRoute();
    engine::Routine CustomerRouting();
    engine::Routine ReachedShelf(engine::Ref<Shelf> shelf, uint64_t target);
    void GetFromShelf(Shelf* shelf);
    void SetTarget(Shelf* shelf);
    void ReleaseTarget();
    void Contact(engine::Collider& other);
    void HandleShelfBoosted(Shelves::ShelfBoost* boost);
    void OnMarketPhaseChanged(Singletons::EMarketPhase phase);
    bool WantsProduct(const Resource* product) const;
    void AddToList(Resource* product, int32_t units);

    bool activeToShopping = false;
    bool isLeaving = false;
    bool foundProduct = false;
    // CustomerRouting waits while this is true. It stays true through the pause after a successful
    // grab, so finding the product does not by itself end the stop.
    bool isLookingForShelf = false;
    // Index into shelfRoute from 0 up, state below that: -1 also marks a customer sent to the
    // cashiers, -2 one that is leaving. Stuns and boosts apply only from 0 up.
    int32_t routingStage = -1;  // not shopping yet
    int32_t timesProductNotFound = 0;
    engine::Ref<Shelf> shelfImLookingFor;
    engine::Ref<Resource> productImLookingFor;
    float customerStunnedUntilTime = 0.f;
    std::vector<ShelfList> shelfRoute;
    float triggerCooldown = 0.f;
    engine::RoutineHandle customerRoutingRoutine;
    // Tested before a new grab starts, so at most one works at a time.
    engine::RoutineHandle reachedShelfRoutine;
    // Counts targets, so a grab only works for the target it was started for.
    uint64_t targetNumber = 0;
};

}  // namespace Quenlo::Tillbrook::Customers
