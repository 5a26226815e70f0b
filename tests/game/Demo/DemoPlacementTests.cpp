// The object visuals placed in the demo markets: every shelf's price plate names its own product and price,
// and the exotic shelf's plate doubles while its boost runs; the delivery treadmill shows its boxes near
// the ends of their path only while the truck stands at the dock; the door glows at night; and the dairy
// site's popup shows once, when the site is bought.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../DemoMarket.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/DayNightCycle/FakeLight.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Visual/ExpansionVisual.h"
#include "src/game/Visual/ProductPricePlate.h"
#include "src/game/Visual/Treadmill.h"

using namespace Quenlo::Tillbrook;
using Visual::BoostableProductPricePlate;
using Visual::ProductPricePlate;

namespace {

// Checks loaded demo markets against the live state of their components more than against fixed
// numbers. Price plates are compared with the shelf's product and its price component, treadmill
// boxes with their spline position and the truck's stop flag, the door's tint with the market
// phase, and the popup with the purchase of its site. Where a test changes something, it steps the
// runtime before it reads the visual again, because the visuals follow over frames. PlateOf and
// Prices are the lookups shared by the two plate tests.
class DemoPlacementTest : public engine::testing::RuntimeTest {
protected:
    // The boostable plate is itself a ProductPricePlate, so the search can return both kinds; the
    // cast skips it. A shelf with only boostable plates gives null, which the callers assert
    // against.
    static ProductPricePlate* PlateOf(Shelves::Shelf& shelf) {
        for (auto* plate : shelf.Owner().GetComponentsInChildren<ProductPricePlate>())
            if (!dynamic_cast<BoostableProductPricePlate*>(plate)) return plate;
        return nullptr;
    }
    // Null passes through, so a shelf without a product ends in a failed assertion in the caller
    // and not in a null dereference.
    static Products::ProductPricesComponent* Prices(Quenlo::Bank::Resource* product) {
        return product ? product->GetComponent<Products::ProductPricesComponent>() : nullptr;
    }
};

class DemoPricePlateTest : public DemoPlacementTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoPricePlateTest, EveryShelfShowsItsOwnProductsNamePriceAndIcon) {
    markettest::LoadDemoMarket(rt(), markettest::Tutorials::Done, GetParam());
    const auto shelves = rt().FindObjectsOfType<Shelves::Shelf>();
    // Without a minimum, a market with no shelves would pass, as the loop would have nothing to
    // check.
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
        // The count catches a product that has no icon on the plate: every icon would then rightly
        // be off, each check in the loop would hold, and shown would stay 0.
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
    // The two texts must differ before they are compared with the plate, or an unchanged plate
    // would pass for a boosted one.
    ASSERT_NE(normal, doubled);
    EXPECT_EQ(plate->productPriceText->text, normal);

    boost->ActivateBoostEffect();
    // Five frames of 0.02 s give the plate time to pick up the change; the same wait follows the
    // end of the boost.
    rt().StepSeconds(0.1, 0.02);
    EXPECT_EQ(plate->productPriceText->text, doubled);
    boost->EndBoostEffect();
    rt().StepSeconds(0.1, 0.02);
    EXPECT_EQ(plate->productPriceText->text, normal);
}

TEST_F(DemoPlacementTest, TheTreadmillShowsBoxesNearItsEndsOnlyWhileTheTruckIsAtTheDock) {
    markettest::LoadDemoMarket(rt());
    auto* treadmill = rt().FindFirstObjectOfType<Visual::TreadmillBoxesVisual>();
    auto* truck = rt().FindFirstObjectOfType<Visual::TruckAnimationEvents>();
    ASSERT_TRUE(treadmill && truck);
    ASSERT_EQ(treadmill->boxesAnimators.size(), 3u);
    const engine::Vec3 dock = truck->GetTransform().Position();  // parked there as the clip starts

    // Over two rounds of the truck: each frame, every box's look against the rule, away from the edges
    // where the 0.2 s check may lag.
    int shown = 0, hiddenInTheMiddle = 0, hiddenWhileAway = 0, stops = 0, departures = 0;
    // Starting from the present state means that only later changes are counted as stops or
    // departures.
    bool wasStopped = treadmill->TruckIsStopped();
    double settled = 0.0;
    for (double t = 0; t < 24.0; t += 0.02) {
        rt().Step(0.02);
        const bool stopped = treadmill->TruckIsStopped();
        if (stopped != wasStopped) {
            (stopped ? stops : departures)++;
            wasStopped = stopped;
            // Each change of the truck suspends the checks for 0.3 s, longer than the 0.2 s
            // between the treadmill's own checks. A stop seen at t=5.0 is judged from about t=5.3
            // on.
            settled = t + 0.3;
        }
        if (t < settled) continue;
        if (stopped) {
            EXPECT_LT(glm::distance(truck->GetTransform().Position(), dock), 0.05f) << "stopped at the dock, t=" << t;
        }
        for (auto& box : treadmill->boxesAnimators) {
            ASSERT_TRUE(box.animator && box.splineController);
            const float at = box.splineController->Position();
            // Boxes within 0.06 of either threshold are skipped, since their look may not have
            // caught up yet. With a hide point of 0.3, a box at 0.33 is passed over and one at 0.4
            // is judged.
            if (std::abs(at - treadmill->pointInSplineHideBox) < 0.06f ||
                std::abs(at - treadmill->pointInSplineShowBox) < 0.06f)
                continue;
            // The path has two visible stretches, before the hide point and from the show point
            // on. With points at 0.3 and 0.7, positions 0.1 and 0.9 count as near an end and 0.5
            // does not.
            const bool nearAnEnd = at < treadmill->pointInSplineHideBox || at >= treadmill->pointInSplineShowBox;
            auto* look = box.animator->GetTransform().Find("Look");
            ASSERT_NE(look, nullptr);
            const bool visible = look->Owner().ActiveInHierarchy();
            EXPECT_EQ(visible, stopped && nearAnEnd) << "position " << at << ", t=" << t;
            shown += visible ? 1 : 0;
            hiddenInTheMiddle += stopped && !nearAnEnd ? 1 : 0;
            hiddenWhileAway += !stopped && nearAnEnd ? 1 : 0;
        }
    }
    // The truck begins at the dock, so its first change is a departure; departure, stop, departure
    // gives the 2 and 1 asked for here.
    EXPECT_GE(departures, 2);
    EXPECT_GE(stops, 1);
    // These three counters prove that the loop met every case that matters: boxes seen, boxes
    // hidden in the middle during a stop, and boxes near an end hidden while the truck was away.
    // Without them the rule could hold simply because a case never came up.
    EXPECT_GT(shown, 0);
    EXPECT_GT(hiddenInTheMiddle, 0);
    EXPECT_GT(hiddenWhileAway, 0);
}

