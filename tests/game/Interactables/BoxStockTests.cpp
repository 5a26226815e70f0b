// Product boxes and stock areas: spawning at the first free spot while the shelves have room for more
// than the player carries; a box grabbed, thrown, grabbed again and emptied, counted once on the hands;
// the "player needs box" channels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Shelves/ShelvesFixture.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/Grids/MarketGrid.h"
#include "src/game/Interactables/BoxSpawnArea.h"
#include "src/game/Interactables/BoxSpawnSpot.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Singletons/BoxesManager.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/ExpansionSet.h"

namespace shelvestest {
namespace {

using Quenlo::Tillbrook::Interactables::BoxSpawnArea;
using Quenlo::Tillbrook::Interactables::BoxSpawnSpot;

// Sets up product boxes, a template to copy them from and a pair of hands, then watches stock
// areas fill up and empty. An area spawns copies at its free spots about once a second, as long as
// the shelves for its product have room for more than the player carries. Grabbing a box moves it
// from the area's stock to the count on the hands; throwing or emptying it lowers that count
// again. The shelves, the hands and the areas thus share one balance, and most tests change one
// side of it and check the others. A shelf with room must exist, or an area has no reason to
// spawn.
class BoxStockTest : public ShelvesTest {
protected:
    static constexpr int kBoxLayer = 9;

    BoxStockTest() {
        // The tuning holds a bit mask while the template below takes a layer number: 1u << 9 is
        // 512, the bit for layer 9. The two must agree for a box to count as one.
        tuning->boxesSpawnInfo.boxLayers = 1u << kBoxLayer;
        milk = Product("Milk");
        boxTemplate = &rt().CreateDormantObject("MilkBox", nullptr, *rt().ActiveScene());
        boxTemplate->SetLayer(kBoxLayer);
        // With spots 2 units apart, a box on the first spans -0.4 to 0.4 and one on the second 1.6
        // to 2.4, so neighbours do not touch.
        boxTemplate->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3(0.8f));
        auto* box = boxTemplate->AddComponent<BoxBehavior>();
        box->resources.emplace_back(milk);
        box->customBoxValue = 5;
        holder = &rt().CreateObject("Hands");
        // Far from the spots at x = 0 and x = 2, so a grabbed box really leaves its spot free.
        holder->GetTransform().SetPosition({20, 0, 0});
        Add<Quenlo::Tillbrook::Singletons::BoxesManager>("Boxes");
    }

    // Builds the area inactive, so that it starts with its product, template and spots in place.
    // The spots stand at x = 0, 2 and so on, and are children of the area, so moving the area
    // moves them along.
    BoxSpawnArea& MakeArea(int spots = 2) {
        auto& object = rt().CreateObject("StockArea");
        object.SetActive(false);
        AddStock(object, nullptr, spots, 0);
        auto* area = object.AddComponent<BoxSpawnArea>();
        area->resources.emplace_back(milk);
        area->spawnBoxTemplate.Reset(boxTemplate);
        for (int i = 0; i < spots; ++i) {
            auto& spot = rt().CreateObject("Spot" + std::to_string(i), &object.GetTransform());
            spot.GetTransform().SetPosition({2.f * static_cast<float>(i), 0, 0});
            spot.AddComponent<engine::BoxCollider>()->SetTrigger(true);
            area->spawnSpots.emplace_back(spot.AddComponent<BoxSpawnSpot>());
        }
        object.SetActive(true);
        return *area;
    }

    // Skips entries whose box has been destroyed. The pointers are good until the next step or
    // grab may change the area, so the tests ask again instead of keeping the list.
    std::vector<BoxBehavior*> Standing(BoxSpawnArea& area) {
        std::vector<BoxBehavior*> out;
        for (auto& box : area.BoxesSpawned())
            if (box) out.push_back(box.Get());
        return out;
    }
    // Being active is not enough: a box that refuses to be grabbed does not count as offered.
    static bool Offered(BoxBehavior* box) { return box->Owner().ActiveSelf() && !box->CannotBeGrabbed(); }
    void Grab(BoxBehavior& box) { box.HandleBeingGrabbed(holder->GetTransform(), {0, 1, 0}, 0.f); }

