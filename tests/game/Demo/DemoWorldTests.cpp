// The demo market as a newcomer first sees it: walls keep the avatar on the floor, the camera frames the
// market in the portrait screen, the frame-rate text stays in a corner and the start is free of
// content complaints; the run ends without complaints either.
#include <gtest/gtest.h>

#include "../DemoMarket.h"
#include "ScriptedPlayer.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/input/Input.h"
#include "engine/testing/Testing.h"
#include "engine/ui/RectTransform.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Shelves/Shelf.h"

namespace {

// The main floor: 40 by 30 around the origin.
constexpr float kFloorHalfX = 20.f, kFloorHalfZ = 15.f;

// The fixture loads nothing itself because the tests start differently: the camera test uses
// LoadDemoFromStart, the others LoadDemoMarket.
class DemoWorldTest : public engine::testing::RuntimeTest {};

TEST_F(DemoWorldTest, WallsKeepTheAvatarOnTheFloorOnEverySide) {
    markettest::LoadDemoMarket(rt());
    markettest::ScriptedPlayer player(rt());
    ASSERT_NE(player.Avatar(), nullptr);
    const engine::Vec3 start = player.Position();
    // Each target lies 40 units out on one axis, well past the half extents of 20 and 15, and
    // keeps the start's other coordinate so that the walk runs straight at one wall.
    const struct {
        const char* side;
        engine::Vec3 beyond;
    } sides[] = {{"west", {-40, 0, start.z}},
                 {"east", {40, 0, start.z}},
                 {"south", {start.x, 0, -40}},
                 {"north", {start.x, 0, 40}}};
    for (const auto& side : sides) {
        // Success here means the walk fails: it must use up its 12 seconds, 600 frames of 0.02 s,
        // without coming within 0.5 of the target.
        EXPECT_FALSE(player.WalkTo(side.beyond, 0.5f, 12.f)) << side.side;
        const engine::Vec3 at = player.Position();
        // The height check catches an avatar that got past a wall and dropped. The other two leave
        // half a unit of slack, so x may reach 20.5 and z 15.5.
        EXPECT_GT(at.y, -0.5f) << side.side;
        EXPECT_LE(std::abs(at.x), kFloorHalfX + 0.5f) << side.side;
        EXPECT_LE(std::abs(at.z), kFloorHalfZ + 0.5f) << side.side;
        // Going back to the start keeps the next side's walk a straight one, since its target was
        // built from the start's coordinates.
        player.WalkTo(start, 0.6f, 25.f);
    }
}

TEST_F(DemoWorldTest, KeysWalkTheAvatarBesideTheTouchJoystick) {
    markettest::LoadDemoMarket(rt());
    markettest::ScriptedPlayer player(rt());
    ASSERT_NE(player.Avatar(), nullptr);
    auto& drive = rt().Service<engine::Input>().Driver();
    // One pair comes from the letter keys and one from the arrows, so both groups of keys are
    // covered, each with its opposite.
    const struct {
        engine::Key go, back;
    } pairs[] = {{engine::Key::D, engine::Key::A}, {engine::Key::UpArrow, engine::Key::DownArrow}};
    for (const auto& keys : pairs) {
        const engine::Vec3 start = player.Position();
        drive.PressKey(keys.go);
        rt().StepSeconds(1.0, 0.02);
        drive.ReleaseKey(keys.go);
        // Half a second passes after the release so the avatar can come to rest before its
        // position is taken. The next half second then shows whether it still drifts.
        rt().StepSeconds(0.5, 0.02);
        const engine::Vec3 away = player.Position();
        EXPECT_GT(glm::length(away - start), 1.5f);
        rt().StepSeconds(0.5, 0.02);
        EXPECT_LT(glm::length(player.Position() - away), 0.05f) << "released keys stop the walk";
        drive.PressKey(keys.back);
        rt().StepSeconds(1.0, 0.02);
        drive.ReleaseKey(keys.back);
        rt().StepSeconds(0.5, 0.02);
        // Holding the opposite key equally long must undo more than half of the way: after a walk
        // of 4 units the avatar has to end less than 2 from where it began.
        EXPECT_LT(glm::length(player.Position() - start), glm::length(away - start) * 0.5f);
    }
    // The touch joystick still walks on the same platform.
    const engine::Vec3 before = player.Position();
    EXPECT_TRUE(player.WalkTo(before + engine::Vec3(3, 0, 0), 0.5f, 8.f));
}

TEST_F(DemoWorldTest, AnAvatarThatFallsOutOfTheWorldIsPutBackAtItsStart) {
    markettest::LoadDemoMarket(rt());
    markettest::ScriptedPlayer player(rt());
    ASSERT_NE(player.Avatar(), nullptr);
    const engine::Vec3 start = player.Position();
    player.Avatar()->GetTransform().SetPosition({30, 0.5f, -12});  // beyond the walls, over no floor
    // The five seconds have to cover both the fall and the return to the start.
    rt().StepSeconds(5.0, 0.02);
    EXPECT_LT(glm::length(player.Position() - start), 1.f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fell out of the world"));
}

TEST_F(DemoWorldTest, TheCameraFramesTheMarketAndTheFrameRateTextKeepsToACorner) {
    markettest::LoadDemoFromStart(rt());
    EXPECT_FALSE(log.Contains("animator has no controller")) << "every authored animator has its controller";

    auto* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Only the object's position is tested, not its extent. Depth must be positive because a point
    // behind the camera can still project to x and y between 0 and 1.
    auto inView = [camera](const engine::SceneObject& o) {
        const engine::Vec3 v = camera->WorldToViewportPoint(o.GetTransform().Position());
        return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    };
    markettest::ScriptedPlayer player(rt());
    ASSERT_NE(player.Avatar(), nullptr);
    EXPECT_TRUE(inView(*player.Avatar()));
    auto* counter = rt().FindFirstObjectOfType<Quenlo::Tillbrook::Cashier::CashierBehavior>();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(inView(counter->Owner()));
    for (auto* shelf : rt().FindObjectsOfType<Quenlo::Tillbrook::Shelves::Shelf>())
        EXPECT_TRUE(inView(shelf->Owner())) << shelf->Owner().Name();
    // The bottom of the view shows the floor, not the void in front of it.
    for (float x : {0.1f, 0.5f, 0.9f}) {
        const engine::Ray ray = camera->ViewportPointToRay({x, 0.02f, 0.f});
        // The ray must point downwards, or the division below would be by zero or give a point
        // behind the camera.
        ASSERT_LT(ray.direction.y, 0.f);
        // This solves for the distance at which the ray's height is zero: from a height of 10 with
        // a direction y of -0.5, the ground is 20 along the ray.
        const engine::Vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
        EXPECT_LE(std::abs(ground.x), kFloorHalfX) << x;
        EXPECT_LE(std::abs(ground.z), kFloorHalfZ) << x;
    }

    auto* fps = rt().FindObjectByName("FPSText");
    ASSERT_NE(fps, nullptr);
    auto* rect = fps->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Rect r = rect->ScreenRect();
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    EXPECT_LT(r.width * r.height, 0.02f * w * h) << "a small label";
    // A corner needs both conditions, each with a margin of 5% of the screen. A label in the
    // middle of the top edge meets only the second and fails.
    const bool atSide = r.x < 0.05f * w || r.Max().x > 0.95f * w;
    const bool atEnd = r.y < 0.05f * h || r.Max().y > 0.95f * h;
    EXPECT_TRUE(atSide && atEnd) << "in a corner: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

TEST_F(DemoWorldTest, QuittingWithCustomersInTheMarketStartsNoRoutineAndMovesNoAgent) {
    markettest::LoadDemoMarket(rt());
    auto shopping = [this] { return !rt().FindObjectsOfType<Quenlo::Tillbrook::Customers::Customer>().empty(); };
    // Time advances a second at a time for at most 300 seconds and stops as soon as one customer
    // exists.
    for (int second = 0; second < 300 && !shopping(); ++second) rt().StepSeconds(1.0, 0.02);
    ASSERT_TRUE(shopping());
    rt().StepSeconds(5.0, 0.02);
    // Earlier messages are cleared so that the counts below hold only what quitting itself logs.
    log.Clear();
    rt().Quit();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