TEST_F(DemoPlacementTest, TheDoorGlowsAtNightAndGoesOutByDay) {
    markettest::LoadDemoMarket(rt());  // starts Closed: the night has fallen by now
    auto* door = rt().FindFirstObjectOfType<DayNightCycle::DoorLight>();
    ASSERT_NE(door, nullptr);
    auto* glow = door->GetComponentInChildren<engine::Renderer>();
    ASSERT_TRUE(glow && glow->GetMaterial());
    // The colour is fetched anew on each call, so the same lambda serves before, during and after
    // the fades.
    auto tint = [&] { return glow->GetMaterial()->GetColor(DayNightCycle::FakeLight::TintColorProperty); };
    const engine::Color night = tint();
    EXPECT_GT(night.a, 0.3f) << "lit at night";

    Singletons::MarketPhaseManager::Instance()->SetCurrentMarketPhase(Singletons::EMarketPhase::Open);
    // One second lands inside the fade, where the alpha must lie strictly between 0 and its night
    // value; the two seconds after it must see the fade finished.
    rt().StepSeconds(1.0, 0.02);
    EXPECT_GT(tint().a, 0.f) << "fading out over the transition";
    EXPECT_LT(tint().a, night.a);
    rt().StepSeconds(2.0, 0.02);
    EXPECT_LT(tint().a, 1e-4f) << "out by day";

    Singletons::MarketPhaseManager::Instance()->SetCurrentMarketPhase(Singletons::EMarketPhase::Closed);
    rt().StepSeconds(3.0, 0.02);
    EXPECT_NEAR(tint().a, night.a, 1e-4f) << "lit again the next night";
}

TEST_F(DemoPlacementTest, TheDairySitesPopupShowsWhenItIsBoughtAndNeverAgain) {
    markettest::LoadDemoMarket(rt());
    auto* popup = rt().FindFirstObjectOfType<Visual::BuyableShelfTextPopup>();
    ASSERT_NE(popup, nullptr);
    // The site has to be found before the purchase, because the popup no longer has a parent
    // afterwards.
    auto* site = popup->GetComponentInParent<Sectors::BuyableSectorBehavior>();
    ASSERT_NE(site, nullptr);
    ASSERT_FALSE(popup->GetTransform().Children().empty());
    // The popup can be found while its children are off, so it is the children that show and hide.
    // The check above keeps this loop from passing on an empty list.
    for (auto* child : popup->GetTransform().Children()) EXPECT_FALSE(child->Owner().ActiveSelf());

    site->ExpandImmediatly();
    rt().StepSeconds(0.1, 0.02);
    // The same object must have been moved out of the site, not replaced by a new one.
    ASSERT_EQ(rt().FindFirstObjectOfType<Visual::BuyableShelfTextPopup>(), popup);
    EXPECT_EQ(popup->GetTransform().Parent(), nullptr) << "left behind at the scene root";
    for (auto* child : popup->GetTransform().Children()) EXPECT_TRUE(child->Owner().ActiveInHierarchy());
    rt().StepSeconds(4.0, 0.02);
    // The popup pointer must not be used from here on, as its object no longer exists.
    EXPECT_EQ(rt().FindFirstObjectOfType<Visual::BuyableShelfTextPopup>(true), nullptr) << "gone after showing";

    // The purchase is stored: the next visit has nothing to announce.
    rt().Service<engine::SceneLoader>().LoadScene("Market1");
    rt().StepSeconds(0.5, 0.02);
    EXPECT_EQ(rt().FindFirstObjectOfType<Visual::BuyableShelfTextPopup>(true), nullptr);
}

}  // namespace
