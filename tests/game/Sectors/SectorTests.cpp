// Market sectors: the grid's cell lookup, the sector selection told once at creation, which sectors are
// open, and the unlocker that switches a sector's objects with it.
#include <gtest/gtest.h>

#include <vector>

#include "../MarketFixture.h"
#include "engine/core/Grid.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/game/Grids/MarketCell.h"
#include "src/game/Grids/MarketGrid.h"
#include "src/game/Sectors/AutomaticSectorSelection.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Sectors/UnlockerSector.h"
#include "src/game/Singletons/ExpansionManager.h"

using Quenlo::Bank::Resource;
using Quenlo::Tillbrook::Grids::MarketCell;
using Quenlo::Tillbrook::Grids::MarketGrid;

namespace {

// Records what its object was told.
class SectorListener : public engine::Behaviour, public Quenlo::Market::Sectors::IChangedSector {
public:
    // Repeats are kept, so a test can tell one notification from two.
    std::vector<Resource*> told;
    void OnChangedSector(Resource* resource) override { told.push_back(resource); }
};

// Lays out two neighbouring cells of 10 by 10: fruit covers x from 0 to 10 and bread x from 10 to
// 20, both with z from 0 to 10. Tests place objects by these bounds.
class SectorTest : public markettest::MarketTest {
protected:
    SectorTest() {
        fruit = Product("Fruit");
        bread = Product("Bread");
        auto& object = rt().CreateObject("Grid");
        auto* layout = object.AddComponent<engine::Grid>();
        layout->cellSize = {10.f, 0.f, 10.f};  // flat: height does not matter
        grid = object.AddComponent<MarketGrid>();
        grid->grid.Reset(layout);
        Cell(fruit, {5, 0, 5});
        Cell(bread, {15, 0, 5});
    }
    // The cell becomes a child of the grid object, and the order of these calls is the child order
    // that decides between two cells in one place.
    MarketCell& Cell(Resource* product, engine::Vec3 at) {
        auto& cell = rt().CreateObject("Cell", &grid->Owner().GetTransform());
        cell.GetTransform().SetPosition(at);
        auto* marketCell = cell.AddComponent<MarketCell>();
        marketCell->resource.Reset(product);
        return *marketCell;
    }
    // An object that asks the grid at creation, as a shelf would.
    SectorListener& Placed(engine::Vec3 at) {
        auto& object = rt().CreateObject("Placed");
        // Kept inactive until the position and the listener are in place, because the selection
        // asks the grid when the object is activated.
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        auto* listener = object.AddComponent<SectorListener>();
        object.AddComponent<Quenlo::Market::Sectors::AutomaticSectorSelection>();
        object.SetActive(true);
        return *listener;
    }
    // Builds a closed or part-paid sector. The store gets its key and paid amount, and the sector
    // its references, while the object is inactive, so activation finds them complete.
    Quenlo::Tillbrook::Sectors::BuyableSectorBehavior& SectorForSale(Resource* product, int32_t paid) {
        auto& object = rt().CreateObject("SectorForSale");
        object.SetActive(false);
        auto* store = object.AddComponent<Quenlo::SaveSystem::PersistentIntegerBehaviour>();
        store->key = product->Name() + ".Paid";
        store->SetValue(paid);
        auto* sector = object.AddComponent<Quenlo::Tillbrook::Sectors::BuyableSectorBehavior>();
        sector->resource.Reset(product);
        sector->moneySpentPersistent.Reset(store);
        object.SetActive(true);
        return *sector;
    }

