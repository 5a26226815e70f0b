// The demo market as authored in content/: its shelves, the exotic shelf's boost and the stock areas.
#include <gtest/gtest.h>

#include <filesystem>

#include "../DemoMarket.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/testing/Testing.h"
#include "src/game/Interactables/BoxSpawnArea.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Shelves/ShelfInteractionArea.h"
#include "src/game/Shelves/ShelfVisual.h"
#include "src/game/Shelves/ShelvesManager.h"

namespace {

using Quenlo::Tillbrook::Interactables::BoxSpawnArea;
using Quenlo::Tillbrook::Shelves::Shelf;
using Quenlo::Tillbrook::Shelves::ShelvesManager;

class DemoMarketTest : public engine::testing::RuntimeTest {
protected:
    void LoadMarket() { markettest::LoadDemoMarket(rt()); }
};

TEST_F(DemoMarketTest, FourFullShelvesAnEmptyExoticOneAndStockAreasThatWaitForRoom) {
    LoadMarket();
    auto* manager = ShelvesManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ActiveShelves().size(), 5u);
    EXPECT_EQ(ShelvesManager::NumberOfFullShelves(), 4);
    EXPECT_EQ(ShelvesManager::AvailableResources().size(), 2u);  // the exotic product sells only when boosted
    for (auto& ref : manager->ActiveShelves()) {
        Shelf* shelf = ref.Get();
        SCOPED_TRACE(shelf->Owner().Name());
        EXPECT_TRUE(shelf->IsInteractionActive());
        EXPECT_EQ(shelf->Inventory()->MaxAmount(), 6);
        for (auto& spot : shelf->Visual()->InteractionAreas()) EXPECT_TRUE(spot->Owner().ActiveSelf());
        EXPECT_EQ(shelf->IsExotic(), shelf->GetComponent<Quenlo::Tillbrook::Shelves::ShelfBoost>() != nullptr);
    }
    auto areas = rt().FindObjectsOfType<BoxSpawnArea>();
    ASSERT_EQ(areas.size(), 2u);
    for (auto* area : areas) EXPECT_TRUE(area->BoxesSpawned().empty());  // the shelves are full

    Shelf* apples = manager->ActiveShelves().front().Get();
    apples->Inventory()->Remove(4);
    rt().StepSeconds(4.0, 1.0 / 60.0);
    BoxSpawnArea* applesArea = areas[0]->resources.front() == apples->Product() ? areas[0] : areas[1];
    EXPECT_EQ(applesArea->BoxesSpawned().size(), 3u);  // three spots, then full
    BoxSpawnArea* breadArea = applesArea == areas[0] ? areas[1] : areas[0];
    EXPECT_TRUE(breadArea->BoxesSpawned().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
