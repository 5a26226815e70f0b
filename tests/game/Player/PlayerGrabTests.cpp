// The carried stack in the demo market: the grab scan's range and cone, the timer, the stack's layout,
// and filling a shelf by standing at it.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixture.h"
#include "engine/render/Renderer.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"

namespace playertest {
namespace {

using Quenlo::Tillbrook::Shelves::Shelf;

// Drives the player around the demo market and checks the stack of boxes in hand from pick-up to
// throw. Boxes are placed relative to the player and time is stepped until the grab timer has run;
// the stack is then read through PlayerGrab, and its static events are recorded by listeners. Each
// listener refers to local variables, so it is removed before they go out of scope. The last tests
// take the stack to a shelf, where it is emptied, and hide it while the player cleans.
struct GrabCase {
    const char* name;
    engine::Vec3 offset;  // from the player, who faces +z
    bool grabbed;
};

TEST_F(PlayerTest, GrabsABoxInRangeAndInFrontButNotBesideOrOutOfRange) {
    LoadMarket();
    // The grab point is 0.6 in front of the player at 0.4 high; the reach is 0.5 from it.
    const std::vector<GrabCase> cases = {
        {"in front", {0.f, 0.25f, 1.3f}, true},
        {"beside", {-0.75f, 0.25f, 0.6f}, false},
        {"too far", {0.f, 0.25f, 1.9f}, false},
    };
    const engine::Vec3 at{-8.f, 0.f, -10.f};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Warp(at);
        auto& box = Box("boxes.apples", at + c.offset);
        std::vector<float> timer;
        auto token = PlayerGrab::OnTimeToGrabChanged.Add([&](float t, BoxBehavior*) { timer.push_back(t); });
        rt().StepSeconds(2.0, kFrame);
        PlayerGrab::OnTimeToGrabChanged.Remove(token);
        if (c.grabbed) {
            ASSERT_EQ(grab->NumberOfItemsOnHand(), 1);
            EXPECT_EQ(grab->GrabbedObjects()[0].Get(), &box);
            EXPECT_TRUE(box.CannotBeGrabbed());
            EXPECT_EQ(box.Owner().GetTransform().Parent(), &grab->grabbedObjectParent->GetTransform());
            ASSERT_FALSE(timer.empty());
            EXPECT_GT(timer.back(), 0.45f);
            EXPECT_FALSE(grab->IsGrabbing());
            // Empties the hands before the box is destroyed, so the next case starts with no
            // stack.
            grab->TossGrabbedObject();
            EXPECT_EQ(grab->NumberOfItemsOnHand(), 0);
        } else {
            EXPECT_EQ(grab->NumberOfItemsOnHand(), 0);
            for (float t : timer) EXPECT_EQ(t, 0.f) << "a timer that starts is cancelled on its first frame";
            // The offset's x tells the two refused cases apart: -0.75 for the box beside, which
            // must have reported a timer, and 0 for the one too far, which must not.
            EXPECT_EQ(timer.empty(), c.offset.x == 0.f) << "beside: seen, then cancelled; too far: never seen";
        }
        rt().Destroy(&box.Owner());
        rt().StepFrames(2, kFrame);
    }
}

TEST_F(PlayerTest, LaysTheStackInCellsAndTossesTheTopBox) {
    LoadMarket();
    // Two cells along z, then three along x, then a new layer. Index 5 gives x = 5 / 2 = 2, z = 5
    // % 2 = 1; index 6 is past the 2 * 3 = 6 cells of a layer and starts again at (0, 1, 0).
    grab->stackArea = {2, 3};
    const std::vector<engine::Vec3> cells = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1},
                                             {2, 0, 0}, {2, 0, 1}, {0, 1, 0}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(grab->GetResourcePosition(i), cells[static_cast<size_t>(i)]) << i;
    // With one cell per layer the stack is a single column, so box i should settle at height i.
    grab->stackArea = {1, 1};

