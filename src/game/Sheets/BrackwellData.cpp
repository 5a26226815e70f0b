/*
 * Imports expansion prices, attribute values and product prices from one worksheet. Each pass
 * looks up a column by name, parses its cells from firstRow on and writes the results into the
 * assets listed for it. A missing column or a bad cell is logged and passed over, so the rest of
 * the import goes on. The passes can run singly through their TryTo methods or together through
 * DownloadData, while UploadProductData writes prices back to the sheet cell by cell.
 */
#include "src/game/Sheets/BrackwellData.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/game/Products/ProductPricesComponent.h"

namespace Quenlo::Tillbrook {

namespace {
// Both texts go through fmt::runtime, so the compiler does not check their placeholders against
// the arguments: the owner's name comes first, then the row counted from the column name as 0.
constexpr const char* InvalidInteger =
    "Found invalid cell value at {0}'s column, row #{1}. Expected something that could be parsed to an integer.";
constexpr const char* InvalidFloat =
    "Found invalid cell value at {0}'s column, row #{1}. Expected something that could be parsed to a float.";

// Shared by the expansion and attribute passes; the product pass does its own lookup so that its
// warning names the product.
std::optional<std::vector<std::string>> FindColumn(const engine::Worksheet& worksheet, const std::string& name) {
    auto column = Quenlo::BaseSheetsData::ColumnFromRowZero(worksheet, name);
    if (!column) engine::Log::Warning("Failed to find column named " + name + ".");
    return column;
}

// For a column that exists but gave not one usable value, where the target is left untouched.
void WarnNothingImported(const std::string& column, const std::string& target) {
    engine::Log::Warning("Column {} holds no value that could be imported; {} keeps its values.", column, target);
}

// The data rows of a column parsed one by one; a cell that does not parse is warned about and left out.
template <class N, class Parse>
std::vector<N> ParseRows(const std::vector<std::string>& cells, int32_t firstRow, const std::string& owner,
                         const char* invalid, Parse parse) {
    std::vector<N> values;
    // A negative firstRow counts as 0. Values are packed as they parse: from row 1, {"P", "10",
    // "x", "30"} gives {10, 30}, so 30 ends at index 1, not 2.
    for (size_t r = static_cast<size_t>(std::max(0, firstRow)); r < cells.size(); ++r) {
        if (auto value = parse(cells[r]))
            values.push_back(*value);
        else
            engine::Log::Warning(fmt::runtime(invalid), owner, r);
    }
    return values;
}
}  // namespace

void ExpansionSetColumn::Describe(engine::Schema<ExpansionSetColumn>& s) {
    s.Field("set", &ExpansionSetColumn::set).Field("expansionPriceColumn", &ExpansionSetColumn::expansionPriceColumn);
}

void FloatAttributeSetColumn::Describe(engine::Schema<FloatAttributeSetColumn>& s) {
    s.Field("floatAttribute", &FloatAttributeSetColumn::floatAttribute)
        .Field("intAttribute", &FloatAttributeSetColumn::intAttribute)
        .Field("expansionPriceColumn", &FloatAttributeSetColumn::expansionPriceColumn);
}

// Runs the expansion pass alone, leaving attributes and product prices as they are.
bool BrackwellData::TryToDownloadExpansionsData(engine::Spreadsheet& sheets) {
    return WithWorksheet(sheets, [this](const engine::Worksheet& worksheet) { DownloadExpansionsData(worksheet); });
}

bool BrackwellData::TryToDownloadProductsData(engine::Spreadsheet& sheets) {
    return WithWorksheet(sheets, [this](const engine::Worksheet& worksheet) { DownloadProductData(worksheet); });
}

bool BrackwellData::TryToDownloadAttributesData(engine::Spreadsheet& sheets) {
    return WithWorksheet(sheets, [this](const engine::Worksheet& worksheet) { DownloadUpgradesData(worksheet); });
}

// No pass uses the result of another, so a missing column in one does not hold back the next.
void BrackwellData::DownloadData(const engine::Worksheet& worksheet) {
    DownloadExpansionsData(worksheet);
    DownloadUpgradesData(worksheet);
    DownloadProductData(worksheet);
}

void BrackwellData::DownloadExpansionsData(const engine::Worksheet& worksheet) {
    for (auto& entry : allExpansionSets) {
        auto* set = entry.set.Get();
        // The set's own length decides how many prices are read, so the sheet cannot add or drop
        // expansions and an empty set has nothing to fill.
        if (!set || set->items.empty()) continue;
        auto column = FindColumn(worksheet, entry.expansionPriceColumn);
        if (!column) continue;
        // Prices are written only once the column gave at least one, so an empty column keeps the set.
        auto items = set->items;
        bool imported = false;
        for (size_t i = 0; i < column->size() && i < items.size(); ++i) {
            // Item i takes row i + firstRow. With firstRow 1 and three items, rows 1 to 3 are
            // wanted; if the column has only three cells, name included, item 2 asks for row 3,
            // gets the warning and keeps its old price.
            const size_t r = i + static_cast<size_t>(std::max(0, firstRow));
            if (r >= column->size()) {
                engine::Log::Warning(
                    "Reached end of rows at {0}'s column, row #{1}. There's probably not enough rows for every "
                    "expansion.",
                    set->Name(), r);
                break;
            }
            // A bad cell costs only its own item, which keeps its old price, and later items still
            // match their rows. This differs from ParseRows, which closes the gap.
            if (auto price = ParseInteger((*column)[r])) {
                items[i] = *price;
                imported = true;
            } else {
                engine::Log::Warning(fmt::runtime(InvalidInteger), set->Name(), r);
            }
        }
        if (imported)
            set->items = std::move(items);
        else
            WarnNothingImported(entry.expansionPriceColumn, set->Name());
    }
}

void BrackwellData::DownloadUpgradesData(const engine::Worksheet& worksheet) {
    for (auto& entry : allAttributeSets) {
        // The int attribute wins when an entry has both set; the float one is then not written.
        auto* asInt = entry.intAttribute.Get();
        auto* asFloat = entry.floatAttribute.Get();
        if (!asInt && !asFloat) continue;
        auto column = FindColumn(worksheet, entry.expansionPriceColumn);
        if (!column) continue;
        const std::string& owner = asInt ? asInt->Name() : asFloat->Name();
        bool imported = false;
        if (asInt) {
            auto values = ParseRows<int32_t>(*column, firstRow, owner, InvalidInteger, ParseInteger);
            // Emptiness is noted before the list is moved away. An empty list is not passed on, so
            // a column without usable cells cannot wipe the attribute's values.
            if ((imported = !values.empty())) asInt->SetStaticAttributesValues(std::move(values));
        } else {
            auto values = ParseRows<float>(*column, firstRow, owner, InvalidFloat, ParseFloat);
            if ((imported = !values.empty())) asFloat->SetStaticAttributesValues(std::move(values));
        }
        if (!imported) WarnNothingImported(entry.expansionPriceColumn, owner);
    }
}

void BrackwellData::DownloadProductData(const engine::Worksheet& worksheet) {
    for (auto& ref : allProductTypes) {
        auto* product = ref.Get();
        if (!product) continue;
        auto column = ColumnFromRowZero(worksheet, GetProductName(*product));
        // The lookup used the name built by GetProductName, but the warning shows the plain asset
        // name.
        if (!column) {
            engine::Log::Warning("Failed to find column named " + product->Name() + ".");
            continue;
        }
        auto* prices = product->GetComponent<Products::ProductPricesComponent>();
        // The loop has no limit of its own; the column's length ends it. Level m reads row m +
        // firstRow, so with firstRow 1 the cell in row 3 is the price for level 2.
        for (int32_t m = 0;; ++m) {
            const auto r = static_cast<size_t>(m + std::max(0, firstRow));
            if (r >= column->size()) {
                engine::Log::Warning(
                    "Reached end of rows at {0}'s column, row #{1}. There's probably not enough rows for every "
                    "custom price.",
                    product->Name(), r);
                break;
            }
            auto price = ParseInteger((*column)[r]);
            // Going on with the next m keeps later prices at their own level: a bad cell in row 2
            // skips level 1 only.
            if (!price) {
                engine::Log::Warning(fmt::runtime(InvalidInteger), product->Name(), r);
                continue;
            }
            // debugOnly logs product prices in place of storing them; the expansion and attribute
            // passes do not consult it. Without a price component the cells are still parsed and
            // warned about, but nothing is stored.
            if (debugOnly)
                engine::Log::Info("{0} r:{1}, price: {2}", product->Name(), m, *price);
            else if (prices)
                prices->SetCustomPrice(m, *price);
        }
    }
}

void BrackwellData::UploadProductData(engine::Spreadsheet& sheets) {
    for (auto& ref : allProductTypes) {
        auto* product = ref.Get();
        // An empty reference and a product without a price component are both skipped, so neither
        // writes a cell.
        auto* prices = product ? product->GetComponent<Products::ProductPricesComponent>() : nullptr;
        if (!prices) continue;
        sheets.WriteCell(sheetURL, associatedWorksheet, Name(), product->Name(),
                         std::to_string(prices->ProductPrice()));
    }
}

// Works on a copy, so the asset keeps its name: "Green Apple" gives "Green_Apple_Product". The
// sheet's column has to be spelled exactly like the result to be found.
std::string BrackwellData::GetProductName(const Quenlo::Bank::Resource& product) {
    std::string name = product.Name();
    std::replace(name.begin(), name.end(), ' ', '_');
    return name + "_Product";
}

// The nested entry types describe their own fields, so a new member of an entry is added to that
// type's Describe, not here.
void BrackwellData::Describe(engine::Schema<BrackwellData>& s) {
    s.Field("firstRow", &BrackwellData::firstRow)
        .Field("debugOnly", &BrackwellData::debugOnly)
        .Field("allExpansionSets", &BrackwellData::allExpansionSets)
        .Field("allAttributeSets", &BrackwellData::allAttributeSets)
        .Field("allProductTypes", &BrackwellData::allProductTypes)
        .Field("expansionListAttribute", &BrackwellData::expansionListAttribute);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::BrackwellData, "Quenlo.Tillbrook.BrackwellData", Quenlo::BaseSheetsData)
