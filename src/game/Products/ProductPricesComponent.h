// The price data of a product resource: its sale price and the money a customer drops, each either one
// value or a table by the level of the market upgrade.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/ResourceComponent.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Tillbrook::Products {

// The drop price of one market level.
struct PerMarketPrice {
    int32_t market = 0;
    int32_t productPrice = 0;

    static void Describe(engine::Schema<PerMarketPrice>& s);
};

class ProductPricesComponent : public Quenlo::Bank::ResourceComponent {
public:
    std::string productName = "ProductName";
    int32_t productPrice = 5;
    int32_t dropProductPrice = -1;  // -1: the same as productPrice
    bool isExotic = false;
    int32_t amountOfProductInBoxes = 4;
    std::vector<int32_t> customPrices;
    std::vector<PerMarketPrice> customDropPrices;
    engine::Ref<Quenlo::Upgrades::Upgrade> marketUpgrade;

    const std::string& ProductName() const { return productName; }
    bool IsExotic() const { return isExotic; }
    int32_t AmountOfProductInBoxes() const { return amountOfProductInBoxes; }
    const std::vector<int32_t>& CustomPrices() const { return customPrices; }
    const std::vector<PerMarketPrice>& CustomDropPrices() const { return customDropPrices; }

    int32_t ProductPrice() { return GetCustomPrice(); }
    void SetProductPrice(int32_t value) { productPrice = value < 0 ? 0 : value; }
    int32_t DropProductPrice() { return GetCustomDropPrice(); }

    // A level past the end of a table reads its last entry, and a level below 0 the single price, each
    // with one warning per component.
    int32_t GetCustomPrice();
    int32_t GetCustomDropPrice();
    void SetCustomPrice(int32_t marketIndex, int32_t newPrice);

    // The editor's repair of the "same as the sale price" marker.
    void ValidateInEditor();

    static void Describe(engine::Schema<ProductPricesComponent>& s);

private:
    int32_t MarketLevel() const;
    void WarnOnce(const std::string& text);

    bool warned = false;
};

}  // namespace Quenlo::Tillbrook::Products

namespace Quenlo::Market::Products {

// The second price component of an exotic product: the drop price of an exotic shelf.
class ExoticProductPricesComponent : public Quenlo::Tillbrook::Products::ProductPricesComponent {};

}  // namespace Quenlo::Market::Products
