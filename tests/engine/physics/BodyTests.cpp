// Rigid bodies: gravity, forces in each mode, drag, constraints, kinematic moves, rest and sleep.
#include "PhysicsFixture.h"
#include "engine/core/Types.h"

namespace physics_test {
namespace {

class Bodies : public PhysicsTest {
protected:
    // Returns the body, not the collider; callers reach the box through its owner.
    Rigidbody& Crate(const Vec3& position, float mass = 1.f) {
        auto& box = Box("Crate", position);
        auto* rb = box.Owner().AddComponent<Rigidbody>();
        rb->mass = mass;
        return *rb;
    }
};

TEST_F(Bodies, AThrownBoxFallsAndComesToRestOnTheFloor) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody& crate = Crate({0, 3, 0});
    EXPECT_EQ(Physics::Gravity(), Vec3(0, -9.81f, 0));
    crate.AddForce({150, 150, 0});  // one step of force: a throw up and along x
    Steps(1);
    // 150 for one 0.02 s step on mass 1 gives 3 along x, and 3 less about 0.2 of gravity upwards,
    // so both limits leave room.
    EXPECT_GT(crate.Velocity().x, 2.f);
    EXPECT_GT(crate.Velocity().y, 0.f);
    rt().StepSeconds(6.0, 0.02);
    Transform& t = crate.GetTransform();
    EXPECT_NEAR(t.Position().y, 0.5f, 0.05f);  // resting on a face
    EXPECT_GT(t.Position().x, 1.f);
    EXPECT_LT(glm::length(crate.Velocity()), 0.05f);
    EXPECT_TRUE(crate.IsSleeping());
    // A sleeping body must not creep, so ten more steps have to leave x the same.
    float x = t.Position().x;
    Steps(10);
    EXPECT_FLOAT_EQ(t.Position().x, x);
    crate.WakeUp();
    EXPECT_FALSE(crate.IsSleeping());
}

struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  // after one 0.02 s step, mass 2, no gravity, amount 10
};

// With amount 10, mass 2 and a 0.02 s step the modes give 0.1, 0.2, 5 and 10: Force uses both mass
// and time, Acceleration time alone, Impulse mass alone, VelocityChange neither.
TEST_F(Bodies, AddForceInEachMode) {
    const ForceCase cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (auto& c : cases) {
        Rigidbody& body = Crate({0, 0, 0}, 2.f);
        body.useGravity = false;
        body.AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        // A force lasts one step only.
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        // Every case starts at the origin, so the last body has to be gone at once; otherwise the
        // next crate would overlap it and being pushed apart could spoil its velocity.
        rt().DestroyImmediate(&body.Owner());
    }
}

TEST_F(Bodies, GravityDragAndVelocity) {
    Rigidbody& falling = Crate({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(falling.Velocity().y, -9.81f * 0.02f, 1e-4f);

    Rigidbody& floating = Crate({10, 0, 0});
    floating.useGravity = false;
    floating.drag = 1.f;
    floating.SetVelocity({4, 0, 0});
    Steps(1);
    // Drag takes drag times step from the speed: 4 becomes 3.92.
    EXPECT_NEAR(floating.Velocity().x, 4.f * (1.f - 0.02f), 1e-3f);
    EXPECT_NEAR(floating.Velocity().y, 0.f, 1e-6f);

    // The next step must use the new gravity: the falling crate picks up speed along -z, the one
    // without gravity does not.
    Physics::SetGravity({0, 0, -1});
    Steps(1);
    EXPECT_LT(falling.Velocity().z, 0.f);
    EXPECT_NEAR(floating.Velocity().z, 0.f, 1e-6f);
}

TEST_F(Bodies, ConstraintsFreezeAxes) {
    Rigidbody& body = Crate({0, 0, 0});
    // The frozen axes discard what is asked of them: the spin of 3 and the upward 5 vanish, while
    // z moves at 5 for five steps, about 0.5.
    body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    body.SetAngularVelocity({0, 3, 0});
    body.AddForce({0, 5, 5}, ForceMode::VelocityChange);
    Steps(5);
    Transform& t = body.GetTransform();
    EXPECT_FLOAT_EQ(t.Position().y, 0.f);
    EXPECT_GT(t.Position().z, 0.3f);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.f, 1e-6f);
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when nothing has
    // turned.
    EXPECT_NEAR(std::fabs(t.Rotation().w), 1.f, 1e-6f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformAndPushOthers) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody& pusher = Crate({-3, 0.5f, 0});
    pusher.isKinematic = true;
    Rigidbody& pushed = Crate({0, 0.5f, 0});
    rt().StepSeconds(0.5, 0.02);
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-5f);  // no gravity on it
    // Kinematic: forces and velocity writes do nothing.
    pusher.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-5f);

    for (int i = 0; i < 60; ++i) {
        // The target is worked out from the current position, so each move needs its own step;
        // sixty moves of 0.05 bring the pusher from -3 to 0.
        pusher.MovePosition(pusher.GetTransform().Position() + Vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.f, 1e-4f);
    // The pusher's face ends at x 0.5, so a unit crate ahead of it has its centre near 1.
    EXPECT_GT(pushed.GetTransform().Position().x, 0.8f);
}

