// Customer spots: switched off off the walkable mesh, when blocked or locked; chosen by crowding, then
// distance, then order; a shelf without spots and one with all spots off.
#include <gtest/gtest.h>

#include "ShelvesFixture.h"

namespace shelvestest {
namespace {

class ShelfSpotsTest : public ShelvesTest {
protected:
    ShelfSpotsTest() { MakeFloor(); }
};

TEST_F(ShelfSpotsTest, SpotsOffTheMeshBlockedOrLockedAreSwitchedOffAtStartUp) {
    tuning->shelfParameters.interactionAreaBlockingLayers = 1u << 8;
    auto looked = MakeShelf(Product("Milk"), 4, 4, {{0, 0, 2}, {3, 0, 2}, {60, 0, 60}, {-3, 0, 2}, {6, 0, 2}});
    looked.spots[3]->alwaysLocked = true;
    auto& crate = rt().CreateObject("Crate");
    crate.SetLayer(8);
    crate.GetTransform().SetPosition({6, 0.5f, 2});
    crate.AddComponent<engine::BoxCollider>();
    SettleShelves();
    const bool expected[] = {true, true, false, false, false};
    for (size_t i = 0; i < looked.spots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(looked.spots[i]->Owner().ActiveSelf(), expected[i]);
    }
    rt().DestroyImmediate(&crate);  // the later checks of the start-up free the spot again
    rt().StepSeconds(2.5, kFrame);
    EXPECT_TRUE(looked.spots[4]->Owner().ActiveSelf());
}

TEST_F(ShelfSpotsTest, ChoiceByCrowdingThenDistanceThenOrder) {
    auto looked = MakeShelf(Product("Milk"), 4, 4, {{0, 0, 2}, {4, 0, 2}, {60, 0, 60}});
    SettleShelves();
    Shelf& shelf = *looked.shelf;
    auto& near = looked.spots[0]->Owner().GetTransform();
    auto& far = looked.spots[1]->Owner().GetTransform();

    EXPECT_EQ(shelf.GetClosestInteractionArea({5, 0, 2}), far.Position());  // both empty: the nearer
    EXPECT_EQ(looked.spots[1]->CustomersInArea(), 1);
    EXPECT_EQ(shelf.GetClosestInteractionArea({5, 0, 2}), near.Position());  // fewer customers beats distance
    EXPECT_EQ(shelf.GetClosestInteractionArea({2, 0, 2}), near.Position());  // a tie on both: the first
    EXPECT_EQ(looked.spots[0]->CustomersInArea(), 2);
    EXPECT_EQ(looked.spots[2]->CustomersInArea(), 0);  // off the mesh, never chosen

    looked.spots[0]->SetCustomersInArea(-4);
    EXPECT_EQ(looked.spots[0]->CustomersInArea(), 0);
}

TEST_F(ShelfSpotsTest, OneSpotNoActiveSpotAndNoSpotAtAll) {
    auto one = MakeShelf(Product("Milk"), 4, 4, {{0, 0, 2}, {60, 0, 60}});
    auto off = MakeShelf(Product("Tea"), 4, 4, {{60, 0, 60}}, {10, 0, 0});
    auto none = MakeShelf(Product("Jam"), 4, 4, {}, {-10, 0, 0});
    SettleShelves();

    EXPECT_EQ(one.shelf->GetClosestInteractionArea({9, 0, 9}), one.spots[0]->Owner().GetTransform().Position());
    EXPECT_EQ(one.spots[0]->CustomersInArea(), 0);  // the only spot is not counted

    const engine::Vec3 inFront = engine::Vec3(10, 0, 0) + 3.f * engine::Vec3(0, 0, 1);
    EXPECT_EQ(off.shelf->GetClosestInteractionArea({0, 0, 0}), inFront);

    EXPECT_EQ(none.shelf->GetClosestInteractionArea({0, 0, 0}), engine::Vec3(-10, 0, 3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NOT FOUND SHELF INTERACTION AREA FOR Jam"));
}

}  // namespace
}  // namespace shelvestest
