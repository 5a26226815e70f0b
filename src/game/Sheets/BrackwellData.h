// The market's balance sheet: expansion prices, attribute tables and product prices by market level, read
// from one worksheet into the assets they tune.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/game/Sheets/BaseSheetsData.h"
#include "src/game/Singletons/ExpansionSet.h"

namespace Quenlo::Tillbrook {

struct ExpansionSetColumn {
    engine::Ref<Interactables::ExpansionSet> set;
    std::string expansionPriceColumn;

    static void Describe(engine::Schema<ExpansionSetColumn>& s);
};

struct FloatAttributeSetColumn {
    engine::Ref<Quenlo::Upgrades::FloatAttribute> floatAttribute;
    engine::Ref<Quenlo::Upgrades::IntAttribute> intAttribute;
    std::string expansionPriceColumn;

    static void Describe(engine::Schema<FloatAttributeSetColumn>& s);
};

class BrackwellData : public Quenlo::BaseSheetsData {
public:
    int32_t firstRow = 1;  // row 0 holds the column names
    bool debugOnly = false;
    std::vector<ExpansionSetColumn> allExpansionSets;
    std::vector<FloatAttributeSetColumn> allAttributeSets;
    std::vector<engine::Ref<Quenlo::Bank::Resource>> allProductTypes;
    engine::Ref<Interactables::ExpansionListAttribute> expansionListAttribute;

    bool TryToDownloadExpansionsData(engine::Spreadsheet& sheets);
    bool TryToDownloadProductsData(engine::Spreadsheet& sheets);
    bool TryToDownloadAttributesData(engine::Spreadsheet& sheets);

    // Expansions, then attributes, then products, from the one worksheet.
    void DownloadData(const engine::Worksheet& worksheet) override;
    void DownloadExpansionsData(const engine::Worksheet& worksheet);
    void DownloadUpgradesData(const engine::Worksheet& worksheet);
    void DownloadProductData(const engine::Worksheet& worksheet);
    void UploadData(const engine::Worksheet&) override {}
    // Writes each product's current price into (the row named after this asset, the product's column).
    void UploadProductData(engine::Spreadsheet& sheets);

    // The asset name with blanks as "_", then "_Product".
    static std::string GetProductName(const Quenlo::Bank::Resource& product);

    static void Describe(engine::Schema<BrackwellData>& s);
};

}  // namespace Quenlo::Tillbrook
