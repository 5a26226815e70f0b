// The balance import over one worksheet: a good column, an empty column, a text column and a missing
// column for expansion prices, attribute tables and product prices, and the price upload.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "../MarketFixture.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Sheets/BrackwellData.h"
#include "src/game/Singletons/ExpansionSet.h"

using Quenlo::Tillbrook::BrackwellData;
using Quenlo::Tillbrook::Interactables::ExpansionSet;
using Quenlo::Tillbrook::Products::ProductPricesComponent;
using Quenlo::Upgrades::FloatAttribute;
using Quenlo::Upgrades::IntAttribute;

namespace {

// One worksheet in memory; writes are recorded.
class MemorySheets : public engine::Spreadsheet {
public:
    // The callback runs before this returns, so a test can check the results right after the
    // import call. The read is recorded first, which means a failed one is counted too.
    void ReadWorksheet(std::string_view sheetId, std::string_view worksheet, ReadCallback done) override {
        reads.emplace_back(sheetId, worksheet);
        if (readable)
            done(engine::Worksheet(std::string(worksheet), rows));
        else
            done(std::nullopt);
    }
    // Sheet and worksheet names are ignored. Cells are keyed by row and column, and a second write
    // to the same cell replaces the first.
    bool WriteCell(std::string_view, std::string_view, std::string_view row, std::string_view column,
                   std::string_view value) override {
        written[{std::string(row), std::string(column)}] = value;
        return true;
    }

    // The header comes first, and the first column holds the row labels. Each other column is a
    // case: Prices ends in a blank, Empty has nothing, Words never parses, Speeds and the pie
    // column have text among good numbers.
    std::vector<std::vector<std::string>> rows{{{"Row", "Prices", "Empty", "Words", "Speeds", "Apple_Pie_Product"},
                                                {"1", "100", "", "cheap", "1.5", "3"},
                                                {"2", "200", "", "dear", "fast", "4"},
                                                {"3", "300", "", "dearer", "2", "x"},
                                                {"4", "", "", "", "", "6"}}};
    bool readable = true;
    // Lets a test prove how often the worksheet was fetched, not only what came out of it.
    std::vector<std::tuple<std::string, std::string>> reads;
    std::map<std::pair<std::string, std::string>, std::string> written;
};

class BrackwellDataTest : public markettest::MarketTest {
protected:
    BrackwellDataTest() {
        data = rt().CreateAsset<BrackwellData>("Market1");
        data->sheetURL = "Balance";
        data->associatedWorksheet = "Market1";
    }
    // Registers the set together with its column. The asset is named after the column plus "Set",
    // which is the name the log messages are checked for.
    ExpansionSet* Set(const std::string& column, std::vector<int32_t> items) {
        auto* set = rt().CreateAsset<ExpansionSet>(column + "Set");
        set->items = std::move(items);
        data->allExpansionSets.push_back({set, column});
        return set;
    }
    // Works for both attribute kinds: the branch is chosen at compile time and fills one of the
    // entry's two references, leaving the other empty. The starting table is what has to survive
    // when a column gives nothing.
    template <class A>
    A* Attribute(const std::string& column, std::vector<typename A::ValueType> table) {
        auto* attribute = rt().CreateAsset<A>(column + "Attribute");
        attribute->hasStaticValues = true;
        attribute->staticAttributeValues = std::move(table);
        Quenlo::Tillbrook::FloatAttributeSetColumn entry;
        if constexpr (std::is_same_v<A, IntAttribute>)
            entry.intAttribute.Reset(attribute);
        else
            entry.floatAttribute.Reset(attribute);
        entry.expansionPriceColumn = column;
        data->allAttributeSets.push_back(entry);
        return attribute;
    }
    // Takes no column, since the importer derives it from the product's name. The prices sit in a
    // component added to the product, and the returned pointer shows what the import did to them.
    ProductPricesComponent* PricedProduct(const std::string& name, std::vector<int32_t> table) {
        auto* product = Product(name);
        auto* prices = rt().CreateAsset<ProductPricesComponent>(name + "Prices");
        prices->customPrices = std::move(table);
        product->Add(prices);
        data->allProductTypes.emplace_back(product);
        return prices;
    }

