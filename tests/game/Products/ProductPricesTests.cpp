// Product prices by the level of the market upgrade: the single price, the per-market tables, the levels
// past a table's end, and the price writes of the balance import.
#include <gtest/gtest.h>

#include <vector>

#include "../MarketFixture.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Products/ProductPricesComponent.h"

using Quenlo::Tillbrook::Products::PerMarketPrice;
using Quenlo::Tillbrook::Products::ProductPricesComponent;
using Quenlo::Upgrades::Upgrade;

namespace {

class ProductPricesTest : public markettest::MarketTest {
protected:
    ProductPricesTest() {
        market = rt().CreateAsset<Upgrade>("Market");
        prices = rt().CreateAsset<ProductPricesComponent>("ApplePrices");
        prices->marketUpgrade.Reset(market);
    }
    void AtMarket(int level) { market->SetLevel(level); }

    Upgrade* market = nullptr;
    ProductPricesComponent* prices = nullptr;
};

TEST_F(ProductPricesTest, SalePriceFollowsTheMarketLevelAndHoldsPastTheTable) {
    prices->productPrice = 5;
    EXPECT_EQ(prices->ProductPrice(), 5);  // no table
    prices->customPrices = {10, 20, 30};
    struct Case {
        int level, price;
    };
    for (auto [level, price] : std::vector<Case>{{0, 10}, {1, 20}, {2, 30}, {3, 30}, {9, 30}}) {
        AtMarket(level);
        EXPECT_EQ(prices->ProductPrice(), price) << "level " << level;
    }
    EXPECT_EQ(log.CountContaining("has no custom price for market level"), 1u);
}

TEST_F(ProductPricesTest, DropPriceIsTheEntryOfTheLevelZeroForAGapAndTheLastPastTheEnd) {
    prices->dropProductPrice = 7;
    EXPECT_EQ(prices->DropProductPrice(), 7);
    prices->customDropPrices = {PerMarketPrice{0, 2}, PerMarketPrice{2, 6}};
    AtMarket(0);
    EXPECT_EQ(prices->DropProductPrice(), 2);
    AtMarket(1);
    EXPECT_EQ(prices->DropProductPrice(), 0);  // no entry for this market, not dropProductPrice
    AtMarket(2);
    EXPECT_EQ(prices->DropProductPrice(), 6);
    AtMarket(5);
    EXPECT_EQ(prices->DropProductPrice(), 6);
    EXPECT_TRUE(log.Contains("has no drop price for market level 5"));
}

TEST_F(ProductPricesTest, PriceWritesKeepTheSinglePriceAtZeroOrAboveAndExtendTablesInOrder) {
    prices->SetProductPrice(-4);
    EXPECT_EQ(prices->productPrice, 0);

    prices->SetCustomPrice(0, 9);  // an empty table stays empty
    EXPECT_TRUE(prices->customPrices.empty());

    prices->customPrices = {1, 2, 3};
    prices->SetCustomPrice(3, 4);
    EXPECT_EQ(prices->customPrices, (std::vector<int32_t>{1, 2, 3, 4}));
    prices->SetCustomPrice(-1, 8);
    prices->SetCustomPrice(1, 5);
    EXPECT_EQ(prices->customPrices, (std::vector<int32_t>{1, 5, 3, 4}));
    // A level past the end lands at its own index; the levels skipped read the last price, as before.
    prices->SetCustomPrice(6, 7);
    EXPECT_EQ(prices->customPrices, (std::vector<int32_t>{1, 5, 3, 4, 4, 4, 7}));
}

TEST_F(ProductPricesTest, WithoutAMarketUpgradeTheFirstMarketsPriceIsRead) {
    prices->marketUpgrade.Reset();
    prices->customPrices = {11, 12};
    EXPECT_EQ(prices->ProductPrice(), 11);
}

}  // namespace
