// The character controller: stops at walls, slides along them, climbs small steps, stands on the floor.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// A floor whose top is at y = 0 and a wall whose face is at x = 3.
class Controller : public PhysicsTest {
protected:
    CharacterController* cc = nullptr;

    void SetUp() override {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        Box("Wall", {3.5f, 2, 0}, {1, 4, 40});
        cc = Object("Player", {0, 1.2f, 0}).AddComponent<CharacterController>();
    }
    Vec3 Position() const { return cc->GetTransform().Position(); }
    // Moves once per physics step, as movement code does in FixedUpdate.
    void Walk(const Vec3& perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            cc->Move(perStep);
            Steps(1);
        }
    }
};

TEST_F(Controller, FallsOntoTheFloorAndReportsGrounded) {
    EXPECT_FALSE(cc->IsGrounded());
    Walk({0, -0.1f, 0}, 10);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Below));
    EXPECT_NEAR(Position().y, 1.f + cc->skinWidth, 0.01f);
    EXPECT_NEAR(cc->Velocity().y, 0.f, 1e-3f);

    // The movement code adds the whole gravity vector as a displacement each step: no tunnelling.
    Walk(Physics::Gravity(), 5);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Position().y, 1.f + cc->skinWidth, 0.01f);

    cc->Move({0, 0.5f, 0});
    EXPECT_FALSE(cc->IsGrounded());
    EXPECT_NEAR(Position().y, 1.5f + cc->skinWidth, 0.01f);
}

TEST_F(Controller, StopsAtAWall) {
    Walk({0.1f, -0.1f, 0}, 60);
    EXPECT_NEAR(Position().x, 3.f - cc->radius - cc->skinWidth, 0.02f);
    EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(cc->Velocity().x, 0.f, 0.05f);
}

TEST_F(Controller, SlidesAlongAWall) {
    Walk({0.1f, -0.1f, 0}, 40);
    float z = Position().z;
    Walk({0.1f, -0.1f, 0.1f}, 30);
    EXPECT_NEAR(Position().x, 3.f - cc->radius - cc->skinWidth, 0.02f);
    EXPECT_NEAR(Position().z - z, 3.f, 0.1f);  // the along-wall part is kept whole
    EXPECT_NEAR(cc->Velocity().z, 0.1f / 0.02f, 0.2f);
}

TEST_F(Controller, ClimbsLedgesUpToTheStepOffset) {
    Box("Step", {0, 0.1f, -3.5f}, {2, 0.2f, 1});  // 0.2 high: climbed
    Box("Ledge", {0, 0.3f, 3.5f}, {2, 0.6f, 1});  // 0.6 high: blocks
    Walk({0, -0.1f, 0}, 5);
    Vec3 start = Position();
    Walk({0, -0.1f, -0.1f}, 40);
    EXPECT_LT(Position().z, -3.2f);
    EXPECT_NEAR(Position().y, 1.2f + cc->skinWidth, 0.02f);
    EXPECT_TRUE(cc->IsGrounded());

    cc->GetTransform().SetPosition(start);
    Walk({0, -0.1f, 0.1f}, 40);
    EXPECT_LT(Position().z, 3.f - cc->radius);
    EXPECT_GT(Position().z, 2.3f);
    EXPECT_NEAR(Position().y, 1.f + cc->skinWidth, 0.02f);
}

TEST_F(Controller, TriggersSeeTheControllerWithoutARigidbody) {
    auto& zone = Box("Zone", {0, 1.5f, 6}, Vec3(2.f), true);  // clear of the floor
    auto& log = Record(zone.Owner());
    Walk({0, -0.1f, 0.1f}, 90);
    EXPECT_EQ(log.Count("TriggerEnter"), 1);
    EXPECT_EQ(log.Count("TriggerExit"), 1);
    EXPECT_GT(log.Count("TriggerStay"), 10);
}

TEST_F(Controller, PushesBodiesAsideAndStopsThem) {
    auto& crate = Box("Crate", {0, 0.5f, 2});
    auto* body = crate.Owner().AddComponent<Rigidbody>();
    auto& crateLog = Record(crate.Owner());
    Walk({0, -0.1f, 0}, 5);
    Walk({0, -0.1f, 0.05f}, 60);
    EXPECT_GT(body->GetTransform().Position().z, 3.f);
    EXPECT_GT(crateLog.Count("CollisionEnter"), 0);

    // A body thrown at the controller stops against it; the controller stays put.
    Vec3 standing = Position();
    auto& ball = Sphere("Ball", standing + Vec3(0, 0, -4), 0.3f);
    auto* thrown = ball.Owner().AddComponent<Rigidbody>();
    thrown->useGravity = false;
    thrown->SetVelocity({0, 0, 8});
    Walk({0, -0.1f, 0}, 40);
    EXPECT_LT(ball.GetTransform().Position().z, standing.z - cc->radius);
    EXPECT_NEAR(Position().z, standing.z, 1e-4f);
}

TEST_F(Controller, MoveOnAnInactiveControllerWarnsAndDoesNothing) {
    cc->SetEnabled(false);
    Vec3 before = Position();
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Position(), before);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive controller 'Player'"));
}

}  // namespace
}  // namespace physics_test