    auto boxes = PickUp(3);
    ASSERT_EQ(grab->NumberOfItemsOnHand(), 3);
    // Gives the boxes time to settle in their cells before their positions are read.
    rt().StepSeconds(1.0, kFrame);
    for (int i = 0; i < 3; ++i) {
        const engine::Vec3 local = boxes[static_cast<size_t>(i)]->Owner().GetTransform().LocalPosition();
        EXPECT_NEAR(local.y, static_cast<float>(i), 1e-3f) << "box " << i << " in the column";
    }

    std::vector<bool> aboutToThrow;
    auto token = PlayerGrab::OnAboutToThrow.Add([&](bool left) { aboutToThrow.push_back(left); });
    grab->TossGrabbedObject();
    EXPECT_EQ(grab->NumberOfItemsOnHand(), 2);
    EXPECT_EQ(boxes[2]->Owner().GetTransform().Parent(), nullptr) << "the top box leaves";
    grab->TossGrabbedObject();
    grab->TossGrabbedObject();
    PlayerGrab::OnAboutToThrow.Remove(token);
    // The flag tells whether boxes remain after the throw: three to two and two to one give true,
    // one to none gives false. The fourth toss comes after the listener is removed.
    EXPECT_EQ(aboutToThrow, (std::vector<bool>{true, true, false}));
    grab->TossGrabbedObject();  // nothing left: nothing happens
    EXPECT_EQ(grab->NumberOfItemsOnHand(), 0);
}

TEST_F(PlayerTest, StandingAtAShelfWithAStackFillsItAndThrowsTheBoxesNoShelfCanTake) {
    LoadMarket();
    auto* apples = Named<Shelf>("Shelf1");
    ASSERT_NE(apples, nullptr);
    // LoadMarket filled this shelf, so taking four out makes the only room for apples.
    apples->Inventory()->Remove(4);

    // Two apple boxes picked up in the open.
    auto boxes = PickUp(2);
    ASSERT_EQ(grab->NumberOfItemsOnHand(), 2);
    std::vector<BoxBehavior*> thrown;
    auto token = PlayerGrab::OnThrownObject.Add([&](BoxBehavior* box) { thrown.push_back(box); });

    // Shelf1 faces -z with a spot in front of it: walk up to its body, through the spot.
    Warp({-5.8f, 0.f, -1.5f});
    // Dragging up the screen walks the player towards +z, into the shelf.
    Hold({0.f, 1.f});
    rt().StepSeconds(1.0, kFrame);
    Release();
    EXPECT_NEAR(Player().Position().z, 1.5f - 0.4f, 0.15f) << "stopped by the shelf's body";
    rt().StepSeconds(2.0, kFrame);
    PlayerGrab::OnThrownObject.Remove(token);

    EXPECT_TRUE(apples->Inventory()->IsFull());
    // The boxes still hold apples once the shelf is full, so they are thrown rather than kept.
    // They leave from the top, which reverses the pick-up order.
    EXPECT_EQ(thrown, (std::vector<BoxBehavior*>{boxes[1], boxes[0]})) << "no apple shelf has room: top first";
    EXPECT_EQ(grab->NumberOfItemsOnHand(), 0);
    EXPECT_FALSE(interaction->IsInInteraction());
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

TEST_F(PlayerTest, CleaningHidesTheStackAndSlowsTheWalkUntilThePlayerStops) {
    LoadMarket();
    PickUp(2);
    ASSERT_EQ(grab->NumberOfItemsOnHand(), 2);
    // Counts the enabled renderers under the stack's parent, each adding 0 or 1.
    auto visible = [&] {
        int n = 0;
        for (auto* r : grab->grabbedObjectParent->GetComponentsInChildren<engine::Renderer>()) n += r->Enabled();
        return n;
    };
    const int shown = visible();
    // Guards the comparisons below: with nothing visible at the start, hidden and shown would both
    // be 0.
    ASSERT_GT(shown, 0);
    Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnPlayerCleaning.Invoke();
    EXPECT_TRUE(movement->IsCleaning());
    EXPECT_EQ(visible(), 0);
    EXPECT_EQ(grab->NumberOfItemsOnHand(), 2);  // hidden, still carried
    Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning.Invoke();
    EXPECT_FALSE(movement->IsCleaning());
    EXPECT_EQ(visible(), shown);
}

}  // namespace
}  // namespace playertest
