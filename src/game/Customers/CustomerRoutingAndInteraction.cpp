/*
 * Takes one customer through a shopping trip. One routine waits until shopping is allowed, builds
 * the list and the route, then goes through the stops, naming each target shelf by event. A second
 * routine takes units at the shelf and reports back through foundProduct and isLookingForShelf,
 * which the first one watches. Trigger contacts can also start a grab, stun the customer or
 * complete the exit, and a shelf boost can insert a stop ahead of the current one. The trip ends
 * at the cashiers if something was bought, otherwise in Leave.
 */
#include "src/game/Customers/CustomerRoutingAndInteraction.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Utils/QenCollectionExtensions.h"
#include "src/Quenlo.Utils/QenVectorExtensions.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerMovementNavmesh.h"
#include "src/game/ExoticComponent.h"
#include "src/game/ExtensionMethods.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace Quenlo::Tillbrook::Customers {

using Shelves::ShelvesManager;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

namespace {
bool IsBoosted(const Shelves::Shelf* shelf) {
    auto boosted = ShelvesManager::BoostedShelves();
    return std::find(boosted.begin(), boosted.end(), shelf) != boosted.end();
}
}  // namespace

bool CustomerRoutingAndInteraction::ShelfList::Contains(const Shelf* shelf) const {
    return std::find(list.begin(), list.end(), shelf) != list.end();
}

void CustomerRoutingAndInteraction::Awake() {
    if (!Customer()) {
        SetEnabled(false);
        return;
    }
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &CustomerRoutingAndInteraction::OnMarketPhaseChanged);
    Shelves::ShelfBoost::OnShelfBoosted.Add(this, &CustomerRoutingAndInteraction::HandleShelfBoosted);
}

void CustomerRoutingAndInteraction::Start() { customerRoutingRoutine = StartRoutine(CustomerRouting()); }

void CustomerRoutingAndInteraction::OnDestroy() {
    StopAllRoutines();
    // These events are static and outlive the component, so a handler left behind would be called
    // on a destroyed object.
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &CustomerRoutingAndInteraction::OnMarketPhaseChanged);
    Shelves::ShelfBoost::OnShelfBoosted.Remove(this, &CustomerRoutingAndInteraction::HandleShelfBoosted);
}

void CustomerRoutingAndInteraction::Leave() {
    // Both values are set before the event: the negative stage shuts out further stuns and boosts,
    // and isLeaving ends a running grab at its next check.
    routingStage = -2;
    isLeaving = true;
    OnLeaving.Invoke();
}

bool CustomerRoutingAndInteraction::IsCustomerStunned() const {
    return engine::Time::TimeSinceStart() < customerStunnedUntilTime;
}

bool CustomerRoutingAndInteraction::WantsProduct(const Resource* product) const {
    auto* customer = const_cast<CustomerRoutingAndInteraction*>(this)->Customer();
    auto* list = customer ? customer->ShoppingList() : nullptr;
    if (!list) return false;
    return std::any_of(list->Slots().begin(), list->Slots().end(),
                       [product](const Quenlo::Bank::Slot& s) { return s.resource.Get() == product; });
}

void CustomerRoutingAndInteraction::AddToList(Resource* product, int32_t units) {
    if (auto* list = Customer()->ShoppingList()) list->Add(product, units);
}

