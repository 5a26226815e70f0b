// The avatar walking the demo floor from the touch joystick, relative to the camera.
#include <gtest/gtest.h>

#include "PlayerFixture.h"

namespace playertest {
namespace {

TEST_F(PlayerTest, WalksTheDemoFloorWithTheJoystickAndStopsAtAWall) {
    LoadMarket();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    Warp({12.f, 0.f, 4.f});
    const float startX = Player().Position().x;

    Hold({1.f, 0.f});  // screen right is the camera's right: world +x
    rt().StepSeconds(0.5, kFrame);
    EXPECT_GT(Player().Position().x, startX + 1.f);
    EXPECT_NEAR(Player().Position().z, 4.f, 0.05f);
    EXPECT_NEAR(Player().Position().y, 0.f, 0.1f) << "stands on the floor";
    EXPECT_TRUE(movement->IsMoving());
    EXPECT_NEAR(movement->Speed(), 11.f, 1e-3f) << "full deflection walking: 10 x 1 + 1";
    EXPECT_GT(manager->RotateTransform().Forward().x, 0.99f) << "turned to the walking direction";

    // The dairy sector's wall, for sale, stands at x = 19.75.
    rt().StepSeconds(3.0, kFrame);
    const float atWall = Player().Position().x;
    EXPECT_LT(atWall, 19.75f - 0.35f);
    EXPECT_GT(atWall, 19.75f - 0.6f);
    rt().StepSeconds(1.0, kFrame);
    EXPECT_NEAR(Player().Position().x, atWall, 0.02f) << "held at the wall";

    Release();
    rt().StepSeconds(0.5, kFrame);
    EXPECT_FALSE(movement->IsMoving());
    EXPECT_NEAR(Player().Position().x, atWall, 0.05f);
}

TEST_F(PlayerTest, ScreenUpWalksAwayFromTheCameraAndHalfDeflectionCapsTheSpeed) {
    LoadMarket();
    Warp({-14.f, 0.f, -8.f});
    const engine::Vec3 start = Player().Position();
    Hold({0.f, 1.f}, 60.f);  // half of the demo joystick's 120 px
    rt().StepSeconds(1.0, kFrame);
    EXPECT_NEAR(movement->Speed(), 6.f, 0.05f) << "10 x 0.5 + 1";
    EXPECT_GT(Player().Position().z, start.z + 4.f);
    EXPECT_NEAR(Player().Position().x, start.x, 0.05f);
}

}  // namespace
}  // namespace playertest
