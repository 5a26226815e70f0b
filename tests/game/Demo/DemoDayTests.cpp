// One whole market day played from an empty data folder by a scripted player: serve at the counter from
// the opening until the Open phase ends, collect the takings and buy an expansion; then a restart finds it
// all as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "../DemoMarket.h"
#include "ScriptedPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

using namespace Quenlo::Tillbrook;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

namespace {

class DemoDayTest : public engine::testing::RuntimeTest {
protected:
    ~DemoDayTest() override { runtime_.reset(); }  // before the counters the handlers write

    Cashier::CashierBehavior& Counter() {
        auto counters = rt().FindObjectsOfType<Cashier::CashierBehavior>();
        EXPECT_FALSE(counters.empty());
        return *counters.front();
    }
    Interactables::ExpansionBuyable* Expansion(const std::string& objectName) {
        for (auto* expansion : rt().FindObjectsOfType<Interactables::ExpansionBuyable>(true))
            if (expansion->Owner().Name() == objectName) return expansion;
        return nullptr;
    }
    int spawned = 0, left = 0;
    int64_t cartsValue = 0, paidOut = 0;
};

TEST_F(DemoDayTest, AScriptedDayServesCollectsAndBuysAndSurvivesARestart) {
    markettest::LoadDemoMarket(rt());
    markettest::ScriptedPlayer player(rt());
    ASSERT_NE(player.Avatar(), nullptr);
    auto& counter = Counter();
    auto* money = counter.currency.Get();
    ASSERT_NE(money, nullptr);
    const int32_t moneyAtStart = money->CurrentValue();
    const int32_t daysAtStart = MarketPhaseManager::DayCounter();
    auto& owner = *player.Avatar();
    Customers::Customer::OnAnySpawned.Add(&owner, [this](Customers::Customer*) { ++spawned; });
    Customers::Customer::OnAnyCustomerDespawn.Add(&owner, [this](Customers::Customer*) { ++left; });
    counter.OnShoppingCartChanged.Add(&owner, [this](Quenlo::Bank::Inventory* cart) {
        for (auto& slot : cart->Slots())
            if (auto* prices =
                    slot.resource.Get() ? slot.resource->GetComponent<Products::ProductPricesComponent>() : nullptr)
                cartsValue += static_cast<int64_t>(slot.amount) * prices->ProductPrice();
    });
    counter.OnCashierPaidOut.Add(&owner, [this](int32_t amount, bool) { paidOut += amount; });

    // The market opens on its Closed timer; the player waits at the counter to serve the day.
    ASSERT_TRUE(player.WalkToStation(counter.cashierTrigger->Owner()));
    ASSERT_TRUE(player.StandUntil([] { return MarketPhaseManager::IsInPhase(EMarketPhase::Open); }, 60.f));
    const int32_t expected =
        Singletons::SceneParameters::GetSceneParameters().customerSpawnWaves.TotalCustomersPerDay();
    ASSERT_TRUE(player.StandUntil([] { return !MarketPhaseManager::IsInPhase(EMarketPhase::Open); }, 600.f));
    EXPECT_EQ(spawned, expected) << "customers as the wave formula says";
    EXPECT_EQ(left, spawned) << "each customer paid or left";
    EXPECT_EQ(MarketPhaseManager::DayCounter(), daysAtStart + 1);
    ASSERT_TRUE(player.StandUntil([&] { return counter.AccumulatedPayout() == 0; }, 5.f));
    EXPECT_EQ(paidOut, cartsValue) << "the takings are the carts at their prices";
    EXPECT_GT(paidOut, 0);

    // Collect the pile, which holds what was paid out.
    auto* pile = counter.inventory.Get();
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->Amount(), std::min<int64_t>(paidOut, pile->MaxAmount()));
    ASSERT_TRUE(player.WalkTo(pile->Owner().GetTransform().Position(), 0.3f));
    ASSERT_TRUE(player.StandUntil([&] { return pile->IsEmpty(); }, 60.f));
    EXPECT_EQ(money->CurrentValue(), moneyAtStart + std::min<int64_t>(paidOut, pile->MaxAmount()));

    // Buy the gumball machine.
    auto* gumball = Expansion("Expansion gumball");
    ASSERT_NE(gumball, nullptr);
    const int32_t beforePurchase = money->CurrentValue();
    const int32_t price = gumball->CostRemaining();
    ASSERT_GE(beforePurchase, price);
    ASSERT_TRUE(player.WalkTo(gumball->Owner().GetTransform().Position(), 0.3f));
    ASSERT_TRUE(player.StandUntil([&] { return gumball->CostRemaining() <= 0; }, 30.f));
    EXPECT_EQ(money->CurrentValue(), beforePurchase - price);
    player.WalkTo(player.Position() + engine::Vec3(3, 0, 0), 0.5f, 5.f);
    player.StandUntil([] { return false; }, 2.f);
    ASSERT_NE(rt().FindObjectByName("GumballMachine"), nullptr);
    EXPECT_TRUE(rt().FindObjectByName("GumballMachine")->ActiveInHierarchy());

    const int32_t moneyAtEnd = money->CurrentValue();
    const int32_t days = MarketPhaseManager::DayCounter();

    Restart();
    markettest::LoadDemoMarket(rt());
    auto* machine = rt().FindObjectByName("GumballMachine");
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->ActiveInHierarchy()) << "the expansion is open again at the next start";
    EXPECT_EQ(Counter().currency->CurrentValue(), moneyAtEnd);
    EXPECT_EQ(MarketPhaseManager::DayCounter(), days + 1) << "a scene start counts a day";
}

}  // namespace
