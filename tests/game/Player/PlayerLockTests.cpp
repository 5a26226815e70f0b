// Holding the avatar: movement locks by source, falling under the character controller, a throw refused
// while locked, and a shelf entered only with boxes in hand.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "PlayerFixture.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/UI/Hud/UIRewardableInterstitial.h"

namespace playertest {
namespace {

using Quenlo::Levels::PauseState;
using Quenlo::Levels::ResumeState;
using Quenlo::Tillbrook::Shelves::Shelf;

// Checks what holds the player still and what happens to the carried boxes meanwhile. Pause and
// resume events and the manager's lock calls each act as a separate source, and the player moves
// only when none of them holds. The tests compare positions before and after stepping, with the
// joystick finger kept down where walking is expected. The others cover falling, a box emptied
// while throwing is held, and a shelf reached with empty hands.
TEST_F(PlayerTest, LocksFromTwoSourcesHoldTillBothReleaseInEitherOrderAndAnUnmatchedReleaseFreesNothing) {
    LoadMarket();
    for (bool pauseFirst : {true, false}) {
        SCOPED_TRACE(pauseFirst ? "resume, then the manager's unlock" : "the manager's unlock, then resume");
        Warp({-14.f, 0.f, -8.f});
        Hold({0.f, 1.f});
        PauseState::OnPause.Invoke();
        PlayerManager::LockPlayerMovement();
        PlayerManager::LockPlayerMovement();  // one source: still one count
        Quenlo::Tillbrook::UI::UIRewardableInterstitial::OnRewardableButtonPressed.Invoke();  // holds nothing
        // One from the pause and one from the manager; the manager's second call and the button
        // event add nothing.
        EXPECT_EQ(movement->MovementLock(), 2);
        float z = Player().Position().z;
        rt().StepSeconds(0.5, kFrame);
        EXPECT_NEAR(Player().Position().z, z, 1e-3f) << "locked";
        EXPECT_FALSE(movement->IsMoving());

        if (pauseFirst)
            ResumeState::OnResume.Invoke();
        else
            PlayerManager::UnlockPlayerMovement();
        rt().StepSeconds(0.5, kFrame);
        EXPECT_NEAR(Player().Position().z, z, 1e-3f) << "the other source still holds it";
        if (pauseFirst)
            PlayerManager::UnlockPlayerMovement();
        else
            ResumeState::OnResume.Invoke();
        EXPECT_EQ(movement->MovementLock(), 0);
        rt().StepSeconds(0.3, kFrame);
        // The finger was never lifted, so walking resumes without a new touch. Covering more than
        // 1 unit in 0.3 s takes over 3.3 units a second.
        EXPECT_GT(Player().Position().z, z + 1.f) << "walks on at the speed it ramped to meanwhile";
        Release();
    }
}

TEST_F(PlayerTest, TheCharacterControllerFallsWithGravityAsASpeed) {
    LoadMarket();
    Warp({-14.f, 3.f, -8.f});
    rt().StepSeconds(0.3, kFrame);
    // 3 - g t^2 / 2 at t = 0.3 (two frames of the warp included): about 2.5.
    EXPECT_GT(Player().Position().y, 2.2f);
    EXPECT_LT(Player().Position().y, 2.8f);
    rt().StepSeconds(1.5, kFrame);
    EXPECT_NEAR(Player().Position().y, 0.f, 0.1f);
}

TEST_F(PlayerTest, AnEmptiedBoxWhoseThrowIsRefusedLeavesTheStackAtOnce) {
    LoadMarket();
    auto boxes = PickUp(2);
    ASSERT_EQ(grab->NumberOfItemsOnHand(), 2);
    PauseState::OnPause.Invoke();  // holds throwing
    // The largest possible amount empties the box whatever it holds. It is the bottom one, so the
    // box above has to move down from height 1 to 0.
    boxes[0]->ReduceValue(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(grab->NumberOfItemsOnHand(), 1);
    EXPECT_EQ(grab->GrabbedObjects()[0].Get(), boxes[1]);
    rt().StepSeconds(0.5, kFrame);
    EXPECT_NEAR(boxes[1]->Owner().GetTransform().LocalPosition().y, 0.f, 1e-3f) << "slid down to the bottom cell";
    ResumeState::OnResume.Invoke();
}

TEST_F(PlayerTest, EmptyHandsAtAShelfAttachToNothingSoABoxGrabbedThereFillsIt) {
    LoadMarket();
    auto* apples = Named<Shelf>("Shelf1");
    ASSERT_NE(apples, nullptr);
    apples->Inventory()->Remove(4);

    // In the shelf's first spot, facing away from it.
    Warp({-5.8f, 0.f, 0.8f}, 180.f);
    rt().StepSeconds(0.5, kFrame);
    EXPECT_FALSE(interaction->IsInInteraction());
    Box("boxes.apples", {-5.8f, 0.25f, -0.5f});
    rt().StepSeconds(2.5, kFrame);
    // The player has not moved since arriving. Had the empty-handed arrival counted as an
    // interaction, the box grabbed later would not have started a new one.
    EXPECT_TRUE(apples->Inventory()->IsFull());
    EXPECT_EQ(grab->NumberOfItemsOnHand(), 0) << "then thrown: no apple shelf has room";
}

}  // namespace
}  // namespace playertest