void CustomerRoutingAndInteraction::GenerateShoppingListAndRoute() {
    std::vector<Resource*> products = ShelvesManager::AvailableResources();
    QenIListExtensions::Shuffle(products);
    shelfRoute.clear();
    // Boosted shelves come first, and their products leave the random draw, so none of them gets a
    // second stop.
    for (auto& ref : ShelvesManager::BoostedShelves()) {
        Shelf* shelf = ref.Get();
        if (!shelf || !shelf->IsInteractionActive()) continue;
        std::erase(products, shelf->Product());
        shelfRoute.push_back(ShelfList{{engine::Ref<Shelf>(shelf)}});
        AddToList(shelf->Product(), customersBuyXOfBoostedProduct);
    }
    auto* customer = Customer();
    const auto count = static_cast<int32_t>(products.size());
    // Both limits are capped by the products left: with 3 left, a range of 2 to 5 becomes Range(2,
    // 4). Since the products are shuffled, the first n are a random choice.
    const int32_t n = engine::Random::Range(std::min(customer->MinAmountOfProductType(), count),
                                            std::min(customer->MaxAmountOfProductType(), count) + 1);
    for (int32_t i = 0; i < n && i < count; ++i) {
        Resource* product = products[static_cast<size_t>(i)];
        auto shelves = ShelvesManager::GetRandomShelves(emptyShelvesBeforeLeaving, product, false);
        if (shelves.empty()) continue;
        ShelfList stop;
        for (auto* shelf : shelves) stop.list.emplace_back(shelf);
        shelfRoute.push_back(std::move(stop));
        AddToList(product, customer->RandomAmountOfEachProduct());
    }
}

void CustomerRoutingAndInteraction::SetTarget(Shelf* shelf) {
    ++targetNumber;
    foundProduct = false;
    isLookingForShelf = true;
    shelfImLookingFor.Reset(shelf);
    productImLookingFor.Reset(shelf ? shelf->Product() : nullptr);
    OnLookingForShelf.Invoke(shelf);
}

void CustomerRoutingAndInteraction::ReleaseTarget() {
    // The mark is cleared only if it still names this customer, since GetFromShelf overwrites it
    // without asking and another customer may have taken it over.
    if (auto* shelf = shelfImLookingFor.Get())
        if (shelf->ObjectInteractingWith() == &GetTransform()) shelf->SetObjectInteractingWith(nullptr);
    shelfImLookingFor.Reset();
    productImLookingFor.Reset();
}

// routingStage picks the stop and timesProductNotFound the shelf within it. With two shelves, a
// first miss makes the count 1 and the second shelf is tried; a second miss makes it 2, so the
// product is reported as missed and the next stop begins at its first shelf.
engine::Routine CustomerRoutingAndInteraction::CustomerRouting() {
    while (!activeToShopping) co_await engine::NextFrame{};
    OnGoShopping.Invoke();
    routingStage = 0;
    GenerateShoppingListAndRoute();
    if (shelfRoute.empty()) {
        engine::Log::Error(Owner().Name() + " tried getting shelves for the route, but got none from ShelvesManager.");
        customerRoutingRoutine = {};
        Leave();
        co_return;
    }
    for (;;) {
        if (routingStage >= static_cast<int32_t>(shelfRoute.size())) {
            customerRoutingRoutine = {};
            auto* customer = Customer();
            if (customer->TotalProductsBought() <= 0) {
                Leave();
            } else {
                customer->GoToCashiers();
                routingStage = -1;
            }
            co_return;
        }
        const auto& stop = shelfRoute[static_cast<size_t>(routingStage)].list;
        Shelf* next = timesProductNotFound < static_cast<int32_t>(stop.size())
                          ? stop[static_cast<size_t>(timesProductNotFound)].Get()
                          : nullptr;
        if (next) SetTarget(next);
        while (isLookingForShelf) {
            // Read again every frame, because a boost can replace the target during the wait. A
            // vanished shelf, or an exotic one that is no longer boosted, ends the wait at once.
            Shelf* shelf = shelfImLookingFor.Get();
            if (!shelf || (shelf->IsExotic() && !IsBoosted(shelf))) {
                isLookingForShelf = false;
                break;
            }
            auto* movement = Customer()->CustomerMovementNavmesh();
            const float distance = glm::distance(GetTransform().Position(), shelf->GetTransform().Position());
            // Called every frame while the customer stands within reach, so a grab held off by an
            // older one still running is started later.
            if (distance < ReachShelfDistance && !(movement && movement->IsMoving())) GetFromShelf(shelf);
            co_await engine::NextFrame{};
        }
        ReleaseTarget();
        if (foundProduct) {
            ++routingStage;
            timesProductNotFound = 0;
            continue;
        }
        ++timesProductNotFound;
        // The size is looked up again rather than read through stop, because an insertion by
        // HandleShelfBoosted during the wait can move the vector's contents and leave that
        // reference dangling.
        const auto shelves = static_cast<int32_t>(shelfRoute[static_cast<size_t>(routingStage)].list.size());
        if (timesProductNotFound >= shelves) {
            OnMissedAProduct.Invoke();
            timesProductNotFound = 0;
            ++routingStage;
        }
    }
}

