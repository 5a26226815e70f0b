// The market's balance sheet: expansion prices, attribute tables and product prices by market level, read
// from one worksheet into the assets they tune.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/game/Interactables/ExpansionSet.h"
#include "src/game/Sheets/BaseSheetsData.h"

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

    bool TryToDownloadExpansionsData(ISheetsService& sheets);
    bool TryToDownloadProductsData(ISheetsService& sheets);
    bool TryToDownloadAttributesData(ISheetsService& sheets);

    // Expansions, then attributes, then products, from the one worksheet.
    void DownloadData(const SheetWorksheet& worksheet) override;
    void DownloadExpansionsData(const SheetWorksheet& worksheet);
    void DownloadUpgradesData(const SheetWorksheet& worksheet);
    void DownloadProductData(const SheetWorksheet& worksheet);
    void UploadData(const SheetWorksheet&) override {}
    // Writes each product's current price into (the row named after this asset, the product's column).
    void UploadProductData(ISheetsService& sheets);

    // The asset name with blanks as "_", then "_Product".
    static std::string GetProductName(const Quenlo::Bank::Resource& product);

    static void Describe(engine::Schema<BrackwellData>& s);
};

}  // namespace Quenlo::Tillbrook
