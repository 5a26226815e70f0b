// A walkable market for customer tests: shelves with spots, a spawn area, a checkout counter with its
// queue line and staff standing in, a phase manager, and customers built the way the demo template is.
#pragma once

#include <string>
#include <vector>

#include "../Shelves/ShelvesFixture.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/ColliderHelper.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerMovementNavmesh.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace customerstest {

using namespace Quenlo::Tillbrook;
using Cashier::CashierBehavior;
using Customers::Customer;
using Customers::CustomerMovementNavmesh;
using Customers::CustomerRoutingAndInteraction;
using Customers::CustomersManager;
using engine::Vec3;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

// Adds to the shelf fixture what a visit needs. The floor, cashier manager and spawn area are
// there from the start. Counters, customers and the phase manager are made on request, so each
// test pays for the parts it uses.
class CustomersTest : public shelvestest::ShelvesTest {
protected:
    static constexpr Vec3 kSpawn{0.f, 0.f, -15.f};
    static constexpr Vec3 kCounter{8.f, 0.f, -5.f};

    CustomersTest() {
        MakeFloor();
        // The manager is created before any counter or customer, both of which tests add later.
        Add<Cashier::CashierManager>("Cashiers");
        apple = Product("Apple");
        auto& area = rt().CreateObject("SpawnArea");
        area.SetTag("SpawnArea");
        // The centre is raised by 1 so that the 2 high box rests on the floor. Around the spawn
        // point it reaches 3 to each side in x and 1 in z.
        area.GetTransform().SetPosition(kSpawn + Vec3(0.f, 1.f, 0.f));
        spawnArea = area.AddComponent<engine::BoxCollider>();
        spawnArea->SetSize({6.f, 2.f, 2.f});
        spawnArea->SetTrigger(true);
    }

    // A counter at `at` whose queue runs 10 m along +z from the counter trigger, with staff standing in.
    CashierBehavior& MakeCounter(Vec3 at = kCounter) {
        auto& root = rt().CreateObject("Cashier");
        root.GetTransform().SetPosition(at);
        // The counter is built inactive, because its queue line, timer and trigger have to be
        // assigned before it goes live.
        root.SetActive(false);
        auto* spline = root.AddComponent<engine::Spline>();
        // Eleven points one unit apart give ten stretches, matching the ten segments set below. At
        // the default counter the line runs from z -5 to 5.
        for (int i = 0; i <= 10; ++i) spline->points.push_back({Vec3(0, 0, static_cast<float>(i))});
        auto* timer = root.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        timer->playOnStart = false;
        timer->time = 1.f;
        auto* cashier = root.AddComponent<CashierBehavior>();
        cashier->queueSpline.Reset(spline);
        cashier->splineSegments = 10;
        cashier->cooldownTimerBehaviour.Reset(timer);
        auto& counter = rt().CreateObject("Counter", &root.GetTransform());
        counter.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
        auto* box = counter.AddComponent<engine::BoxCollider>();
        box->SetSize({1.2f, 2.f, 1.2f});
        box->SetTrigger(true);
        cashier->cashierCustomerTrigger.Reset(counter.AddComponent<ColliderHelper>());
        root.SetActive(true);
        // One member of staff lets the queue move. Tests that need it to stand still set this to 0
        // afterwards.
        cashier->SetCashiersHere(1);
        return *cashier;
    }

    // The demo template's parts: a trigger capsule on a kinematic body, an agent, list and cart.
    static Customer& Build(engine::SceneObject& o) {
        // The object should be inactive when it is passed in and activated by the caller
        // afterwards, so that tests can add further parts and set fields first. The capsule's
        // centre at half its height puts its foot at the object's origin.
        auto* body = o.AddComponent<engine::CapsuleCollider>();
        body->SetTrigger(true);
        body->SetRadius(0.35f);
        body->SetHeight(1.8f);
        body->SetCenter({0.f, 0.9f, 0.f});
        // A kinematic body still sets off triggers, but physics forces do not push it, which
        // leaves the movement to the agent.
        o.AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* agent = o.AddComponent<engine::NavMeshAgent>();
        agent->radius = 0.3f;
        auto* list = o.AddComponent<Quenlo::Bank::Inventory>();
        // The list and the cart start without slots, so they must be able to make one when a
        // product is first added.
        list->createSlotIfNeeded = true;
        auto* cart = o.AddComponent<Quenlo::Bank::Inventory>();
        cart->createSlotIfNeeded = true;
        auto* customer = o.AddComponent<Customer>();
        customer->shoppingList.Reset(list);
        customer->shoppingCart.Reset(cart);
        // The upper end is left out when the amount is drawn, so a customer wants exactly 3 of
        // each product. Several tests count on that number.
        customer->minAmountOfEachProduct = 3;
        customer->maxAmountOfEachProduct = 4;
        o.AddComponent<CustomerRoutingAndInteraction>();
        o.AddComponent<CustomerMovementNavmesh>()->navmeshAgent.Reset(agent);
        return *customer;
    }

    // The returned reference is valid until the customer is destroyed at the end of its visit. A
    // test that outlasts the visit should keep an engine::Ref.
    Customer& MakeCustomer(Vec3 at = kSpawn, const std::string& name = "Shopper") {
        auto& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.SetActive(false);
        auto& customer = Build(o);
        o.SetActive(true);
        return customer;
    }

    // Both helpers dereference without a check, so they suit customers made by Build. A customer
    // object lacking these components must not be passed in.
    static CustomerRoutingAndInteraction& Routing(Customer& c) { return *c.CustomerRoutingAndInteraction(); }
    static CustomerMovementNavmesh& Movement(Customer& c) { return *c.CustomerMovementNavmesh(); }
    static Vec3 Pos(const engine::Component& c) { return c.GetTransform().Position(); }
    // The vectors are taken by value, so setting their heights to zero leaves the caller's copies
    // alone.
    static float Flat(Vec3 a, Vec3 b) {
        a.y = b.y = 0.f;
        return glm::distance(a, b);
    }

    MarketPhaseManager& Phases() {
        // The manager is made on first use, and that first call steps one frame. Time therefore
        // moves on, which matters to a test that is already measuring.
        if (!phases) {
            phases = &Add<MarketPhaseManager>("Phases");
            rt().Step(kFrame);  // its start sets the starting phase
        }
        return *phases;
    }

    // Steps frames until `done` holds or `seconds` have passed; false on the time-out.
    template <class F>
    bool StepUntil(F done, double seconds = 30.0) {
        // The condition is checked before each step, so one that already holds costs no frame. The
        // last check after the loop catches a condition met by the final step.
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            rt().Step(kFrame);
        }
        return done();
    }

    Quenlo::Bank::Resource* apple = nullptr;
    engine::BoxCollider* spawnArea = nullptr;
    // Null until Phases() is first called.
    MarketPhaseManager* phases = nullptr;
};

}  // namespace customerstest