    BrackwellData* data = nullptr;
    MemorySheets sheets;
};

TEST_F(BrackwellDataTest, ExpansionPricesComeOnlyFromAColumnThatGivesValues) {
    // The set's own length decides how many rows are asked for: five items against four data rows,
    // so the last one runs past the end of the column.
    auto* good = Set("Prices", {1, 1, 1, 1, 1});
    auto* empty = Set("Empty", {5, 6});
    auto* words = Set("Words", {7, 8});
    auto* missing = Set("Missing", {9});
    ASSERT_TRUE(data->TryToDownloadExpansionsData(sheets));
    // Rows 1 to 3 fill items 0 to 2; row 4 is blank, and the column ends before item 4.
    EXPECT_EQ(good->items, (std::vector<int32_t>{100, 200, 300, 1, 1}));
    EXPECT_TRUE(log.Contains("Found invalid cell value at PricesSet's column, row #4."));
    EXPECT_TRUE(log.Contains("Reached end of rows at PricesSet's column, row #5."));
    // Blank cells and text leave the old items alone, just as a missing column does; zeros are not
    // written in their place.
    EXPECT_EQ(empty->items, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(words->items, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(missing->items, (std::vector<int32_t>{9}));
    EXPECT_TRUE(log.Contains("Found invalid cell value at WordsSet's column, row #1."));
    EXPECT_TRUE(log.Contains("Column Empty holds no value that could be imported; EmptySet keeps its values."));
    EXPECT_TRUE(log.Contains("Failed to find column named Missing."));
    // Four sets were filled from a single fetch.
    EXPECT_EQ(sheets.reads, (std::vector<std::tuple<std::string, std::string>>{{"Balance", "Market1"}}));
}

TEST_F(BrackwellDataTest, AttributeTablesAreReplacedOnlyByParsedValues) {
    auto* speeds = Attribute<FloatAttribute>("Speeds", {9.f});
    auto* prices = Attribute<IntAttribute>("Prices", {1});
    auto* empty = Attribute<IntAttribute>("Empty", {4, 5});
    auto* words = Attribute<FloatAttribute>("Words", {0.5f});
    auto* missing = Attribute<IntAttribute>("Missing", {3});
    ASSERT_TRUE(data->TryToDownloadAttributesData(sheets));
    // Unlike expansion prices, attribute values close up over a bad cell: 1.5, "fast", 2 becomes
    // {1.5, 2}, so the 2 from row 3 ends up at index 1.
    EXPECT_EQ(speeds->staticAttributeValues, (std::vector<float>{1.5f, 2.f}));
    EXPECT_TRUE(
        log.Contains("Found invalid cell value at SpeedsAttribute's column, row #2. Expected something "
                     "that could be parsed to a float."));
    // The table takes its length from the parsed values, growing here from one entry to three; the
    // blank in row 4 adds nothing.
    EXPECT_EQ(prices->staticAttributeValues, (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(empty->staticAttributeValues, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(words->staticAttributeValues, (std::vector<float>{0.5f}));
    EXPECT_EQ(missing->staticAttributeValues, (std::vector<int32_t>{3}));
    EXPECT_TRUE(log.Contains("Column Words holds no value that could be imported; WordsAttribute keeps its values."));
}

TEST_F(BrackwellDataTest, ProductPricesComeFromTheColumnNamedAfterTheProduct) {
    // The header in the sheet is Apple_Pie_Product, so the name is matched with underscores for
    // spaces and a suffix.
    auto* pie = PricedProduct("Apple Pie", {1});
    auto* pears = PricedProduct("Pears", {2});
    data->TryToDownloadData(sheets);  // expansions and attributes are empty here
    // Row 3 is text and skipped; row 4 is market 3, so market 2 reads the price before it.
    EXPECT_EQ(pie->customPrices, (std::vector<int32_t>{3, 4, 4, 6}));
    EXPECT_TRUE(log.Contains("Found invalid cell value at Apple Pie's column, row #3."));
    EXPECT_TRUE(
        log.Contains("Reached end of rows at Apple Pie's column, row #5. There's probably not enough rows for "
                     "every custom price."));
    // A product without a column keeps its table, and the other product is still imported.
    EXPECT_EQ(pears->customPrices, (std::vector<int32_t>{2}));
    EXPECT_TRUE(log.Contains("Failed to find column named Pears."));
}

TEST_F(BrackwellDataTest, DebugOnlyLogsThePricesInsteadOfWritingThem) {
    auto* pie = PricedProduct("Apple Pie", {1});
    data->debugOnly = true;
    data->TryToDownloadProductsData(sheets);
    EXPECT_EQ(pie->customPrices, (std::vector<int32_t>{1}));
    // The logged r is the zero-based market index, not the sheet's row: row 1 gives r:0 and row 4
    // gives r:3. The text in row 3 is skipped here as well.
    EXPECT_TRUE(log.Contains("Apple Pie r:0, price: 3"));
    EXPECT_TRUE(log.Contains("Apple Pie r:3, price: 6"));
}

TEST_F(BrackwellDataTest, UploadWritesEachCurrentPriceUnderThisAssetsRow) {
    PricedProduct("Apple Pie", {12});
    data->UploadProductData(sheets);
    // The upload uses the plain product name as the column, not the header form that the import
    // looks up. Using at() makes the test fail if the cell was never written.
    EXPECT_EQ(sheets.written.at({"Market1", "Apple Pie"}), "12");
}

TEST_F(BrackwellDataTest, AnUnreadableWorksheetChangesNothing) {
    auto* good = Set("Prices", {1});
    sheets.readable = false;
    // A worksheet that cannot be read makes the whole call return false, and the set keeps its
    // single 1.
    EXPECT_FALSE(data->TryToDownloadData(sheets));
    EXPECT_EQ(good->items, (std::vector<int32_t>{1}));
    EXPECT_TRUE(log.Contains("could not read worksheet 'Market1' of 'Balance'"));
}

TEST(SheetCells, NumbersParseInvariantlyWithBlanksAroundAndNothingElse) {
    using Quenlo::BaseSheetsData;
    EXPECT_EQ(BaseSheetsData::ParseInteger(" 42 "), 42);
    EXPECT_EQ(BaseSheetsData::ParseInteger("-7"), -7);
    EXPECT_EQ(BaseSheetsData::ParseInteger("+7"), 7);
    // The whole cell has to be a number: "12abc" fails although it starts with digits, and
    // "99999999999" is well formed but does not fit in 32 bits.
    for (const char* bad : {"", "1.5", "1,000", "12abc", "99999999999", "abc"})
        EXPECT_FALSE(BaseSheetsData::ParseInteger(bad).has_value()) << bad;
    EXPECT_FLOAT_EQ(*BaseSheetsData::ParseFloat("1.5"), 1.5f);
    // The comma is not taken as a decimal point, whatever the locale.
    EXPECT_FALSE(BaseSheetsData::ParseFloat("1,5").has_value());
}

}  // namespace
