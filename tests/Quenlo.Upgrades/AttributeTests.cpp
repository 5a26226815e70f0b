/*
 * Checks how an attribute turns an upgrade's level into a value: from its table while the level is
 * inside it, and beyond that from the last entry, a loop, a random order or a formula. Price
 * builds the usual three-entry attribute and Pass walks the upgrade through three levels while
 * reading it. The random tests also follow the order kept in the settings, whose key joins the
 * content id, or the name where no id is set, with the attribute's name. Reads past the table draw
 * that order, and level increases onto a multiple of the table's length clear it, so the sequence
 * of reads and increases matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "UpgradeTestFixture.h"
#include "engine/content/AssetDatabase.h"
#include "src/Quenlo.Upgrades/CalculatedAttributeValues.h"

namespace upgrades_test {
namespace {

using Quenlo::Upgrades::ColorAttribute;
using Quenlo::Upgrades::FloatAttribute;
using Quenlo::Upgrades::StringAttribute;
using Quenlo::Upgrades::Attributes::MultipleIntAttributeValue;
using Quenlo::Upgrades::Attributes::PowerFloatAttributeValue;
using Quenlo::Upgrades::Utils::RandomIndexes;

// LastEntry has no flag of its own: it is what an attribute does when both the loop and the random
// flag are off.
enum class Mode { LastEntry, Loop, Random };

class AttributeTest : public UpgradeTest {
protected:
    // Replaces the upgrade's attribute list, so an attribute from an earlier call is no longer
    // listed there. The name "Price" fixes the settings key "Price Price" used by the random
    // tests.
    IntAttribute* Price(Upgrade* upgrade, Mode mode) {
        auto* price = MakeAttribute("Price", upgrade, {10, 20, 30});
        price->loopAfterMaxLevel = mode == Mode::Loop;
        price->randomizeAfterMaxLevel = mode == Mode::Random;
        upgrade->attributes = {price};
        return price;
    }
    // The values at the levels of one pass beyond the table, reached by increases as play does.
    std::vector<int32_t> Pass(Upgrade* upgrade, IntAttribute* price, int32_t from) {
        std::vector<int32_t> values;
        // Starts one level below so that the first increase lands on from itself. With from at 3
        // that is a set to 2, then reads at 3, 4 and 5. Landing on a multiple of 3 by an increase
        // is also what clears the previous order.
        upgrade->SetLevel(from - 1);
        for (int32_t l = from; l < from + 3; ++l) {
            upgrade->IncreaseLevel();
            values.push_back(price->Value());
        }
        return values;
    }
    // Takes a copy, so sorting leaves the caller's values in the order they were drawn.
    static bool IsPermutation(std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v == std::vector<int32_t>{10, 20, 30};
    }
};

// Looping takes the level modulo the table's length of 3: level 3 gives entry 0, level 5 entry 2
// and level 7 entry 1. Without a mode, a level past the end gives the last entry, and a negative
// level gives the first.
TEST_F(AttributeTest, TheTableGivesTheValueOfEachLevelAndItsModesGoBeyondIt) {
    Upgrade* market = MakeUpgrade("Market");
    struct Case {
        Mode mode;
        int32_t level;
        int32_t value;
    };
    const Case cases[] = {
        {Mode::LastEntry, 1, 20}, {Mode::LastEntry, -1, 10}, {Mode::LastEntry, 5, 30}, {Mode::LastEntry, 100, 30},
        {Mode::Loop, 3, 10},      {Mode::Loop, 5, 30},       {Mode::Loop, 7, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " at " + std::to_string(c.level));
        IntAttribute* price = Price(market, c.mode);
        EXPECT_EQ(price->GetValue(c.level), c.value);
    }

    IntAttribute* price = Price(market, Mode::LastEntry);
    market->SetLevel(2);
    EXPECT_EQ(price->Value(), 30);
    EXPECT_EQ(price->NextValue(), 30);  // the last entry again
    market->SetLevel(1);
    // The implicit conversion reads at the upgrade's current level, the same as Value().
    int32_t converted = *price;
    EXPECT_EQ(converted, 20);
    EXPECT_EQ(price->NextValue(), 30);
}

// The order is drawn by the first read past the table and then kept, so repeated reads agree. It
// lasts for one pass of three levels, 3 to 5, then 6 to 8, and so on.
TEST_F(AttributeTest, RandomModeDrawsEachEntryOncePerPassInAStoredOrder) {
    Upgrade* market = MakeUpgrade("Market");
    IntAttribute* price = Price(market, Mode::Random);
    EXPECT_EQ(price->GetValue(2), 30);  // the table still wins where it reaches

    const std::vector<int32_t> first = Pass(market, price, 3);
    EXPECT_TRUE(IsPermutation(first));
    ASSERT_TRUE(Settings().HasKey("Price Price"));
    const std::string order = Settings().GetString("Price Price");
    EXPECT_EQ(order.size(), 5u);              // "i-j-k"
    EXPECT_EQ(price->GetValue(4), first[1]);  // read again: the same order

    // Each new pass starts from a cleared order; increases within a pass keep it.
    market->SetLevel(5);
    market->IncreaseLevel();  // to 6, a multiple of the table's length
    EXPECT_FALSE(Settings().HasKey("Price Price"));
    // Pass goes back to level 5 and increases to 6 again, then reads 6, 7 and 8 under one newly
    // drawn order.
    EXPECT_TRUE(IsPermutation(Pass(market, price, 6)));
    market->IncreaseLevel();                         // to 9
    market->IncreaseLevel();                         // to 10
    EXPECT_FALSE(Settings().HasKey("Price Price"));  // cleared at 9
    // Nothing has been read since the clear at 9, so this read at level 10 draws the third order,
    // in the middle of its pass.
    price->Value();
    const std::string third = Settings().GetString("Price Price");
    market->IncreaseLevel();  // to 11
    EXPECT_EQ(Settings().GetString("Price Price"), third);
    // A reset drops the order too, so the next climb past the table does not repeat the old one.
    market->ResetLevel();
    EXPECT_FALSE(Settings().HasKey("Price Price"));
}

TEST_F(AttributeTest, TheStoredOrderSurvivesARestartUnderTheContentId) {
    Upgrade* market = MakeUpgrade("Market");
    IntAttribute* price = Price(market, Mode::Random);
    // The id is part of the settings key, so it has to be set before the first read past the
    // table; otherwise the order would be stored under the name.
    price->SetContentId("upgrades/market-price");
    const std::vector<int32_t> before = Pass(market, price, 3);
    const std::string stored = Settings().GetString("upgrades/market-price Price");
    EXPECT_EQ(stored.size(), 5u);

    Restart();
    // Restart ends the run that made the old objects, so both pointers are assigned again before
    // use. The level of 5 comes back from storage: it is where Pass ended.
    market = MakeUpgrade("Market");
    price = Price(market, Mode::Random);
    price->SetContentId("upgrades/market-price");  // the same content, a new object this run
    EXPECT_EQ(market->Level(), 5);
    EXPECT_EQ((std::vector<int32_t>{price->GetValue(3), price->GetValue(4), price->GetValue(5)}), before);
    EXPECT_EQ(Settings().GetString("upgrades/market-price Price"), stored);
}

TEST_F(AttributeTest, AStoredOrderThatIsNoPermutationOfTheTableIsDrawnAgain) {
    Upgrade* market = MakeUpgrade("Market");
    IntAttribute* price = Price(market, Mode::Random);
    // The bad orders include a repeated index, too few or too many entries, an index outside 0 to
    // 2 and pieces that are not plain numbers. Each has to be refused as a whole, since using its
    // good part could give one entry twice in a pass or read outside the table.
    for (const char* stored : {"2-2-0", "1-0", "0-1-2-3", "0-1-5", "a-1-2", "", "0--1", "-1-0-2"}) {
        SCOPED_TRACE(stored);
        log.Clear();
        Settings().SetString("Price Price", stored);
        std::vector<int32_t> values = {price->GetValue(3), price->GetValue(4), price->GetValue(5)};
        EXPECT_TRUE(IsPermutation(values));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not an order of 3 entries"));
        EXPECT_NE(Settings().GetString("Price Price"), stored);
    }
    log.Clear();
    // A valid order is used as it stands. Level 3 is the first place of the pass and holds index
    // 2, so the value is 30; level 4 is the second place and holds index 0, so it is 10.
    Settings().SetString("Price Price", "2-0-1");
    EXPECT_EQ(price->GetValue(3), 30);
    EXPECT_EQ(price->GetValue(4), 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// Neither making the object nor setting the count it already has writes anything. Changing 4 to 5
// draws and stores an order, and the reads that follow leave it unchanged.
TEST_F(AttributeTest, TheOrderCountStoresAFreshOrderOnlyWhenItChanges) {
    RandomIndexes order("Order Test", 4);
    EXPECT_FALSE(Settings().HasKey("Order Test"));
    order.SetCount(4);
    EXPECT_FALSE(Settings().HasKey("Order Test"));
    order.SetCount(5);
    std::string stored = Settings().GetString("Order Test");
    std::set<int32_t> seen;
    for (int32_t i = 0; i < 5; ++i) seen.insert(order.GetIndex(i, 5));
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Settings().GetString("Order Test"), stored);
    order.Clear();
    EXPECT_FALSE(Settings().HasKey("Order Test"));
}

// Sets random mode and a formula together to show which wins: the table up to level 2, then the
// formula, with no order drawn.
TEST_F(AttributeTest, AFormulaTakesOverPastTheTable) {
    Upgrade* market = MakeUpgrade("Market");
    IntAttribute* price = Price(market, Mode::Random);
    price->hasCalculatedValues = true;
    price->calculatedAttributeValue = rt().CreateAsset<MultipleIntAttributeValue>("Linear");
    EXPECT_EQ(price->GetValue(2), 30);
    EXPECT_EQ(price->GetValue(3), 24);  // 16 + 2 × 4
    // The formula counts levels from one, so level 10 gives 16 + 2 × 11 = 38.
    EXPECT_EQ(price->GetValue(10), 38);
    EXPECT_FALSE(Settings().HasKey("Price Price"));  // the random mode is never used

    // With the table switched off the formula covers level 0 as well: 16 + 2 × 1 = 18 instead of
    // the table's 10.
    price->hasStaticValues = false;
    EXPECT_EQ(price->GetValue(0), 18);

    auto* speed = MakeAttribute<FloatAttribute>("Speed", market, {});
    speed->hasCalculatedValues = true;
    speed->calculatedAttributeValue = rt().CreateAsset<PowerFloatAttributeValue>("Power");
    EXPECT_FLOAT_EQ(speed->GetValue(0), 17.f);
    // The figures fit 16 + (level + 1) to the power 1.25: level 3 gives 16 + 5.657. The negative
    // level below gives the same 17 as level 0.
    EXPECT_NEAR(speed->GetValue(3), 21.657f, 1e-3f);
    EXPECT_FLOAT_EQ(speed->GetValue(-4), 17.f);

    // Integer formulas saturate instead of overflowing.
    auto* steep = rt().CreateAsset<MultipleIntAttributeValue>("Steep");
    // The product at the highest level is far outside int32_t, and converting such a float
    // directly would be undefined behaviour, so the result has to be limited first.
    steep->multiplierPerLevel = 1e12f;
    EXPECT_EQ(steep->GetValue(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
}

TEST_F(AttributeTest, WithoutTableOrFormulaEveryReadWarnsAndGivesTheDefault) {
    Upgrade* market = MakeUpgrade("Market");
    IntAttribute* price = MakeAttribute("Price", market, {});
    EXPECT_EQ(price->Value(), 0);
    EXPECT_EQ(price->GetValue(3), 0);
    // The counts are running totals: two reads make two warnings, and the read below makes the
    // third. The warning is not limited to once per attribute.
    EXPECT_EQ(log.CountContaining("Upgrade Price no use attributes, but request GetValue()!"), 2u);
    price->hasCalculatedValues = true;  // asked for, but no formula set
    EXPECT_EQ(price->Value(), 0);
    EXPECT_EQ(log.CountContaining("no use attributes"), 3u);

    auto* tint = MakeAttribute<ColorAttribute>("Tint", market, {});
    // The default colour has alpha 0 as well, so it is fully transparent and not opaque black.
    EXPECT_EQ(tint->Value(), (engine::Color{0.f, 0.f, 0.f, 0.f}));
    auto* scene = MakeAttribute<StringAttribute>("Scene", market, {});
    EXPECT_EQ(scene->Value(), "");

    // An attribute without its upgrade reads level 0 and says so.
    IntAttribute* orphan = MakeAttribute("Orphan", nullptr, {5, 6});
    EXPECT_EQ(orphan->Value(), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Orphan: no upgrade is set"));
}

TEST_F(AttributeTest, ThePreviewShowsTheCurrentValue) {
    Upgrade* market = MakeUpgrade("Market");
    auto* scene = MakeAttribute<StringAttribute>("Scene", market, {"Market1", "Market2"});
    market->SetLevel(1);
    EXPECT_EQ(scene->GetPreviewData(), "Market2");
    auto* flag = MakeAttribute<Quenlo::Upgrades::BoolAttribute>("IsMopping", market, {false, true});
    EXPECT_EQ(flag->GetPreviewData(), "True");
    // With no table and no formula the preview is an empty text and adds no warning, unlike
    // Value(), so showing an unfinished attribute does not fill the log.
    auto* empty = MakeAttribute("Empty", market, {});
    EXPECT_EQ(empty->GetPreviewData(), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    auto* old = MakeAttribute("Old", market, {});
    // The older form wraps each value in an entry of its own; RestoreOldValues turns these into
    // the flat table that StaticValues returns.
    old->staticAttributeValue = {{4}, {8}};
    old->RestoreOldValues();
    EXPECT_EQ(old->StaticValues(), (std::vector<int32_t>{4, 8}));
}

// The upgrade comes first and names attributes defined further down, so references must resolve
// whatever the order in the document. costAttribute is a position in the attributes list, and 0
// picks market.price. The entry market.open is not in that list but can still be found by its id.
TEST_F(AttributeTest, AuthoredAttributesReadTheirTablesFormulasAndModesFromContent) {
    auto& assets = rt().Service<engine::AssetDatabase>();
    auto made = assets.AddAssetDocument(R"([
        {"type": "Quenlo.Upgrades.Upgrade", "id": "market", "name": "Market",
         "fields": {"attributes": ["market.price", "market.bonus"], "costAttribute": 0, "initialLevel": 0}},
        {"type": "Quenlo.Upgrades.IntAttribute", "id": "market.price", "name": "Price",
         "fields": {"upgrade": "market", "hasStaticValues": true, "staticAttributeValues": [10, 20, 30],
                    "randomizeAfterMaxLevel": true}},
        {"type": "Quenlo.Upgrades.Attributes.MultipleFloatAttributeValue", "id": "market.linear",
         "fields": {"multiplierPerLevel": 0.5}},
        {"type": "Quenlo.Upgrades.FloatAttribute", "id": "market.bonus", "name": "Bonus",
         "fields": {"upgrade": "market", "hasCalculatedValues": true, "calculatedAttributeValue": "market.linear"}},
        {"type": "Quenlo.Upgrades.BoolAttribute", "id": "market.open", "name": "Open",
         "fields": {"upgrade": "market", "hasStaticValues": true, "staticAttributeValues": [false, true, true]}}
    ])",
                                        "upgrades/market.json");
    EXPECT_TRUE(assets.Problems().empty());
    ASSERT_EQ(made.size(), 5u);
    auto* market = assets.Find<Upgrade>("market");
    auto* price = assets.Find<IntAttribute>("market.price");
    ASSERT_NE(market, nullptr);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(market->CostAttribute(), price);
    EXPECT_FLOAT_EQ(market->GetAttribute<FloatAttribute>("Bonus")->GetValue(3), 18.f);  // 16 + 0.5 × 4
    EXPECT_TRUE(assets.Find<Quenlo::Upgrades::BoolAttribute>("market.open")->GetValue(1));

    // Level 3 is the first past the three-entry table, so this read draws an order. Its key begins
    // with the content id market.price, not with the name Price.
    market->SetLevel(3);
    price->Value();
    EXPECT_TRUE(Settings().HasKey("market.price Price"));
}

}  // namespace
}  // namespace upgrades_test
