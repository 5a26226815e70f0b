// The world follows the scene: every way a collider can move, appear or leave reaches queries and the step.
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class Sync : public PhysicsTest {
protected:
    bool FoundAt(const Vec3& p) { return !Physics::OverlapSphere(p, 0.05f).empty(); }
};

struct MoveCase {
    const char* name;
    // Moves the box (a child of "Holder" at the origin) so that it ends at (10, 0, 0).
    std::function<void(SceneObject& box, SceneObject& holder, Runtime& rt)> move;
};

TEST_F(Sync, QueriesSeeEveryKindOfMoveSinceTheLastSync) {
    const MoveCase cases[] = {
        {"moved itself",
         [](SceneObject& b, SceneObject&, Runtime&) {
             b.GetTransform().SetPosition({10, 0, 0});
         }},
        {"moved twice",
         [](SceneObject& b, SceneObject&, Runtime&) {
             b.GetTransform().SetPosition({4, 0, 0});
             b.GetTransform().SetPosition({10, 0, 0});
         }},
        {"through its parent",
         [](SceneObject&, SceneObject& h, Runtime&) {
             h.GetTransform().SetPosition({10, 0, 0});
         }},
        {"through its grandparent",
         [](SceneObject&, SceneObject& h, Runtime& rt) {
             auto& top = rt.CreateObject("Top");
             h.GetTransform().SetParent(&top.GetTransform());
             top.GetTransform().SetPosition({10, 0, 0});
         }},
        {"re-parented without keeping its pose",
         [](SceneObject& b, SceneObject&, Runtime& rt) {
             auto& other = rt.CreateObject("Other");
             other.GetTransform().SetPosition({10, 0, 0});
             b.GetTransform().SetParent(&other.GetTransform(), false);
         }},
        {"moved while inactive",
         [](SceneObject& b, SceneObject&, Runtime&) {
             b.SetActive(false);
             b.GetTransform().SetPosition({10, 0, 0});
             b.SetActive(true);
         }},
        {"moved while its parent was inactive",
         [](SceneObject&, SceneObject& h, Runtime&) {
             h.SetActive(false);
             h.GetTransform().SetPosition({10, 0, 0});
             h.SetActive(true);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& holder = Object("Holder", {0, 0, 0});
        auto& box = rt().CreateObject("Box", &holder.GetTransform());
        box.AddComponent<BoxCollider>();
        ASSERT_TRUE(FoundAt({0, 0, 0}));  // the world has its pose before the move
        c.move(box, holder, rt());
        EXPECT_TRUE(FoundAt({10, 0, 0}));
        EXPECT_FALSE(FoundAt({0, 0, 0}));
        // A move after a step, then a query before the next one.
        box.GetTransform().SetPosition({20, 0, 0});
        Steps(1);
        box.GetTransform().SetPosition({30, 0, 0});
        EXPECT_TRUE(FoundAt({30, 0, 0}));
        EXPECT_FALSE(FoundAt({20, 0, 0}));
        for (const char* root : {"Top", "Other", "Holder"})
            if (auto* o = rt().FindObjectByName(root)) rt().DestroyImmediate(o);
        ASSERT_FALSE(FoundAt({30, 0, 0}));
    }
}

TEST_F(Sync, ActivationAndEnablingReachTheWorldAtOnce) {
    auto& box = Box("Box", {0, 0, 0});
    box.Owner().SetActive(false);
    EXPECT_FALSE(FoundAt({0, 0, 0}));
    box.Owner().SetActive(true);
    EXPECT_TRUE(FoundAt({0, 0, 0}));
    box.SetEnabled(false);
    box.GetTransform().SetPosition({5, 0, 0});
    EXPECT_FALSE(FoundAt({5, 0, 0}));
    box.SetEnabled(true);
    EXPECT_TRUE(FoundAt({5, 0, 0}));
    // Moved, then gone before any sync: nothing is left of it.
    box.GetTransform().SetPosition({8, 0, 0});
    rt().DestroyImmediate(&box.Owner());
    EXPECT_FALSE(FoundAt({8, 0, 0}));
    Steps(1);
}

struct EditCase {
    const char* name;
    // Adds a collider at the origin and returns the edit that makes it reach (1.5, 0, 0).
    std::function<std::function<void()>(SceneObject& o)> make;
};

TEST_F(Sync, QueriesSeeEveryShapeSettingChangedThroughItsSetter) {
    const EditCase cases[] = {
        {"box centre",
         [](SceneObject& o) { return [c = o.AddComponent<BoxCollider>()] {
                                  c->SetCenter({1.5f, 0, 0});
                              }; }},
        {"box size", [](SceneObject& o) { return [c = o.AddComponent<BoxCollider>()] { c->SetSize(Vec3(3.2f)); }; }},
        {"sphere radius",
         [](SceneObject& o) { return [c = o.AddComponent<SphereCollider>()] { c->SetRadius(1.6f); }; }},
        {"capsule direction",
         [](SceneObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetHeight(3.4f);
             return [c] { c->SetDirection(CapsuleDirection::X); };
         }},
        {"capsule height",
         [](SceneObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetDirection(CapsuleDirection::X);
             return [c] { c->SetHeight(3.4f); };
         }},
        {"controller radius",
         [](SceneObject& o) { return [c = o.AddComponent<CharacterController>()] { c->SetRadius(1.6f); }; }},
        {"mesh primitive size",
         [](SceneObject& o) {
             auto* c = o.AddComponent<MeshCollider>();
             c->SetPrimitive(MeshPrimitive::Box);
             return [c] { c->SetPrimitiveSize(Vec3(3.f)); };  // a hollow box: its side passes through
         }},
        {"turned into a trigger",
         [](SceneObject& o) {
             auto* c = o.AddComponent<BoxCollider>();
             c->SetSize(Vec3(3.2f));
             return [c] { c->SetTrigger(true); };
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = Object("Shape", {0, 0, 0});
        auto edit = c.make(o);
        const bool triggerCase = std::string(c.name) == "turned into a trigger";
        auto reached = [&] {
            return !Physics::OverlapSphere({1.5f, 0, 0}, 0.05f, Physics::kAllLayers,
                                           triggerCase ? QueryTriggers::Ignore : QueryTriggers::Collide)
                        .empty();
        };
        EXPECT_EQ(reached(), triggerCase);
        edit();
        EXPECT_EQ(reached(), !triggerCase);
        rt().DestroyImmediate(&o);
    }
}

// Content and code set a new collider's fields right after adding it; an edit by field name later (the
// inspector's) is followed by the hook.
TEST_F(Sync, FieldsWrittenRightAfterAddingAndThroughTheHookAreSeen) {
    auto& o = Object("Shape", {0, 0, 0});
    auto* box = o.AddComponent<BoxCollider>();
    box->size = Vec3(3.2f);
    auto reached = [](const Vec3& at) { return !Physics::OverlapSphere(at, 0.05f).empty(); };
    EXPECT_TRUE(reached({1.5f, 0, 0}));
    Steps(1);
    box->center = {0, 5, 0};
    box->ShapeSettingsChanged();
    EXPECT_TRUE(reached({0, 6.5f, 0}));
    EXPECT_FALSE(reached({1.5f, 0, 0}));
}

// The step alone (no query in between) must see moves made by code between steps.
TEST_F(Sync, TheStepSeesMovesMadeBetweenSteps) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    auto& holder = Object("Holder", {0, 0, 0});
    auto& visitor = rt().CreateObject("Visitor", &holder.GetTransform());
    visitor.GetTransform().SetLocalPosition({10, 0, 0});
    visitor.AddComponent<SphereCollider>();
    visitor.AddComponent<Rigidbody>()->isKinematic = true;
    Record(zone.Owner());
    Steps(2);
    EXPECT_EQ(events.size(), 0u);

    holder.GetTransform().SetPosition({-10, 0, 0});  // through the parent, onto the zone
    Steps(1);
    EXPECT_EQ(Only(events, "Zone:TriggerEnter"), (std::vector<std::string>{"Zone:TriggerEnter:Visitor"}));
    zone.GetTransform().SetPosition({0, 0, 10});  // the zone itself walks away
    Steps(1);
    EXPECT_EQ(Only(events, "Zone:TriggerExit"), (std::vector<std::string>{"Zone:TriggerExit:Visitor"}));
}

TEST_F(Sync, BodiesMeetStaticCollidersWhereCodeMovedThem) {
    auto& floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    auto& ball = Object("Ball", {20, 3, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    Steps(5);
    floor.GetTransform().SetPosition({20, -0.5f, 0});
    Steps(80);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(Sync, ABodyOutlivesItsOnlyColliderAndTakesANewOne) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& ball = Object("Ball", {0, 0.5f, 0});
    auto* rb = ball.AddComponent<Rigidbody>();
    auto* sphere = ball.AddComponent<SphereCollider>();
    Steps(1);
    rt().DestroyImmediate(sphere);
    Steps(5);
    EXPECT_LT(ball.GetTransform().Position().y, 0.45f);  // nothing left to hold it up
    ball.GetTransform().SetPosition({0, 3, 0});
    rb->SetVelocity(Vec3(0.f));
    ball.AddComponent<BoxCollider>();
    Steps(80);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

// A warning logged while syncing runs its handlers inside the sync; one that removes a collider still
// waiting in the queue must not leave the sync holding it.
TEST_F(Sync, AHandlerMayRemoveAQueuedColliderDuringTheSync) {
    auto& cart = Object("Cart", {0, 0, 0});
    auto& hull = rt().CreateObject("Hull", &cart.GetTransform());
    hull.AddComponent<MeshCollider>()->SetPrimitive(MeshPrimitive::Box);
    auto& other = Box("Other", {5, 0, 0});
    bool removed = false;
    Subscription onWarning = Log::OnMessage().Add([&](LogLevel, const std::string& text) {
        if (removed || text.find("under a rigid body") == std::string::npos) return;
        removed = true;
        rt().DestroyImmediate(&other);
    });
    cart.AddComponent<Rigidbody>()->isKinematic = true;  // queues the hull to join it
    other.GetTransform().SetPosition({6, 0, 0});         // queued after the hull
    EXPECT_TRUE(Physics::OverlapSphere({6, 0, 0}, 0.1f).empty());
    EXPECT_TRUE(removed);
}

TEST_F(Sync, ReparentingJoinsAndLeavesBodies) {
    auto& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    (void)floor;
    auto& cart = Object("Cart", {0, 5, 0});
    auto* rb = cart.AddComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    cart.AddComponent<SphereCollider>();
    auto& crate = Box("Crate", {3, 5, 0});
    Steps(1);
    crate.GetTransform().SetParent(&cart.GetTransform());
    Steps(1);
    EXPECT_EQ(crate.AttachedRigidbody(), rb);
    Steps(60);
    // It fell with the cart and rests on the floor beside it.
    EXPECT_NEAR(crate.GetTransform().Position().y, cart.GetTransform().Position().y, 0.02f);
    EXPECT_LT(crate.GetTransform().Position().y, 1.f);
    EXPECT_TRUE(FoundAt(crate.GetTransform().Position()));

    crate.GetTransform().SetParent(nullptr);
    crate.GetTransform().SetPosition({3, 5, 0});
    Steps(10);
    EXPECT_EQ(crate.AttachedRigidbody(), nullptr);
    EXPECT_NEAR(crate.GetTransform().Position().y, 5.f, 1e-4f);  // static again: it stays up
    EXPECT_TRUE(FoundAt({3, 5, 0}));
}

}  // namespace
}  // namespace physics_test