void CustomerRoutingAndInteraction::GetFromShelf(Shelf* shelf) {
    triggerCooldown = engine::Time::TimeSinceStart() + delayBeforeNextTrigger;
    shelf->SetObjectInteractingWith(&GetTransform());
    if (reachedShelfRoutine && GetRuntime().Routines().IsRunning(reachedShelfRoutine)) return;
    reachedShelfRoutine = StartRoutine(ReachedShelf(engine::Ref<Shelf>(shelf), targetNumber));
}

engine::Routine CustomerRoutingAndInteraction::ReachedShelf(engine::Ref<Shelf> shelf, uint64_t target) {
    co_await ExtensionMethods::WaitForSecondsLite(this, delayWhenReachedShelf);
    // A target given up or replaced meanwhile is no longer this grab's to work on.
    auto stillTarget = [&] { return target == targetNumber && isLookingForShelf && !isLeaving && shelf; };
    bool found = false;
    if (stillTarget()) {
        OnReachedShelf.Invoke(shelf.Get());
        while (stillTarget()) {
            auto* customer = Customer();
            auto* list = customer->ShoppingList();
            auto* stock = shelf->Inventory();
            Resource* product = productImLookingFor.Get();
            const int32_t wanted = list ? list->GetAmountOf(product) : 0;
            const int32_t take = std::min(wanted, maxProductsGrabbedAtOnce);
            // Remove returns the units it could not take, so the difference is what came off the
            // shelf. With 3 wanted and a limit of 1, a stocked shelf returns 0: 1 is taken and 2
            // stay wanted for later frames. An empty shelf returns 1, so nothing is taken.
            const int32_t taken = take > 0 && stock ? take - stock->Remove(take) : 0;
            // Also true when nothing was wanted to begin with, so a missing list ends the stop as
            // found.
            foundProduct = wanted - taken < 1;
            if (taken > 0) {
                list->Remove(product, taken);
                Resource* into = product;
                // An exotic product from an exotic shelf enters the cart as its sector resource,
                // while the list and the event keep the shelf's own product.
                if (auto* exotic = product->GetComponent<ExoticComponent>();
                    exotic && exotic->SectorResource && shelf->IsExotic())
                    into = exotic->SectorResource.Get();
                if (auto* cart = customer->ShoppingCart()) cart->Add(into, taken);
                OnProductsAcquired.Invoke(product, taken);
            }
            if (foundProduct) {
                OnFoundProduct.Invoke();
                found = true;
                break;
            }
            // The budget carries over between shelves and also shrinks in frames that took a unit.
            // After 3 of 5 seconds at one shelf, 2 are left for the next. Once it is used up, this
            // shelf is given up and the budget refilled.
            if (timeOutWait <= 0.f) {
                isLookingForShelf = false;
                timeOutWait = RefilledWaitingBudget;
                break;
            }
            timeOutWait -= engine::Time::DeltaTime();
            co_await engine::NextFrame{};
        }
    }
    if (found) {
        OnLeftShelf.Invoke(shelf.Get());
        // isLookingForShelf stays true through this pause, which holds CustomerRouting at the
        // stop. If a boost sets a new target meanwhile, the flag belongs to that target and must
        // be left alone.
        co_await ExtensionMethods::WaitForSecondsLite(this,
                                                      QenVector2Extensions::RandomFloatMinMax(randomDelayFoundProduct));
        if (target == targetNumber) isLookingForShelf = false;
    }
    reachedShelfRoutine = {};
}

