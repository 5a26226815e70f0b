// The collider helpers: tag-filtered contact events, the followed centre, bounds fitting, the layer query
// and the stuck-player timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/Testing.h"
#include "src/game/ColliderHelper.h"
#include "src/game/CollisionWithLayer.h"
#include "src/game/InsideColliderTrigger.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/QenColliderExtensions.h"

using engine::SceneObject;
using engine::Vec3;
using Quenlo::Tillbrook::ColliderHelper;
using Quenlo::Tillbrook::CollisionWithLayer;

namespace {

class ColliderTest : public engine::testing::RuntimeTest {
protected:
    // Objects are created in a scene, so one is made before any test body runs.
    ColliderTest() { rt().CreateScene("Main"); }

    SceneObject& Object(const std::string& name, Vec3 position, const std::string& tag = "Untagged", int layer = 0) {
        SceneObject& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.SetTag(tag);
        o.SetLayer(layer);
        return o;
    }
    template <class C>
    C& Shape(const std::string& name, Vec3 position, bool trigger, const std::string& tag = "Untagged", int layer = 0) {
        auto* c = Object(name, position, tag, layer).template AddComponent<C>();
        // Tests pass this flag each time because it decides which events a helper raises:
        // OnContact ones for triggers, OnCollider ones for solid contacts.
        c->SetTrigger(trigger);
        return *c;
    }
    void Steps(int n) { rt().StepFrames(n, 0.02); }
};

// Keeps a helper's events as text in the order they came, so a test can compare whole sequences as
// well as counts. The handlers capture this, so a Seen must not be copied or moved after Watch;
// they would go on writing to the old list.
struct Seen {
    std::vector<std::string> list;
    std::vector<engine::Subscription> subs;
    void Watch(ColliderHelper& h) {
        subs.push_back(
            h.OnContactEntered.Add([this](engine::Collider* c) { list.push_back("enter " + c->Owner().Name()); }));
        subs.push_back(
            h.OnContactStayed.Add([this](engine::Collider* c) { list.push_back("stay " + c->Owner().Name()); }));
        subs.push_back(
            h.OnContactExited.Add([this](engine::Collider* c) { list.push_back("exit " + c->Owner().Name()); }));
        subs.push_back(
            h.OnColliderEnter.Add([this](const engine::Collision& c) { list.push_back("hit " + c.Object()->Name()); }));
        subs.push_back(h.OnColliderExit.Add(
            [this](const engine::Collision& c) { list.push_back("unhit " + c.Object()->Name()); }));
    }
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        // rfind from position 0 can match only at the start, so this is a starts-with test: "hit
        // Crate" does not count "unhit Crate". The bool adds 1 for each match.
        for (auto& s : list) n += s.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(ColliderTest, ContactsAreForwardedOnlyForObjectsWhoseTagMatchesExactly) {
    auto& zone = Shape<engine::BoxCollider>("Zone", Vec3(0.f), true);
    zone.SetSize(Vec3(4.f));
    auto* helper = zone.Owner().AddComponent<ColliderHelper>();
    helper->onlyVsTag = "Player";
    Seen seen;
    seen.Watch(*helper);
    // All three spheres lie inside the 4 m zone and differ in their tags, so the filter alone
    // decides which are reported.
    Shape<engine::SphereCollider>("P", Vec3(0.f), false, "Player");
    Shape<engine::SphereCollider>("Untagged", Vec3(0.5f, 0, 0), false);
    Shape<engine::SphereCollider>("Lower", Vec3(-0.5f, 0, 0), false, "player");
    Steps(2);
    // The first step gives both the enter and a stay, the second step one more stay.
    EXPECT_EQ(seen.list, (std::vector<std::string>{"enter P", "stay P", "stay P"}));

    rt().FindObjectByName("P")->GetTransform().SetPosition(Vec3(10, 0, 0));
    Steps(1);
    EXPECT_EQ(seen.list.back(), "exit P");

    EXPECT_FALSE(helper->CheckTagInvalid("Player"));
    // The name reads in the negative: true means the tag is rejected. The comparison respects
    // case.
    EXPECT_TRUE(helper->CheckTagInvalid("player"));
    helper->onlyVsTag.clear();
    EXPECT_FALSE(helper->CheckTagInvalid("anything"));
    seen.list.clear();
    Steps(1);
    // P has left, so the two stays come from the objects the filter had held back. They are
    // reported in mid-contact, without a new enter.
    EXPECT_EQ(seen.Count("stay "), 2u) << "without a filter every contact is reported";
}

TEST_F(ColliderTest, SolidCollisionsAreForwardedWithTheirRecordAndFilteredByTheOtherObjectsTag) {
    auto& floor = Shape<engine::BoxCollider>("Floor", Vec3(0, -0.5f, 0), false);
    floor.SetSize(Vec3(10, 1, 10));
    auto* helper = floor.Owner().AddComponent<ColliderHelper>();
    helper->onlyVsTag = "Box";
    Seen seen;
    seen.Watch(*helper);
    // The floor's top is at y 0, where a unit box would rest at 0.5; at 0.49 it overlaps by 1 cm
    // and touches from the first step, with no need for gravity.
    auto& crate = Shape<engine::BoxCollider>("Crate", Vec3(0, 0.49f, 0), false, "Box");
    crate.Owner().AddComponent<engine::Rigidbody>()->useGravity = false;
    // Same height and set-up as the crate, so the missing event can come only from the tag.
    auto& other = Shape<engine::BoxCollider>("Other", Vec3(3, 0.49f, 0), false, "Untagged");
    other.Owner().AddComponent<engine::Rigidbody>()->useGravity = false;
    Steps(2);
    EXPECT_EQ(seen.Count("hit Crate"), 1u);
    EXPECT_EQ(seen.Count("hit Other"), 0u);
    // Destroying an object in contact counts as an exit, so a listener that pairs hits with exits
    // stays balanced.
    rt().Destroy(&crate.Owner());
    Steps(2);
    EXPECT_EQ(seen.Count("unhit Crate"), 1u);
}

TEST_F(ColliderTest, FollowingPutsTheCentreOnTheTargetInTheCollidersOwnSpace) {
    SceneObject& target = Object("Target", Vec3(4, 1, 0));
    auto& box = Shape<engine::BoxCollider>("Follower", Vec3(1, 0, 0), true);
    auto* helper = box.Owner().AddComponent<ColliderHelper>();
    helper->followThisObject.Reset(&target);
    helper->followOffset = Vec3(0, 1, 0);

    helper->Follow();
    // Target plus offset minus the follower's position: (4, 1, 0) + (0, 1, 0) - (1, 0, 0) = (3, 2,
    // 0).
    EXPECT_THAT(box.center, Near3(Vec3(3, 2, 0), 1e-5f)) << "unturned and unscaled: the plain world difference";

    // Turned and scaled, the collider still sits on the target.
    box.GetTransform().SetRotation(engine::QuatFromEuler(Vec3(0, 90, 0)));
    box.GetTransform().SetLocalScale(Vec3(2.f));
    // From here the helper follows by itself in each frame; the test no longer calls Follow for
    // this box.
    helper->doFollowInRuntime = true;
    target.GetTransform().SetPosition(Vec3(-2, 0, 5));
    rt().Step(0.02);
    // The world bounds are checked because the local centre is now turned and halved by the
    // transform. The target plus the offset is (-2, 1, 5).
    EXPECT_THAT(box.Bounds().center, Near3(Vec3(-2, 1, 5), 1e-4f));

    // A collider of another kind is left alone.
    auto* cc = Object("Walker", Vec3(0.f)).AddComponent<engine::CharacterController>();
    auto* ccHelper = cc->Owner().AddComponent<ColliderHelper>();
    ccHelper->followThisObject.Reset(&target);
    ccHelper->Follow();
    EXPECT_EQ(cc->center, Vec3(0.f));
}

TEST_F(ColliderTest, BoundsFittingSetsEachShapesSizeAndPlacesTheCentreOnTheBounds) {
    const std::vector<engine::Bounds> bounds{engine::Bounds(Vec3(1, 2, 3), Vec3(2, 4, 2)),
                                             engine::Bounds(Vec3(1, 2, 5), Vec3(2, 4, 2))};
    // Union: centre (1, 2, 4), size (2, 4, 4).
    auto& sphere = Shape<engine::SphereCollider>("S", Vec3(1, 0, 0), false);
    QenColliderExtensions::AutosizeColliderToBounds(sphere, {engine::Bounds(Vec3(1, 2, 3), Vec3(2, 4, 6))});
    // The radius is half the longest side, 6 / 2, so the sphere spans the bounds along each axis.
    EXPECT_FLOAT_EQ(sphere.radius, 3.f);
    // The centre is stored in local space: (1, 2, 3) minus the object's position (1, 0, 0).
    EXPECT_THAT(sphere.center, Near3(Vec3(0, 2, 3), 1e-5f));

    auto& capsule = Shape<engine::CapsuleCollider>("C", Vec3(0.f), false);
    QenColliderExtensions::AutosizeColliderToBounds(capsule, {engine::Bounds(Vec3(0.f), Vec3(2, 4, 6))});
    EXPECT_FLOAT_EQ(capsule.height, 4.f);
    // Height comes from the y size, 4, and radius from half the widest side, 6 / 2 = 3. The radius
    // is not cut down to half the height.
    EXPECT_FLOAT_EQ(capsule.radius, 3.f);
    auto* cc = Object("CC", Vec3(0.f)).AddComponent<engine::CharacterController>();
    QenColliderExtensions::AutosizeColliderToBounds(*cc, {engine::Bounds(Vec3(0.f), Vec3(2, 4, 6))});
    EXPECT_FLOAT_EQ(cc->height, 4.f);
    EXPECT_FLOAT_EQ(cc->radius, 3.f);

    auto& box = Shape<engine::BoxCollider>("B", Vec3(0.f), false);
    box.GetTransform().SetRotation(engine::QuatFromEuler(Vec3(0, 90, 0)));
    QenColliderExtensions::AutosizeColliderToBounds(box, bounds);
    // The size is taken from the union axis by axis, without regard to the turn. Only the centre
    // is converted into the box's own space, hence the check in world space below.
    EXPECT_THAT(box.size, Near3(Vec3(2, 4, 4), 1e-5f));
    EXPECT_THAT(box.Bounds().center, Near3(Vec3(1, 2, 4), 1e-4f)) << "the centre is where the bounds are";

    QenColliderExtensions::AutosizeColliderToBounds(box, {});
    EXPECT_THAT(box.size, Near3(Vec3(2, 4, 4), 1e-5f)) << "an empty list changes nothing";
}

TEST_F(ColliderTest, FittingToTheObjectsOwnCollidersLeavesALoneColliderAndCoversTheOthers) {
    auto& lone = Shape<engine::BoxCollider>("Lone", Vec3(0.f), false);
    lone.SetSize(Vec3(1, 2, 3));
    QenColliderExtensions::AutosizeColliderOnlyColliders(lone);
    // With no other collider on the object or below it there is nothing to fit to, so the box
    // keeps its size.
    EXPECT_EQ(lone.size, Vec3(1, 2, 3));

    SceneObject& child = rt().CreateObject("Part", &lone.GetTransform());
    child.GetTransform().SetLocalPosition(Vec3(0, 5, 0));
    child.AddComponent<engine::SphereCollider>()->SetRadius(1.f);
    QenColliderExtensions::AutosizeColliderOnlyColliders(lone);
    // The box's own bounds are left out, so it shrinks onto the child's sphere: radius 1 gives
    // size 2, centred at y 5.
    EXPECT_THAT(lone.size, Near3(Vec3(2.f), 1e-5f));
    EXPECT_THAT(lone.center, Near3(Vec3(0, 5, 0), 1e-5f));
    // The fit above has overwritten the box; it gets its first shape back, as the next call reads
    // it as input.
    lone.SetSize(Vec3(1, 2, 3));
    lone.SetCenter(Vec3(0.f));
    QenColliderExtensions::AutosizeCollider(lone);
    // In y the box spans -1 to 1 and the sphere 4 to 6, so the union is -1 to 6: size 7, centre
    // 2.5. In x the sphere is wider, 2 against 1; in z the box is, 3 against 2.
    EXPECT_THAT(lone.size, Near3(Vec3(2, 7, 3), 1e-5f)) << "its own bounds count too";
    EXPECT_THAT(lone.center, Near3(Vec3(0, 2.5f, 0), 1e-5f));
}

class LayerQuery : public ColliderTest {
protected:
    CollisionWithLayer& Query(Vec3 at) {
        auto* q = Object("Query", at).AddComponent<CollisionWithLayer>();
        q->boxSize = Vec3(2.f);
        reports = 0;
        Keep(q->OnLayerCollision.Add([this](engine::Collider*) { ++reports; }));
        // A frame of zero length lets the component start without a physics step, so a test can
        // still change its settings before the first query.
        rt().Step(0);  // queries start with the physics steps after the component's first frame
        return *q;
    }
    int reports = 0;
};

TEST_F(LayerQuery, OnceModeReportsOneColliderAndThenStopsForGood) {
    Shape<engine::SphereCollider>("A", Vec3(0.2f, 0, 0), true, "Untagged", 9);
    Shape<engine::SphereCollider>("B", Vec3(-0.2f, 0, 0), true, "Untagged", 9);
    Shape<engine::SphereCollider>("OtherLayer", Vec3(0.f), true, "Untagged", 3);
    auto& q = Query(Vec3(0.f));
    Steps(3);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(q.collided);
    // The hit list holds both colliders on layer 9 although one was reported: once mode limits the
    // reports, not the list.
    EXPECT_EQ(q.hitColliders.size(), 2u) << "the layer mask keeps layer 9 only";
    EXPECT_THAT(q.ColliderCenter(), Near3(Vec3(0.f), 1e-6f));
}

TEST_F(LayerQuery, WithoutOnceModeEveryMatchingColliderIsReportedEachStep) {
    Shape<engine::SphereCollider>("A", Vec3(0.2f, 0, 0), true, "Crate", 9);
    Shape<engine::SphereCollider>("B", Vec3(-0.2f, 0, 0), true, "Untagged", 9);
    auto& q = Query(Vec3(0.f));
    q.triggerOnce = false;
    q.collideAgainstTag = "  ";
    Steps(3);
    // Two colliders in each of three steps.
    EXPECT_EQ(reports, 6) << "a blank tag counts every collider";

    q.collideAgainstTag = "Crate";
    reports = 0;
    Steps(2);
    // A alone carries the tag: one report in each of two steps.
    EXPECT_EQ(reports, 2);
}

TEST_F(LayerQuery, ACountedColliderEndsAOnceQueryEvenWithoutAHandler) {
    // Built without the Query helper, so nothing listens to OnLayerCollision and collided has to
    // be set regardless.
    auto& q = *Object("Query", Vec3(0.f)).AddComponent<CollisionWithLayer>();
    q.colliderType = CollisionWithLayer::ColliderType::Sphere;
    q.offsetCollision = Vec3(5, 0, 0);
    Shape<engine::SphereCollider>("Far", Vec3(5.5f, 0, 0), true, "Untagged", 9);
    Steps(2);
    EXPECT_TRUE(q.collided);
    EXPECT_THAT(q.ColliderCenter(), Near3(Vec3(5, 0, 0), 1e-6f));
    rt().FindObjectByName("Query")->GetTransform().SetPosition(Vec3(20, 0, 0));
    Steps(1);
    // A further query would have moved the centre to 20 + 5 = 25.
    EXPECT_THAT(q.ColliderCenter(), Near3(Vec3(5, 0, 0), 1e-6f)) << "no further query";
}

TEST_F(ColliderTest, APlayerStandingInsideIsReportedEveryThreeSecondsAndLeavingRestartsTheCount) {
    auto& room = Shape<engine::BoxCollider>("Room", Vec3(0.f), true);
    room.SetSize(Vec3(4.f));
    auto* stuck = room.Owner().AddComponent<Quenlo::Tillbrook::InsideColliderTrigger>();
    std::vector<engine::Transform*> reported;
    Keep(stuck->OnPlayerGotStuck.Add([&](engine::Transform* t) { reported.push_back(t); }));

    // Stands in the room from the start, with neither the player's tag nor a PlayerManager; 5 s
    // are well past the 3 s limit.
    Shape<engine::SphereCollider>("Visitor", Vec3(0.5f, 0, 0), false);
    auto& body = Shape<engine::SphereCollider>("Player", Vec3(20, 0, 0), false, "Player");
    auto* player = body.Owner().AddComponent<Quenlo::Tillbrook::Player::PlayerManager>();

    rt().StepSeconds(5.0, 0.02);
    EXPECT_TRUE(reported.empty()) << "another object is no player";

    body.GetTransform().SetPosition(Vec3(0.f));
    rt().StepSeconds(2.9, 0.02);
    EXPECT_TRUE(reported.empty());
    rt().StepSeconds(0.2, 0.02);
    ASSERT_EQ(reported.size(), 1u);
    // The event hands over the transform of the player, not that of the room.
    EXPECT_EQ(reported[0], &player->GetTransform());
    rt().StepSeconds(3.0, 0.02);
    // 6.1 s inside in total: the count starts again after each report, so the second one comes
    // near 6 s.
    EXPECT_EQ(reported.size(), 2u);

    rt().StepSeconds(2.0, 0.02);
    body.GetTransform().SetPosition(Vec3(20, 0, 0));
    rt().StepSeconds(0.1, 0.02);
    // Leaving about 2.1 s into the third count clears the timer at once rather than pausing it.
    EXPECT_EQ(stuck->timerStuck, 0.f);
    body.GetTransform().SetPosition(Vec3(0.f));
    rt().StepSeconds(2.5, 0.02);
    // A count that had only been paused would stand at about 4.6 s and have reported by now.
    EXPECT_EQ(reported.size(), 2u) << "the count restarted on leaving";
    rt().StepSeconds(0.7, 0.02);
    // 2.5 + 0.7 = 3.2 s since coming back, just over the limit.
    EXPECT_EQ(reported.size(), 3u);
}

}  // namespace
