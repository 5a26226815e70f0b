// The demo market as authored in content/: its shelves, the exotic shelf's boost, the stock areas, and the
// cheese shelf and stock area that the dairy sector hands over.
#include <gtest/gtest.h>

#include "../DemoMarket.h"
#include "engine/testing/Testing.h"
#include "src/game/Interactables/BoxSpawnArea.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Shelves/ShelfInteractionArea.h"
#include "src/game/Shelves/ShelfVisual.h"
#include "src/game/Shelves/ShelvesManager.h"

namespace {

using Quenlo::Tillbrook::Interactables::BoxSpawnArea;
using Quenlo::Tillbrook::Shelves::Shelf;
using Quenlo::Tillbrook::Shelves::ShelvesManager;

// Loads the authored demo market and reads its state through the shelves manager and the scene's
// stock areas. Both tests load the market first, since nothing in the runtime can be checked
// before that, and then step four simulated seconds so that work spread over time, such as box
// spawning, is done. The first test looks at the market as it starts; the second buys one
// expansion and follows the shelf it unlocks to the stock area that serves its product.
class DemoMarketTest : public engine::testing::RuntimeTest {
protected:
    void LoadMarket() { markettest::LoadDemoMarket(rt()); }
};

TEST_F(DemoMarketTest, FourShelvesToStockAnEmptyExoticOneAndStockAreasThatOfferBoxesForThem) {
    LoadMarket();
    auto* manager = ShelvesManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ActiveShelves().size(), 5u);
    EXPECT_EQ(ShelvesManager::NumberOfFullShelves(), 0);
    EXPECT_EQ(ShelvesManager::AvailableResources().size(), 2u);  // the exotic product sells only when boosted
    for (auto& ref : manager->ActiveShelves()) {
        Shelf* shelf = ref.Get();
        SCOPED_TRACE(shelf->Owner().Name());
        EXPECT_TRUE(shelf->IsInteractionActive());
        EXPECT_EQ(shelf->Inventory()->MaxAmount(), 6);
        EXPECT_EQ(shelf->Inventory()->Amount(), shelf->IsExotic() ? 0 : 2);
        for (auto& spot : shelf->Visual()->InteractionAreas()) EXPECT_TRUE(spot->Owner().ActiveSelf());
        // The boost component and the exotic flag must agree both ways: an exotic shelf without a
        // boost fails here, and so does an ordinary shelf with one.
        EXPECT_EQ(shelf->IsExotic(), shelf->GetComponent<Quenlo::Tillbrook::Shelves::ShelfBoost>() != nullptr);
    }
    auto areas = rt().FindObjectsOfType<BoxSpawnArea>();
    ASSERT_EQ(areas.size(), 2u);
    rt().StepSeconds(4.0, 1.0 / 60.0);
    for (auto* area : areas) EXPECT_EQ(area->BoxesSpawned().size(), 3u);  // three spots, then full
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DemoMarketTest, BuyingTheDairySectorOpensAFullCheeseShelfAndItsStockArea) {
    LoadMarket();
    Quenlo::Tillbrook::Interactables::ExpansionBuyable* dairy = nullptr;
    for (auto* expansion : rt().FindObjectsOfType<Quenlo::Tillbrook::Interactables::ExpansionBuyable>(true))
        if (expansion->Owner().Name() == "Expansion dairy") dairy = expansion;
    ASSERT_NE(dairy, nullptr);
    // Five before the purchase and six after it show that the sector adds exactly one shelf.
    EXPECT_EQ(ShelvesManager::Instance()->ActiveShelves().size(), 5u);
    dairy->ForceBuyWithAd();
    rt().StepSeconds(4.0, 1.0 / 60.0);

    auto* manager = ShelvesManager::Instance();
    ASSERT_EQ(manager->ActiveShelves().size(), 6u);
    Shelf* cheese = manager->LastUnlockedShelf();
    ASSERT_NE(cheese->Product(), nullptr);
    EXPECT_EQ(cheese->Product()->Name(), "Cheese");
    EXPECT_TRUE(cheese->Inventory()->IsFull());
    EXPECT_TRUE(cheese->IsInteractionActive());
    for (auto& spot : cheese->Visual()->InteractionAreas()) EXPECT_TRUE(spot->Owner().ActiveSelf());
    EXPECT_EQ(rt().FindObjectsOfType<BoxSpawnArea>().size(), 3u);

    BoxSpawnArea* cheeseArea = nullptr;
    // The area is found by its first resource, so every stock area in the market needs at least
    // one: front() on an empty list is undefined.
    for (auto* area : rt().FindObjectsOfType<BoxSpawnArea>())
        if (area->resources.front() == cheese->Product()) cheeseArea = area;
    ASSERT_NE(cheeseArea, nullptr);
    // The cheese shelf starts full, so its area has spawned nothing even after four seconds.
    // Taking three units makes room, and a box follows within 1.5 s.
    EXPECT_TRUE(cheeseArea->BoxesSpawned().empty());
    cheese->Inventory()->Remove(3);
    rt().StepSeconds(1.5, 1.0 / 60.0);
    EXPECT_FALSE(cheeseArea->BoxesSpawned().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