    Resource* fruit = nullptr;
    Resource* bread = nullptr;
    MarketGrid* grid = nullptr;
};

TEST_F(SectorTest, ASelectionIsToldItsSectorOnceAndNothingOutsideTheCells) {
    auto& inFruit = Placed({3, 1.5f, 7});
    // With cells of 10, x = 12 falls in column 1 and z = 1 in row 0, which is bread. The fruit
    // object at (3, 7) falls in column 0, row 0, and (40, 40) in column 4, row 4, where there is
    // no cell.
    auto& inBread = Placed({12, 0, 1});
    auto& outside = Placed({40, 0, 40});
    rt().StepFrames(2);
    EXPECT_EQ(inFruit.told, (std::vector<Resource*>{fruit}));
    EXPECT_EQ(inBread.told, (std::vector<Resource*>{bread}));
    EXPECT_TRUE(outside.told.empty());

    grid->SendUpdates();
    // One from creation and one from SendUpdates, which tells the listener again though its sector
    // is unchanged.
    EXPECT_EQ(inFruit.told.size(), 2u);
}

TEST_F(SectorTest, TheEarlierCellOfTwoInOneCellWins) {
    Cell(bread, {6, 0, 6});  // a later child in the fruit cell
    Resource* found = nullptr;
    EXPECT_TRUE(grid->TryGetResourceFromPosition({1, 0, 1}, found));
    EXPECT_EQ(found, fruit);
    // x = -1 belongs to column -1, so the lookup has to round down; cutting toward zero would land
    // in the fruit cell. A miss also clears the result, which still held fruit from the call
    // above.
    EXPECT_FALSE(grid->TryGetResourceFromPosition({-1, 0, 1}, found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(SectorTest, ASectorIsOpenOncePaidOffOrWhenNoExpansionSellsIt) {
    EXPECT_TRUE(MarketGrid::IsSectorUnlock(fruit));  // nothing sells it
    auto& priceless = SectorForSale(bread, 0);       // no manager, so no price: it stays closed
    EXPECT_FALSE(MarketGrid::IsSectorUnlock(bread));
    priceless.ForceBuy();
    // Without a price even ForceBuy does not open the sector.
    EXPECT_FALSE(MarketGrid::IsSectorUnlock(bread));

    auto* set = rt().CreateAsset<Quenlo::Tillbrook::Interactables::ExpansionSet>("Prices");
    set->items = {30};
    auto* order = rt().CreateAsset<Quenlo::Tillbrook::Interactables::ExpansionListAttribute>("Order");
    order->Initialize(rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market"));
    order->hasStaticValues = true;
    order->staticAttributeValues = {set};
    auto& managerObject = rt().CreateObject("Expansions");
    // The manager is activated only after its price order has been set.
    managerObject.SetActive(false);
    managerObject.AddComponent<Quenlo::Tillbrook::Singletons::ExpansionManager>()->expansionOrder.Reset(order);
    managerObject.SetActive(true);
    // 10 paid against the listed price of 30 leaves the sector closed until ForceBuy.
    auto& forSale = SectorForSale(fruit, 10);
    EXPECT_FALSE(MarketGrid::IsSectorUnlock(fruit));
    forSale.ForceBuy();
    EXPECT_TRUE(MarketGrid::IsSectorUnlock(fruit));
}

TEST_F(SectorTest, AnUnlockerFollowsItsSectorOneFrameAfterEnableAndOnUnlock) {
    auto& forSale = SectorForSale(fruit, 0);
    auto& shelves = rt().CreateObject("FruitShelves");
    auto& object = rt().CreateObject("Unlocker");
    object.SetActive(false);
    object.GetTransform().SetPosition({5, 0, 5});
    auto* unlocker = object.AddComponent<Quenlo::Market::UnlockerSector>();
    unlocker->enableOnUnlock.emplace_back(&shelves);
    object.SetActive(true);
    // The resource is already resolved during activation, while the shelves stay on until frames
    // have run.
    EXPECT_EQ(unlocker->resource.Get(), fruit);  // from the cell under it
    EXPECT_TRUE(shelves.ActiveSelf());
    rt().StepFrames(2);
    EXPECT_FALSE(shelves.ActiveSelf());

    // With its seller gone, fruit would count as open, so the bread event shows that the unlocker
    // reacts to its own resource and not to just any unlock.
    rt().DestroyImmediate(&forSale.Owner());
    MarketGrid::OnSectorUnlock.Invoke(bread);
    EXPECT_FALSE(shelves.ActiveSelf());
    grid->UnlockSector(fruit);
    // Switched on within the UnlockSector call; no frame is stepped.
    EXPECT_TRUE(shelves.ActiveSelf());
}

}  // namespace
