/*
 * Picks a product's sale price and drop price for the current level of the market upgrade. Sale
 * prices are a list indexed by level, drop prices a list of entries searched by market number, and
 * an empty table gives way to a single value. A level past the end of either table reads its last
 * entry with a warning. Both lookups share one warning flag, so after the first message the
 * component stays quiet.
 */
#include "src/game/Products/ProductPricesComponent.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Tillbrook::Products {

void PerMarketPrice::Describe(engine::Schema<PerMarketPrice>& s) {
    s.Field("market", &PerMarketPrice::market).Field("productPrice", &PerMarketPrice::productPrice);
}

// Without an upgrade the level is 0, which reads the first custom price and the drop entry for
// market 0.
int32_t ProductPricesComponent::MarketLevel() const {
    auto* upgrade = marketUpgrade.Get();
    return upgrade ? upgrade->Level() : 0;
}

void ProductPricesComponent::WarnOnce(const std::string& text) {
    if (warned) return;
    warned = true;
    engine::Log::Warning(text);
}

// With custom prices 5, 8 and 12, level 1 gives 8, and level 4 gives 12 with a warning.
int32_t ProductPricesComponent::GetCustomPrice() {
    if (customPrices.empty()) return productPrice;
    int32_t level = MarketLevel();
    // Has to come before the cast below: as an unsigned size, -1 would turn into a huge index and
    // read the last price instead of the single one.
    if (level < 0) {
        WarnOnce(
            fmt::format("{} has no custom price for market level {}; using its product price.", productName, level));
        return productPrice;
    }
    if (static_cast<size_t>(level) >= customPrices.size()) {
        WarnOnce(fmt::format("{} has no custom price for market level {}; using the last one.", productName, level));
        return customPrices.back();
    }
    return customPrices[static_cast<size_t>(level)];
}

// Entries may stand in any order, and the first match wins. With markets 0, 1 and 3 priced 2, 4
// and 6, level 3 gives 6, level 2 gives 0 and level 5 gives 6 with a warning. The fallback is the
// entry at the end of the list, which need not be the one with the highest market.
int32_t ProductPricesComponent::GetCustomDropPrice() {
    if (customDropPrices.empty()) return dropProductPrice;
    int32_t level = MarketLevel();
    int32_t highest = customDropPrices.front().market;
    for (auto& entry : customDropPrices) {
        if (entry.market == level) return entry.productPrice;
        highest = std::max(highest, entry.market);
    }
    // A gap inside the table is a market without drops; only a level beyond it is read as the last entry.
    if (level > highest) {
        WarnOnce(fmt::format("{} has no drop price for market level {}; using the last one.", productName, level));
        return customDropPrices.back().productPrice;
    }
    return 0;
}

// Changes an existing table only; an empty one stays empty, so the product keeps selling at
// productPrice.
void ProductPricesComponent::SetCustomPrice(int32_t marketIndex, int32_t newPrice) {
    if (marketIndex < 0 || customPrices.empty()) return;
    auto index = static_cast<size_t>(marketIndex);
    // An index beyond the end (a skipped cell before it) pads with the last price, which is what the
    // levels in between read anyway, so the new price lands at its own level.
    if (index >= customPrices.size()) customPrices.resize(index + 1, customPrices.back());
    // Setting index 4 to 20 in a table of 5 and 8 gives 5, 8, 8, 8, 20.
    customPrices[index] = newPrice;
}

// Copies the sale price as it is now. The marker is gone afterwards, so later changes of
// productPrice no longer carry over to the drop price.
void ProductPricesComponent::ValidateInEditor() {
    if (dropProductPrice == -1) dropProductPrice = productPrice;
}

void ProductPricesComponent::Describe(engine::Schema<ProductPricesComponent>& s) {
    using P = ProductPricesComponent;
    s.Field("productName", &P::productName)
        .Field("productPrice", &P::productPrice)
        .Field("dropProductPrice", &P::dropProductPrice)
        .Field("isExotic", &P::isExotic)
        .Field("amountOfProductInBoxes", &P::amountOfProductInBoxes)
        .Field("customPrices", &P::customPrices)
        .Field("customDropPrices", &P::customDropPrices)
        .Field("marketUpgrade", &P::marketUpgrade);
}

}  // namespace Quenlo::Tillbrook::Products

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Products::ProductPricesComponent,
                     "Quenlo.Tillbrook.Products.ProductPricesComponent", Quenlo::Bank::ResourceComponent)
ENGINE_REGISTER_TYPE(Quenlo::Market::Products::ExoticProductPricesComponent,
                     "Quenlo.Market.Products.ExoticProductPricesComponent",
                     Quenlo::Tillbrook::Products::ProductPricesComponent)
