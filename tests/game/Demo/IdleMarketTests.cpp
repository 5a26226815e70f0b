// The demo market left alone: it opens on its own, customers come, shop, queue and wait at the unattended
// counter, and nothing grows without bound.
#include <gtest/gtest.h>

#include <algorithm>

#include "../DemoMarket.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

using namespace Quenlo::Tillbrook;

namespace {

class IdleMarketTest : public engine::testing::RuntimeTest {};

TEST_F(IdleMarketTest, OpensByItselfAndCustomersShopQueueAndWaitWithinTheirCap) {
    markettest::LoadDemoMarket(rt());
    // The market must start Closed, otherwise seeing it Open later would not show that it opened
    // by itself.
    ASSERT_TRUE(Singletons::MarketPhaseManager::IsInPhase(Singletons::EMarketPhase::Closed));
    auto* customers = Customers::CustomersManager::Instance();
    ASSERT_NE(customers, nullptr);

    int mostLive = 0, mostQueued = 0, mostCap = 0, spawned = 0;
    // This is a plain object created to own the spawn subscription, not the checkout counter.
    auto& counter = rt().CreateObject("Counter");
    Customers::Customer::OnAnySpawned.Add(&counter, [&spawned](Customers::Customer*) { ++spawned; });
    size_t mostObjects = 0;
    bool opened = false;
    // The fill is read before the first frame, so anything customers take during the run counts
    // against it.
    const float fillBefore = Shelves::ShelvesManager::PercentageFillOfMarket();
    // Ten minutes are played and sampled once a second, so the peaks are the highest values seen
    // at those samples.
    for (int second = 0; second < 600; ++second) {
        rt().StepSeconds(1.0, 0.02);
        opened = opened || Singletons::MarketPhaseManager::IsInPhase(Singletons::EMarketPhase::Open);
        mostLive = std::max(mostLive, customers->NumberOfActiveCustomers());
        mostQueued = std::max(mostQueued, Cashier::CashierManager::NumberOfCustomersInQueues());
        // The cap is read again every second and its highest value kept. The final checks compare
        // peak with peak, not the live count with the cap of the same second.
        mostCap = std::max(mostCap,
                           Singletons::SceneParameters::GetSceneParameters().customerSpawnWaves.MaxAmountCustomers());
        const size_t objects = rt().FindObjectsOfType<Customers::Customer>(true).size();
        // Customer objects count only from second 121 on, which leaves 479 samples. The check is
        // about objects piling up over time, so the first two minutes are left out.
        if (second > 120) mostObjects = std::max(mostObjects, objects);
    }
    EXPECT_TRUE(opened) << "the Closed phase ends on its timer";
    EXPECT_GT(spawned, 0);
    EXPECT_GT(mostQueued, 0) << "customers wait at the counter nobody works";
    EXPECT_LT(Shelves::ShelvesManager::PercentageFillOfMarket(), fillBefore) << "customers took products";
    EXPECT_LE(mostLive, mostCap) << "the live cap holds";
    EXPECT_LE(mostObjects, static_cast<size_t>(mostCap)) << "customers that left are gone, not piling up";
}

}  // namespace
