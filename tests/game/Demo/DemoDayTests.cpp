// One whole market day played from an empty data folder by a scripted player: stock the shelves from the
// boxes, boost the exotic shelf, open with the floor button, serve at the counter until the Open phase
// ends, collect the takings and buy an expansion; then a restart finds it all as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../DemoMarket.h"
#include "DemoDay.h"
#include "ScriptedPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

using namespace Quenlo::Tillbrook;
using engine::PublisherRequest;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

namespace {

// Plays one market day through DemoDay and checks it against records kept apart from the game's
// own totals. Event handlers count boxes, customers, cart values and payouts into the fixture's
// fields, and the carts are valued at prices parsed straight from the content files. The handlers
// have to be added before the first step, and the steps run in the order of a day, since each
// needs the state the one before left. After a restart, the copied money, day and shelf counts are
// compared with what was loaded.
class DemoDayTest : public engine::testing::RuntimeTest {
protected:
    // C++ destroys a derived class's members before its base's, so a runtime left to the base
    // would outlive these fields.
    ~DemoDayTest() override { runtime_.reset(); }  // before the counters the handlers write

    engine::SimulatedPublisherSdk& Sdk() { return *engine::SimulatedPublisherSdk::Find(rt()); }
    std::map<std::string, int32_t> ShelfCounts() {
        std::map<std::string, int32_t> counts;
        // Keyed by object name, not pointer, so that counts taken before and after a restart can
        // be compared. Shelves need distinct names, as a repeated one would overwrite the earlier
        // entry.
        for (auto* shelf : rt().FindObjectsOfType<Shelves::Shelf>())
            counts[shelf->Owner().Name()] = shelf->Inventory()->Amount();
        return counts;
    }

    // Each product's price on the first market level, read from the content files rather than through the
    // game's own price lookup: the custom price for level 0 where a table is given, else the single price.
    static std::map<std::string, int64_t> ContentPricesByProduct() {
        // Four steps up from this source file: tests/game/Demo, tests/game, tests, then the root
        // that holds content. Moving the file to another depth changes the count. Normalizing
        // first matters because parent_path strips a ".." like any other part.
        const auto assets =
            std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path().parent_path() /
            "content" / "assets";
        // Prices refer to resources by id, and directory order is unspecified, so a price may be
        // read before its resource's name. Both maps are filled first and joined after the loop.
        std::map<std::string, std::string> names;  // resource id -> name
        std::map<std::string, int64_t> priceById;  // resource id -> price
        for (const auto& file : std::filesystem::directory_iterator(assets)) {
            if (file.path().extension() != ".json") continue;
            std::ifstream in(file.path());
            // With exceptions off, malformed JSON gives a discarded value, which is not an array,
            // so the next check skips it too.
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            if (!doc.is_array()) continue;
            for (const auto& entry : doc) {
                const std::string type = entry.value("type", "");
                if (type == "Quenlo.Bank.Resource") names[entry.value("id", "")] = entry.value("name", "");
                if (type.ends_with("ProductPricesComponent") && entry.contains("fields")) {
                    const auto& f = entry["fields"];
                    const auto custom = f.value("customPrices", nlohmann::json::array());
                    // With customPrices [7, 9] and productPrice 5 the result is 7; with an empty
                    // or absent table it is 5.
                    priceById[f.value("resource", "")] =
                        custom.empty() ? f.value("productPrice", 0) : custom[0].get<int64_t>();
                }
            }
        }
        std::map<std::string, int64_t> prices;
        for (const auto& [id, price] : priceById) prices[names[id]] = price;
        return prices;
    }

