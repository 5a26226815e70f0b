// A whole Open phase on the demo market as authored in content/, with a stub standing in the cashier's
// station: customers come, shop, queue, pay and leave, and the last one to leave ends the phase.
#include <gtest/gtest.h>

#include "../DemoMarket.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Testing.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace {

using namespace Quenlo::Tillbrook;
using Customers::Customer;
using Customers::CustomersManager;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

// Adds up the units on every active shelf. The test calls it before opening and again after
// closing, and the difference is what the customers took in between.
int32_t StockOnShelves() {
    int32_t units = 0;
    for (auto& shelf : Shelves::ShelvesManager::Instance()->ActiveShelves()) units += shelf->Inventory()->Amount();
    return units;
}

class DemoOpenPhaseTest : public engine::testing::RuntimeTest {
protected:
    // The three events are static, so they outlive this fixture, while the handlers capture locals
    // of the test body by reference. Each token is removed here, since a handler left behind would
    // write to variables that no longer exist.
    ~DemoOpenPhaseTest() override {
        for (auto token : tokens.spawned) CustomersManager::OnCustomerSpawn.Remove(token);
        for (auto token : tokens.paid) Customer::OnAnyFinishedPayingCashier.Remove(token);
        for (auto token : tokens.left) Customer::OnAnyCustomerDespawn.Remove(token);
    }
    struct {
        std::vector<engine::EventToken> spawned, paid, left;
    } tokens;
};

TEST_F(DemoOpenPhaseTest, CustomersComeShopQueuePayAndLeaveAndTheLastOneEndsThePhase) {
    markettest::LoadDemoMarket(rt());
    // A fatal failure inside a helper returns only from that helper, so the test has to stop
    // itself before it uses a market that did not load.
    if (HasFatalFailure()) return;
    auto* manager = CustomersManager::Instance();
    auto* phases = MarketPhaseManager::Instance();
    auto* cashier = Cashier::CashierManager::CashierWithLeastPeopleOnQueue();
    ASSERT_TRUE(manager && phases && cashier);
    ASSERT_EQ(phases->CurrentMarketPhase(), EMarketPhase::Closed);
    rt().StepSeconds(5.0, 1.0 / 60.0);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 0) << "nobody comes while the market is closed";

    // The stub: a body that stands in the counter's station as its staff.
    auto* station = rt().FindObjectByName("Station");
    ASSERT_NE(station, nullptr);
    auto& stub = rt().CreateObject("Stand-in cashier");
    stub.GetTransform().SetPosition(station->GetTransform().Position());
    stub.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    // Forces and collisions do not move a kinematic body, so the stub stays in the station while
    // customers walk up to it.
    stub.AddComponent<engine::Rigidbody>()->isKinematic = true;

    int spawned = 0, paid = 0, left = 0, bought = 0;
    tokens.spawned.push_back(CustomersManager::OnCustomerSpawn.Add([&](Customer*) { ++spawned; }).Release());
    tokens.paid.push_back(Customer::OnAnyFinishedPayingCashier
                              .Add([&](Quenlo::Bank::Inventory* cart) {
                                  ++paid;
                                  bought += cart->Amount();
                              })
                              .Release());
    int emptyHanded = 0;  // its shelf was sold out before it came
    tokens.left.push_back(Customer::OnAnyCustomerDespawn
                              .Add([&](Customer* c) {
                                  ++left;
                                  if (c->TotalProductsBought() == 0) ++emptyHanded;
                              })
                              .Release());
    const int32_t stockBefore = StockOnShelves();

    phases->SetCurrentMarketPhase(EMarketPhase::Open);
    // Read before the first step of the Open phase, so it still holds the whole day's count, which
    // the totals below are compared with.
    const int32_t dayTotal = manager->CustomersLeftToSpawnThisDay();
    EXPECT_EQ(dayTotal, 4);
    double openFor = 0.0;
    // The limit of 300 s is about 18000 steps. A phase that never ends leaves the loop while still
    // Open and fails the check below instead of hanging.
    while (phases->CurrentMarketPhase() == EMarketPhase::Open && openFor < 300.0) {
        rt().Step(1.0 / 60.0);
        openFor += 1.0 / 60.0;
    }
    EXPECT_EQ(phases->CurrentMarketPhase(), EMarketPhase::Closed) << "the Open phase ended after " << openFor << " s";
    EXPECT_EQ(spawned, dayTotal);
    EXPECT_GE(paid, 1);
    // Each customer has to either pay or leave with nothing bought; one who took goods and left
    // without paying would make this sum fall short.
    EXPECT_EQ(paid + emptyHanded, dayTotal);
    EXPECT_EQ(left, dayTotal);
    EXPECT_GE(bought, paid);
    EXPECT_EQ(stockBefore - StockOnShelves(), bought) << "every unit taken was paid for";
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 0);
    EXPECT_EQ(cashier->NumberOfCustomersOnQueue(), 0);
    // The takings may still be accumulating or already lie in the counter's inventory, so the two
    // are added.
    EXPECT_GT(cashier->AccumulatedPayout() + cashier->inventory->Amount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    std::printf("[ demo day ] Open phase of %d customers lasted %.1f s\n", dayTotal, openFor);
}

}  // namespace