    Quenlo::Bank::Resource* milk = nullptr;
    engine::SceneObject* boxTemplate = nullptr;
    engine::SceneObject* holder = nullptr;
};

TEST_F(BoxStockTest, SpawnsOneBoxASecondAtTheFirstFreeSpotUntilTheSpotsAreFull) {
    MakeShelf(milk, 6, 0);
    int spawned = 0;
    // Subscribed before the area exists, so the first spawn cannot be missed.
    On(BoxSpawnArea::OnAnyBoxSpawned, [&] { ++spawned; });
    auto& area = MakeArea();
    rt().StepSeconds(0.95, kFrame);
    EXPECT_EQ(spawned, 0);
    // Brings the time to 1.3 s, past the first spawn at about 1 s but short of the second.
    rt().StepSeconds(0.35, kFrame);
    ASSERT_EQ(spawned, 1);
    EXPECT_EQ(Standing(area)[0]->Owner().GetTransform().Position(), engine::Vec3(0, 0, 0));
    rt().StepSeconds(1.0, kFrame);
    ASSERT_EQ(spawned, 2);
    EXPECT_EQ(Standing(area)[1]->Owner().GetTransform().Position(), engine::Vec3(2, 0, 0));
    // Three more intervals pass with both spots taken, and nothing further may appear.
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(spawned, 2);
    EXPECT_TRUE(area.SpawnAreaIsFull());
    EXPECT_EQ(area.GetComponent<Quenlo::Bank::Inventory>()->Amount(), 2);
    EXPECT_TRUE(Offered(Standing(area)[0]) && Offered(Standing(area)[1]));
}

TEST_F(BoxStockTest, ABoxThrownAndGrabbedAgainCountsOnceAndTheAreaKeepsOfferingBoxes) {
    MakeShelf(milk, 6, 0);  // room for 6: one box of 5 on the hands leaves the area offering
    auto& area = MakeArea();
    rt().StepSeconds(2.5, kFrame);
    ASSERT_EQ(Standing(area).size(), 2u);
    BoxBehavior& box = *Standing(area)[0];
    // Tells later whether the box was destroyed, which the plain reference above cannot.
    engine::Ref<BoxBehavior> alive(&box);
    int grabbed = 0;
    Keep(box.OnGrabbed.Add([&] { ++grabbed; }));

    Grab(box);
    Grab(box);  // already on the stack: nothing
    EXPECT_EQ(grabbed, 1);
    EXPECT_EQ(box.Owner().GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(area.MyBoxesOnPlayerHands(), 5);
    EXPECT_EQ(area.GetComponent<Quenlo::Bank::Inventory>()->Amount(), 1);
    // The grabbed box has left the list, so index 0 is now the other one. It stays on offer
    // because the shelves can take 6 units and 5 are carried.
    EXPECT_TRUE(Offered(Standing(area)[0]));

    box.HandleBeingThrown({0, 0, 0}, 0.f);
    EXPECT_EQ(box.Owner().GetTransform().Parent(), nullptr);
    EXPECT_EQ(area.MyBoxesOnPlayerHands(), 0);
    rt().StepSeconds(0.5, kFrame);
    Grab(box);  // still refusing for 1 s after the throw
    EXPECT_EQ(grabbed, 1);
    // Now 1.1 s since the throw, so the box accepts a grab again.
    rt().StepSeconds(0.6, kFrame);
    Grab(box);
    EXPECT_EQ(grabbed, 2);
    EXPECT_EQ(area.MyBoxesOnPlayerHands(), 5);
    // Compared with the list and not with a fixed number, since the area may have refilled the
    // free spot during the 1.1 s that passed.
    EXPECT_EQ(area.GetComponent<Quenlo::Bank::Inventory>()->Amount(), Standing(area).size());
    for (auto* standing : Standing(area)) EXPECT_TRUE(Offered(standing));

    // Takes out all 5 units. An empty box is destroyed within the next 0.2 s, so the reference to
    // it must not be used after that step.
    box.ReduceValue(5);
    EXPECT_EQ(box.ObjectValue(), 0);
    rt().StepSeconds(0.2, kFrame);
    EXPECT_FALSE(alive);
    EXPECT_EQ(area.MyBoxesOnPlayerHands(), 0);
    rt().StepSeconds(2.0, kFrame);
    ASSERT_EQ(Standing(area).size(), 2u);
    for (auto* standing : Standing(area)) EXPECT_TRUE(Offered(standing));
}

TEST_F(BoxStockTest, OnlyTheAreaABoxStoodInLosesStockWhenItIsGrabbed) {
    MakeShelf(milk, 20, 0);
    auto& first = MakeArea();
    auto& second = MakeArea();
    // Moved before the first step, so the spots and the boxes spawned on them are 10 units away
    // from the first area's.
    second.Owner().GetTransform().SetPosition({0, 0, 10});
    rt().StepSeconds(2.5, kFrame);
    ASSERT_EQ(Standing(first).size(), 2u);
    ASSERT_EQ(Standing(second).size(), 2u);
    auto amount = [](BoxSpawnArea& area) { return area.GetComponent<Quenlo::Bank::Inventory>()->Amount(); };

    Grab(*Standing(first)[0]);
    EXPECT_EQ(amount(first), 1);
    EXPECT_EQ(amount(second), 2) << "the other area's boxes all still stand";
    EXPECT_EQ(Standing(second).size(), 2u);
    // Both areas hold milk, so both count the box on the hands.
    EXPECT_EQ(first.MyBoxesOnPlayerHands(), 5);
    EXPECT_EQ(second.MyBoxesOnPlayerHands(), 5);
}

TEST_F(BoxStockTest, BoxesAreHiddenWhileThePlayerCarriesMoreThanTheShelvesCanTake) {
    // Set on the template before any box is spawned, so the copies get it.
    boxTemplate->GetComponent<BoxBehavior>()->customBoxValue = 0;  // the tuning's 1000 units
    MakeShelf(milk, 30, 0);
    auto& area = MakeArea();
    rt().StepSeconds(2.5, kFrame);
    ASSERT_EQ(Standing(area).size(), 2u);
    BoxBehavior& carried = *Standing(area)[0];
    Grab(carried);
    ASSERT_EQ(Standing(area).size(), 1u);
    EXPECT_FALSE(Offered(Standing(area)[0]));  // 30 free units < 1000 carried
    rt().StepSeconds(2.0, kFrame);
    EXPECT_EQ(Standing(area).size(), 1u);  // and none spawn meanwhile

    // With the carried box gone the load drops to nothing: the hidden box comes back on offer, and
    // 1.2 s is enough for one new spawn beside it.
    rt().Destroy(&carried.Owner());
    rt().StepSeconds(1.2, kFrame);
    ASSERT_EQ(Standing(area).size(), 2u);
    for (auto* standing : Standing(area)) EXPECT_TRUE(Offered(standing));
}

TEST_F(BoxStockTest, ALowShelfRaisesPlayerNeedsBoxOnceAndAGrabAnswersIt) {
    auto* needs = rt().CreateAsset<Quenlo::Utils::GameEvent>("PlayerNeedsBox");
    auto* noLonger = rt().CreateAsset<Quenlo::Utils::GameEvent>("PlayerNoLongerNeedsBox");
    // The shelf starts full, 20 of 20, so there is no need until the test takes something out.
    auto shelf = MakeShelf(milk, 20, 20).shelf;
    auto& area = MakeArea();
    area.playerNeedsBox.Reset(needs);
    area.playerNoLongerNeedsBox.Reset(noLonger);
    std::vector<std::string> journal;
    // Records the sender as well, so an event raised on behalf of another object would show up as
    // a question mark.
    On(needs->OnRaisedWithSender, [&](engine::Object* sender) { journal.push_back(sender == &area ? "needs" : "?"); });
    On(noLonger->OnRaisedWithSender,
       [&](engine::Object* sender) { journal.push_back(sender == &area ? "no longer" : "?"); });

    shelf->Inventory()->Remove(1);  // 95 % against the tutorial's threshold of 99
    // A second removal leaves 18 of 20, still low; the need was already announced, so the journal
    // must not grow.
    shelf->Inventory()->Remove(1);
    EXPECT_EQ(journal, std::vector<std::string>{"needs"});
    // Long enough for a first box to stand there to be grabbed.
    rt().StepSeconds(1.5, kFrame);
    ASSERT_FALSE(Standing(area).empty());
    Grab(*Standing(area)[0]);
    EXPECT_EQ(journal, (std::vector<std::string>{"needs", "no longer"}));

    shelf->Inventory()->Remove(2);  // room for 4 is less than the 5 carried: no need
    EXPECT_EQ(journal.size(), 2u);
    // Stock falls from 16 to 12, which leaves room for 8. That is more than the 5 carried, so the
    // need is raised again.
    shelf->Inventory()->Remove(4);
    shelf->FillShelfImmediatly();  // no room left for the product: the need has gone
    EXPECT_EQ(journal, (std::vector<std::string>{"needs", "no longer", "needs", "no longer"}));
}

TEST_F(BoxStockTest, ATemplateWithoutABoxSpawnsNothingAndSaysSoOnce) {
    auto* notABox = &rt().CreateDormantObject("Crate", nullptr, *rt().ActiveScene());
    MakeShelf(milk, 6, 0);
    auto& area = MakeArea();
    // Swapped after the area has started but before its first spawn, so every attempt in this test
    // meets the box-less template.
    area.spawnBoxTemplate.Reset(notABox);
    // Spans several spawn intervals; a message per attempt would push the count below above 1.
    rt().StepSeconds(3.5, kFrame);
    EXPECT_TRUE(area.BoxesSpawned().empty());
    EXPECT_EQ(log.CountContaining("The box template Crate of StockArea has no BoxBehavior."), 1u);
    EXPECT_FALSE(area.SpawnAreaIsFull());
}

TEST_F(BoxStockTest, AnAreaOfAnUnboughtSectorSleepsUntilItsOwnSectorIsUnlocked) {
    auto* market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
    auto* prices = rt().CreateAsset<Quenlo::Tillbrook::Interactables::ExpansionSet>("Prices");
    prices->items = {100};
    auto* order = rt().CreateAsset<Quenlo::Tillbrook::Interactables::ExpansionListAttribute>("Order");
    order->Initialize(market);
    order->hasStaticValues = true;
    order->staticAttributeValues = {prices};
    auto& expansions = rt().CreateObject("Expansions");
    // Inactive until the manager has its expansion order, so it does not start without one.
    expansions.SetActive(false);
    expansions.AddComponent<Quenlo::Tillbrook::Singletons::ExpansionManager>()->expansionOrder.Reset(order);
    expansions.SetActive(true);
    auto& sectorObject = rt().CreateObject("MilkSector");
    sectorObject.SetActive(false);
    auto* sector = sectorObject.AddComponent<Quenlo::Tillbrook::Sectors::BuyableSectorBehavior>();
    sector->resource.Reset(milk);
    sectorObject.SetActive(true);
    // The rest of the test means nothing unless the milk sector is locked at this point.
    ASSERT_FALSE(Quenlo::Tillbrook::Grids::MarketGrid::IsSectorUnlock(milk));
    MakeShelf(milk, 6, 0);
    auto& area = MakeArea();
    rt().StepSeconds(2.0, kFrame);
    EXPECT_FALSE(area.Owner().ActiveSelf());
    EXPECT_TRUE(area.BoxesSpawned().empty());

    // Destroyed at once and not at the end of a frame, because the unlock on the next line must
    // already find the sector gone.
    rt().DestroyImmediate(&sectorObject);  // bought: the expansion hands its room over and goes
    Quenlo::Tillbrook::Grids::MarketGrid::OnSectorUnlock.Invoke(Product("Tea"));
    EXPECT_TRUE(area.Owner().ActiveSelf());  // the test runs again on any unlock
    rt().StepSeconds(2.0, kFrame);
    EXPECT_TRUE(area.BoxesSpawned().empty());  // but only its own sector starts the spawning
    Quenlo::Tillbrook::Grids::MarketGrid::OnSectorUnlock.Invoke(milk);
    // Time for one box but not for the second, which would need about 2 s.
    rt().StepSeconds(1.5, kFrame);
    EXPECT_EQ(area.BoxesSpawned().size(), 1u);
}

}  // namespace
}  // namespace shelvestest