    int spawned = 0, left = 0, boxesCarried = 0;
    int64_t cartsValue = 0, paidOut = 0;
};

TEST_F(DemoDayTest, AScriptedDayStocksOpensServesCollectsAndBuysAndSurvivesARestart) {
    markettest::LoadDemoFromStart(rt());
    markettest::ScriptedPlayer player(rt());
    markettest::DemoDay day(rt(), player);
    ASSERT_NE(player.Avatar(), nullptr);
    ASSERT_NE(day.Counter(), nullptr);
    auto& counter = *day.Counter();
    auto* money = counter.currency.Get();
    ASSERT_NE(money, nullptr);
    const int32_t moneyAtStart = money->CurrentValue();
    const int32_t daysAtStart = MarketPhaseManager::DayCounter();
    auto& owner = *player.Avatar();
    Interactables::BoxBehavior::OnAnyBoxGrabbed.Add(&owner, [this](Interactables::BoxBehavior*) { ++boxesCarried; });
    Customers::Customer::OnAnySpawned.Add(&owner, [this](Customers::Customer*) { ++spawned; });
    Customers::Customer::OnAnyCustomerDespawn.Add(&owner, [this](Customers::Customer*) { ++left; });
    const auto prices = ContentPricesByProduct();
    // Stops here if the parsing matched nothing, before an empty price table can confuse the later
    // checks.
    ASSERT_EQ(prices.count("Apples"), 1u);
    std::set<std::string> unpriced;
    // Adds the whole cart at each event, so the total is right only if the event brings each cart
    // once, with its final contents.
    counter.OnShoppingCartChanged.Add(&owner, [this, &prices, &unpriced](Quenlo::Bank::Inventory* cart) {
        for (auto& slot : cart->Slots()) {
            if (!slot.resource.Get() || slot.amount == 0) continue;
            auto price = prices.find(slot.resource->Name());
            if (price == prices.end())
                unpriced.insert(slot.resource->Name());
            else
                cartsValue += static_cast<int64_t>(slot.amount) * price->second;
        }
    });
    counter.OnCashierPaidOut.Add(&owner, [this](int32_t amount, bool) { paidOut += amount; });

    // Before the Closed timer runs out: stock, boost the saffron shelf (the first boost is free, no
    // video), and open with the floor button once every shelf is full, which shows an interstitial.
    ASSERT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Closed));
    ASSERT_FALSE(Shelves::ShelvesManager::AreAllShelvesFull()) << "the demo starts with shelves to stock";
    ASSERT_TRUE(day.StockShelves());
    // StockShelves also succeeds after fetching several boxes per area, so only this count shows
    // that one was enough.
    EXPECT_EQ(boxesCarried, 2) << "one box of each product fills its shelves";
    ASSERT_TRUE(day.BoostExoticShelf());
    EXPECT_TRUE(day.Boost()->IsBoosted());
    EXPECT_EQ(Sdk().CountOf(PublisherRequest::Call::ShowRewardedVideo), 0u);
    // StockShelves passes over exotic shelves, so this can be expected only after the boost.
    ASSERT_TRUE(Shelves::ShelvesManager::AreAllShelvesFull());
    // OpenWithFloorButton merely waits for the Open phase and would also succeed if the timer had
    // already opened the market.
    ASSERT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Closed)) << "the button, not the timer, opens";
    ASSERT_TRUE(day.OpenWithFloorButton());
    EXPECT_EQ(Sdk().CountOf(PublisherRequest::Call::ShowInterstitial), 1u) << "the opening shows the interstitial";
    EXPECT_TRUE(Sdk().Requests().back().accepted);

    const int32_t expected =
        Singletons::SceneParameters::GetSceneParameters().customerSpawnWaves.TotalCustomersPerDay();
    ASSERT_TRUE(day.ServeUntilClosed());
    EXPECT_EQ(spawned, expected) << "customers as the wave formula says";
    EXPECT_EQ(left, spawned) << "each customer paid or left";
    EXPECT_EQ(MarketPhaseManager::DayCounter(), daysAtStart + 1);
    // The phase can end with payout still accumulated at the counter; comparing before it drains
    // would miss the last amounts.
    ASSERT_TRUE(player.StandUntil([&] { return counter.AccumulatedPayout() == 0; }, 5.f));
    // The streamed message is evaluated only on failure, so begin() is not dereferenced on an
    // empty set.
    EXPECT_TRUE(unpriced.empty()) << "a product without a price in the content: " << *unpriced.begin();
    EXPECT_EQ(paidOut, cartsValue) << "the takings are the carts at the content's prices";
    // Rules out a day without sales, where the equality above would hold as 0 == 0.
    EXPECT_GT(paidOut, 0);

    auto* pile = counter.inventory.Get();
    ASSERT_NE(pile, nullptr);
    // The pile holds no more than its maximum: 250 paid out onto a pile limited to 200 leaves 200
    // to collect.
    const int64_t takings = std::min<int64_t>(paidOut, pile->MaxAmount());
    EXPECT_EQ(pile->Amount(), takings);
    ASSERT_TRUE(day.CollectPile());
    EXPECT_EQ(money->CurrentValue(), moneyAtStart + takings);

    auto* gumball = day.Expansion("Expansion gumball");
    ASSERT_NE(gumball, nullptr);
    const int32_t beforePurchase = money->CurrentValue();
    // Read before buying, because the remaining cost falls to zero as the avatar pays.
    const int32_t price = gumball->CostRemaining();
    ASSERT_GE(beforePurchase, price);
    ASSERT_TRUE(day.BuyExpansion("Expansion gumball"));
    EXPECT_EQ(money->CurrentValue(), beforePurchase - price);
    ASSERT_NE(rt().FindObjectByName("GumballMachine"), nullptr);
    EXPECT_TRUE(rt().FindObjectByName("GumballMachine")->ActiveInHierarchy());

    // Plain copies, since the pointers taken so far belong to the scene that the restart ends.
    const int32_t moneyAtEnd = money->CurrentValue();
    const int32_t days = MarketPhaseManager::DayCounter();
    const auto shelvesAtEnd = ShelfCounts();

    Restart();
    markettest::LoadDemoFromStart(rt());
    auto* machine = rt().FindObjectByName("GumballMachine");
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->ActiveInHierarchy()) << "the expansion is open again at the next start";
    markettest::ScriptedPlayer next(rt());
    markettest::DemoDay nextDay(rt(), next);
    EXPECT_EQ(nextDay.Counter()->currency->CurrentValue(), moneyAtEnd);
    EXPECT_EQ(MarketPhaseManager::DayCounter(), days + 1) << "a scene start counts a day";
    EXPECT_EQ(ShelfCounts(), shelvesAtEnd) << "the shelves' stored counts";

    // The free boost is spent: the next one plays the rewarded video on the publisher SDK.
    ASSERT_FALSE(nextDay.Boost()->IsBoosted());
    // The result is not asserted: it tells whether the shelf filled, while the checks below look
    // at the video request and the boost itself.
    nextDay.BoostExoticShelf();
    EXPECT_EQ(Sdk().CountOf(PublisherRequest::Call::ShowRewardedVideo), 1u);
    EXPECT_TRUE(next.StandUntil([&] { return nextDay.Boost()->IsBoosted(); }, 10.f)) << "granted on success";
}

}  // namespace