TEST_F(Bodies, SwitchingOnPhysicsThenThrowingInOneFrame) {
    // A carried box: kinematic child without gravity, released and thrown in the same call.
    auto& carrier = Object("Carrier", {0, 2, 0});
    Rigidbody& box = Crate({0, 3, 0});
    box.isKinematic = true;
    box.useGravity = false;
    box.GetTransform().SetParent(&carrier.GetTransform());
    Steps(3);
    EXPECT_NEAR(box.GetTransform().Position().y, 3.f, 1e-5f);
    carrier.GetTransform().SetPosition({0, 4, 0});
    Steps(1);
    // The box kept its world place when parented, 1 above the carrier, so lifting the carrier to 4
    // takes it to 5.
    EXPECT_NEAR(box.GetTransform().Position().y, 5.f, 1e-5f);

    box.isKinematic = false;
    box.useGravity = true;
    box.GetTransform().SetParent(nullptr);
    // The throw is given before any step has seen the body as dynamic, and must still count in
    // full: 100 for 0.02 s on mass 1 is 2.
    box.AddForce({0, 0, 100});
    Steps(1);
    EXPECT_NEAR(box.Velocity().z, 100.f * 0.02f, 1e-3f);
    EXPECT_LT(box.Velocity().y, 0.f);
}

TEST_F(Bodies, ChildCollidersMoveWithTheBody) {
    auto& root = Object("Cart", {0, 5, 0});
    auto* rb = root.AddComponent<Rigidbody>();
    auto& wheel = rt().CreateObject("Wheel", &root.GetTransform());
    wheel.GetTransform().SetLocalPosition({1, 0, 0});
    auto* shape = wheel.AddComponent<SphereCollider>();
    EXPECT_EQ(shape->AttachedRigidbody(), rb);
    Steps(10);
    float y = root.GetTransform().Position().y;
    EXPECT_LT(y, 5.f);
    EXPECT_NEAR(wheel.GetTransform().Position().y, y, 1e-3f);
    // The query must find the wheel's collider where the fall took it, not where it was made.
    EXPECT_EQ(Physics::OverlapSphere(wheel.GetTransform().Position(), 0.01f).size(), 1u);

    // Without its body the collider stays where it is.
    rb->SetEnabled(false);
    EXPECT_EQ(shape->AttachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_NEAR(wheel.GetTransform().Position().y, y, 1e-3f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(Bodies, InstantiatedCopiesKeepTheirAuthoredPhysicsFields) {
    auto& original = Box("Crate", {0, 0, 0}, {2, 1, 1}, true, 3);
    auto* rb = original.Owner().AddComponent<Rigidbody>();
    rb->mass = 4.f;
    rb->isKinematic = true;
    rb->constraints = RigidbodyConstraints::FreezeRotationY;
    auto* cc = Object("Walker", {0, 0, 0}).AddComponent<CharacterController>();
    cc->stepOffset = 0.5f;

    SceneObject* copy = rt().Instantiate(original.Owner(), Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    auto* box = copy->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vec3(2, 1, 1));
    EXPECT_TRUE(box->isTrigger);
    auto* body = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 4.f);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotationY);
    // The copy's collider belongs to the copy's own body, not to the original's.
    EXPECT_EQ(box->AttachedRigidbody(), body);
    // Width 2 puts the copy at x 9 to 11, so a probe at 10.9 hits it; at width 1 it would end at
    // 10.5.
    EXPECT_EQ(NamesOfHits(Physics::OverlapSphere({10.9f, 0, 0}, 0.05f)), std::vector<std::string>{"Crate"});
    EXPECT_EQ(rt().Instantiate(cc->Owner())->GetComponent<CharacterController>()->stepOffset, 0.5f);

    auto* type = TypeRegistry::Find("CapsuleCollider");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("isTrigger"), nullptr);  // inherited from Collider
    EXPECT_NE(type->FindField("direction"), nullptr);
    EXPECT_TRUE(TypeRegistry::Find("Collider")->IsAbstract());
}

}  // namespace
}  // namespace physics_test
