// The object visuals placed in the demo markets: every shelf's price plate names its own product and price,
// and the exotic shelf's plate doubles while its boost runs.
#include <gtest/gtest.h>

#include <string>

#include "../DemoMarket.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Visual/ProductPricePlate.h"

using namespace Quenlo::Tillbrook;
using Visual::BoostableProductPricePlate;
using Visual::ProductPricePlate;

namespace {

class DemoPlacementTest : public engine::testing::RuntimeTest {
protected:
    static ProductPricePlate* PlateOf(Shelves::Shelf& shelf) {
        for (auto* plate : shelf.Owner().GetComponentsInChildren<ProductPricePlate>())
            if (!dynamic_cast<BoostableProductPricePlate*>(plate)) return plate;
        return nullptr;
    }
    static Products::ProductPricesComponent* Prices(Quenlo::Bank::Resource* product) {
        return product ? product->GetComponent<Products::ProductPricesComponent>() : nullptr;
    }
};

class DemoPricePlateTest : public DemoPlacementTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoPricePlateTest, EveryShelfShowsItsOwnProductsNamePriceAndIcon) {
    markettest::LoadDemoMarket(rt(), markettest::Tutorials::Done, GetParam());
    const auto shelves = rt().FindObjectsOfType<Shelves::Shelf>();
    ASSERT_GE(shelves.size(), 3u);
    for (auto* shelf : shelves) {
        SCOPED_TRACE(shelf->Owner().Name());
        auto* plate = PlateOf(*shelf);
        ASSERT_NE(plate, nullptr);
        auto* product = shelf->Product();
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(plate->Resource(), product) << "the plate prices what the shelf holds";
        auto* prices = Prices(product);
        ASSERT_NE(prices, nullptr);
        ASSERT_TRUE(plate->productPriceText && plate->productName);
        EXPECT_EQ(plate->productPriceText->text, "$" + QenNumberExtensions::KiloFormat(prices->GetCustomPrice()));
        EXPECT_EQ(plate->productName->text, prices->ProductName());
        int shown = 0;
        for (auto& icon : plate->sceneObjectPerProducts) {
            ASSERT_TRUE(icon.sceneObject && icon.resource);
            EXPECT_EQ(icon.sceneObject->ActiveSelf(), icon.resource.Get() == product) << icon.sceneObject->Name();
            shown += icon.sceneObject->ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1) << "one icon, the product's own";
    }
}

INSTANTIATE_TEST_SUITE_P(Markets, DemoPricePlateTest, ::testing::Values("Market1", "Market2"));

TEST_F(DemoPlacementTest, TheExoticShelfsPlateShowsTwiceThePriceWhileItsBoostRuns) {
    markettest::LoadDemoMarket(rt());
    Shelves::ShelfBoost* boost = nullptr;
    for (auto* b : rt().FindObjectsOfType<Shelves::ShelfBoost>()) boost = b;
    ASSERT_NE(boost, nullptr);
    auto* shelf = boost->GetComponent<Shelves::Shelf>();
    ASSERT_NE(shelf, nullptr);
    auto* plate = PlateOf(*shelf);
    ASSERT_TRUE(plate && plate->productPriceText);
    auto* prices = Prices(shelf->Product());
    ASSERT_NE(prices, nullptr);
    const std::string normal = "$" + QenNumberExtensions::KiloFormat(prices->GetCustomPrice());
    const std::string doubled = "$" + QenNumberExtensions::KiloFormat(static_cast<float>(prices->ProductPrice()) * 2.f);
    ASSERT_NE(normal, doubled);
    EXPECT_EQ(plate->productPriceText->text, normal);

    boost->ActivateBoostEffect();
    rt().StepSeconds(0.1, 0.02);
    EXPECT_EQ(plate->productPriceText->text, doubled);
    boost->EndBoostEffect();
    rt().StepSeconds(0.1, 0.02);
    EXPECT_EQ(plate->productPriceText->text, normal);
}

}  // namespace