void CustomerRoutingAndInteraction::Contact(engine::Collider& other) {
    const float now = engine::Time::TimeSinceStart();
    engine::SceneObject& object = other.Owner();
    // A running stun is not extended. With a stun of 2 seconds at time 10 the end is 12.1;
    // contacts up to then change nothing, and a customer still touching the area afterwards is
    // stunned again.
    if (routingStage >= 0 && now > customerStunnedUntilTime && object.CompareTag(StunsCustomerTag)) {
        customerStunnedUntilTime = now + Customer()->TimeStunnedOnDirtyArea() + 0.1f;
        OnCustomerStunned.Invoke();
    }
    if (now < triggerCooldown) return;
    if (isLeaving && object.CompareTag(SpawnAreaTag)) {
        Customer()->CustomerLeaves();
        return;
    }
    if (!isLookingForShelf || ((shelvesLayer >> object.Layer()) & 1u) == 0) return;
    auto* shelf = object.GetComponentInParent<Shelf>();
    if (shelf && shelf == shelfImLookingFor.Get()) GetFromShelf(shelf);
}

// At stage 2 of five stops, the boosted shelf becomes stop 2 and the interrupted stop moves to 3,
// so it is taken up again afterwards. SetTarget turns the waiting CustomerRouting loop to the new
// shelf without restarting it.
void CustomerRoutingAndInteraction::HandleShelfBoosted(Shelves::ShelfBoost* boost) {
    if (isLeaving || routingStage < 0) return;
    Shelf* shelf = boost ? boost->ShelfBehavior() : nullptr;
    if (!shelf || WantsProduct(shelf->Product())) return;
    const auto at = std::min(static_cast<size_t>(routingStage), shelfRoute.size());
    shelfRoute.insert(shelfRoute.begin() + static_cast<std::ptrdiff_t>(at), ShelfList{{engine::Ref<Shelf>(shelf)}});
    AddToList(shelf->Product(), customersBuyXOfBoostedProduct);
    SetTarget(shelf);
}

void CustomerRoutingAndInteraction::OnMarketPhaseChanged(EMarketPhase phase) {
    if (phase != EMarketPhase::Closed || !leavesImmediatlyOnMarketClose) return;
    // The route loop has to stop before Leave sets routingStage to -2, because the loop uses that
    // value as an index.
    StopRoutine(customerRoutingRoutine);
    Leave();
}

void CustomerRoutingAndInteraction::Describe(engine::Schema<CustomerRoutingAndInteraction>& s) {
    using C = CustomerRoutingAndInteraction;
    s.Field("delayWhenReachedShelf", &C::delayWhenReachedShelf)
        .Field("randomDelayFoundProduct", &C::randomDelayFoundProduct)
        .Field("randomDelayNOTFoundProduct", &C::randomDelayNOTFoundProduct)
        .Field("emptyShelvesBeforeLeaving", &C::emptyShelvesBeforeLeaving)
        .Field("leavesImmediatlyOnMarketClose", &C::leavesImmediatlyOnMarketClose)
        .Field("customersBuyXOfBoostedProduct", &C::customersBuyXOfBoostedProduct)
        .Field("shelvesLayer", &C::shelvesLayer)
        .Field("delayBeforeNextTrigger", &C::delayBeforeNextTrigger)
        .Field("maxProductsGrabbedAtOnce", &C::maxProductsGrabbedAtOnce)
        .Field("timeOutWait", &C::timeOutWait)
        .Method("ActiveToShopping", &C::ActiveToShopping)
        .Method("Leave", &C::Leave);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::CustomerRoutingAndInteraction,
                     "Quenlo.Tillbrook.Customers.CustomerRoutingAndInteraction",
                     Quenlo::Tillbrook::Customers::CustomerAspect)
