// Overlaps and casts: layer masks, triggers included and ignored, buffers, start-inside rules, bounds.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Names = std::vector<std::string>;

// Takes the lists whose elements point to colliders, such as overlap results or an array of raw
// pointers. A vector of RaycastHit picks the plain overload below, since a non-template wins over
// an equally good template.
template <class List>
Names NamesOf(const List& list) {
    Names out;
    for (auto* c : list) out.push_back(c->Owner().Name());
    return out;
}

Names NamesOf(const std::vector<RaycastHit>& hits) {
    Names out;
    for (auto& h : hits) out.push_back(h.collider->Owner().Name());
    return out;
}

// A row of three along x: a solid box on layer 0, a trigger sphere on layer 1, a solid box on layer 2.
class Queries : public PhysicsTest {
protected:
    // Along x the shapes span -0.5 to 0.5, 2.5 to 3.5 and 5.5 to 6.5. The distances expected in
    // the tests below are worked out from these faces, so moving or resizing a shape changes them.
    void SetUp() override {
        Box("Solid", {0, 0, 0});
        Sphere("Trigger", {3, 0, 0}, 0.5f, true, 1);
        Box("Far", {6, 0, 0}, Vec3(1.f), false, 2);
    }
};

struct OverlapCase {
    uint32_t mask;
    QueryTriggers triggers;
    // Matters just for UseGlobal. The first two rows set it against their explicit choice, to show
    // that Collide and Ignore override it.
    bool globalHitsTriggers;
    Names expected;
};

// A radius of 4 reaches the trigger's near side at 2.5 but not the far box at 5.5, which is why
// the last row gives "Solid" alone even though its mask includes layer 2.
TEST_F(Queries, OverlapSphereFollowsMaskAndTriggerChoice) {
    const OverlapCase cases[] = {
        {Physics::kAllLayers, QueryTriggers::Collide, false, {"Solid", "Trigger"}},
        {Physics::kAllLayers, QueryTriggers::Ignore, true, {"Solid"}},
        {Physics::kAllLayers, QueryTriggers::UseGlobal, true, {"Solid", "Trigger"}},
        {Physics::kAllLayers, QueryTriggers::UseGlobal, false, {"Solid"}},
        {1u << 1, QueryTriggers::Collide, true, {"Trigger"}},
        {1u << 1, QueryTriggers::Ignore, true, {}},
        {(1u << 0) | (1u << 2), QueryTriggers::Collide, true, {"Solid"}},
    };
    for (auto& c : cases) {
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 4.f, c.mask, c.triggers)), c.expected)
            << "mask " << c.mask << " triggers " << static_cast<int>(c.triggers);
    }
    Physics::SetQueriesHitTriggers(true);
    // The sphere's lowest point is at y = 0.4, just under the box's top at 0.5; the other two
    // shapes are out of reach.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({6, 3, 0}, 2.6f)), Names{"Far"});
}

TEST_F(Queries, BufferFormsStopAtTheBufferSize) {
    // These sit on layer 0 at y = 2, 3, 4 and 5. With "Solid" that makes five matches for mask 1u,
    // more than the small buffer holds and fewer than the large one.
    for (int i = 0; i < 4; ++i) Sphere("Extra" + std::to_string(i), {0, 2.f + i, 0}, 0.4f);
    std::array<Ref<Collider>, 3> small;
    // The filler is on layer 2, outside the mask, so the query cannot have written it itself.
    // Finding it in slot 5 afterwards proves that slots past the returned count are left alone.
    Ref<Collider> untouched = rt().FindObjectByName("Far")->GetComponent<Collider>();
    std::array<Ref<Collider>, 8> large;
    large.fill(untouched);
    // The return value is the number written, not the number of matches: five colliders qualify,
    // but three fit.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 2, 0}, 10.f, small, 1u), 3);
    // The order is not by distance: the query is centred on "Extra0", yet "Solid", which was
    // created earlier, comes first.
    EXPECT_EQ(NamesOf(std::array{small[0].Get(), small[1].Get(), small[2].Get()}),
              (Names{"Solid", "Extra0", "Extra1"}));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 2, 0}, 10.f, large, 1u), 5);
    EXPECT_EQ(large[5].Get(), untouched.Get());
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 2, 0}, Vec3(5.f), small, Quat(1, 0, 0, 0), 1u), 3);
}

TEST_F(Queries, OverlapBoxTurnsWithItsOrientation) {
    // A long thin box along x misses the solid box at (0, 0, 4); turned 90 degrees about y it reaches it.
    Box("Ahead", {0, 0, 4});
    // Half extents, so the box is 10 long and ends at x = 5, short of "Far" at 5.5. Turned, it
    // reaches z = 5 and passes the near face of "Ahead" at 3.5.
    Vec3 half(5.f, 0.2f, 0.2f);
    Names plain =
        NamesOf(Physics::OverlapBox({0, 0, 0}, half, Quat(1, 0, 0, 0), Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(plain, Names{"Solid"});
    Quat turned = QuatFromEuler({0, 90, 0});
    Names rotated = NamesOf(Physics::OverlapBox({0, 0, 0}, half, turned, Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(rotated, (Names{"Solid", "Ahead"}));
}

TEST_F(Queries, RaycastReportsTheNearestHit) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Solid");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

    // The direction has length 2, yet the distance comes back in world units: 7.5 from x = -5 to
    // the trigger's side at 2.5, not 3.75. Mask ~1u drops layer 0, so "Solid" does not block the
    // ray.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {2, 0, 0}, hit, 100.f, ~1u, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->Owner().Name(), "Trigger");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit, 100.f, ~1u, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Owner().Name(), "Far");

    // The face is 4.5 away, so a limit of 4.4 stops just short of it.
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 4.4f));
    // A zero direction gives no hit.
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {0, 0, 0}, hit));
    // A ray that starts inside a collider does not hit it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.f, Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Owner().Name(), "Far");
}

TEST_F(Queries, RaycastAllAndLinecast) {
    auto all = Physics::RaycastAll({-5, 0, 0}, {1, 0, 0}, 100.f, Physics::kAllLayers, QueryTriggers::Collide);
    // Hits come sorted from near to far, whatever their layer.
    EXPECT_EQ(NamesOf(all), (Names{"Solid", "Trigger", "Far"}));
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_EQ(NamesOf(Physics::RaycastAll({-5, 0, 0}, {1, 0, 0}, 100.f, Physics::kAllLayers, QueryTriggers::Ignore)),
              (Names{"Solid", "Far"}));

    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast({1, 0, 0}, {2.7f, 0, 0}, hit, Physics::kAllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->Owner().Name(), "Trigger");
    // The distance is a length from the start point, 2.5 - 1, not a fraction of the segment.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // Ends 0.1 before the trigger's side at 2.5. The next line runs through the ignored trigger
    // and ends at 5, before "Far" at 5.5.
    EXPECT_FALSE(Physics::Linecast({1, 0, 0}, {2.4f, 0, 0}, Physics::kAllLayers, QueryTriggers::Collide));
    EXPECT_FALSE(Physics::Linecast({1, 0, 0}, {5, 0, 0}, Physics::kAllLayers, QueryTriggers::Ignore));
}

TEST_F(Queries, SphereAndBoxCastsSkipWhatTheyStartInside) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({-5, 0, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Solid");
    // The distance is how far the centre travels until the surfaces touch: 4.5 to the face less
    // the radius of 0.5. The tolerance is wider than for rays.
    EXPECT_NEAR(hit.distance, 4.f, 2e-2f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-2f);
    ASSERT_TRUE(Physics::BoxCast({-5, 0, 0}, Vec3(0.5f), {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Solid");
    EXPECT_NEAR(hit.distance, 4.f, 2e-2f);
    // Started inside the solid box: the next thing along the way is hit instead.
    ASSERT_TRUE(
        Physics::SphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, hit, 100.f, Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Owner().Name(), "Far");
    // Going up from inside "Solid" there is nothing else to meet, so the box it starts in does not
    // count as a hit.
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, Vec3(0.25f), {0, 1, 0}, hit, Quat(1, 0, 0, 0), 10.f));
}

TEST_F(Queries, BoxCastAllReportsWhatItStartsInsideAtDistanceZero) {
    auto hits = Physics::BoxCastAll({0, 0, 0}, Vec3(0.25f), {1, 0, 0}, Quat(1, 0, 0, 0), 10.f, Physics::kAllLayers,
                                    QueryTriggers::Collide);
    ASSERT_EQ(NamesOf(hits), (Names{"Solid", "Trigger", "Far"}));
    // Unlike the single casts, this form keeps the collider it starts inside, with distance zero
    // and a normal pointing against the cast direction.
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_NEAR(hits[0].normal.x, -1.f, 1e-6f);
    // The near side at 2.5 less the cast box's half size of 0.25; likewise 5.5 - 0.25 for "Far"
    // below.
    EXPECT_NEAR(hits[1].distance, 2.25f, 2e-2f);
    EXPECT_NEAR(hits[2].distance, 5.25f, 2e-2f);
    hits = Physics::BoxCastAll({0, 0, 0}, Vec3(0.25f), {1, 0, 0}, Quat(1, 0, 0, 0), 10.f, Physics::kAllLayers,
                               QueryTriggers::Ignore);
    EXPECT_EQ(NamesOf(hits), (Names{"Solid", "Far"}));
    // "Far" would need 5.25 of travel and the limit is 1. "Solid" is overlapped at the start, but
    // the mask leaves it out.
    hits = Physics::BoxCastAll({0, 0, 0}, Vec3(0.25f), {1, 0, 0}, Quat(1, 0, 0, 0), 1.f, 1u << 2);
    EXPECT_TRUE(hits.empty());
}

TEST_F(Queries, CapsulesAndScaledShapes) {
    auto* capsule = Object("Capsule", {0, 0, 10}).AddComponent<CapsuleCollider>();
    capsule->SetDirection(CapsuleDirection::X);
    capsule->SetHeight(4.f);
    // A height of 4 along x puts the capsule's tips at x = -2 and 2, so a small sphere at 1.8
    // touches it.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({1.8f, 0, 10}, 0.1f)), Names{"Capsule"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.8f, 10}, 0.1f).empty());
    capsule->GetTransform().SetLocalScale({1, 2, 1});  // the radius grows with the larger cross scale
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0.8f, 10}, 0.1f)), Names{"Capsule"});
    // The unscaled radius of 0.5 doubles with the y scale of 2.
    EXPECT_NEAR(capsule->Bounds().extents.y, 1.f, 1e-3f);

    auto& solid = *rt().FindObjectByName("Solid")->GetComponent<BoxCollider>();
    solid.GetTransform().SetLocalScale({4, 1, 1});
    EXPECT_NEAR(solid.Bounds().extents.x, 2.f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{-5, 0, 0}, {1, 0, 0}}, hit));
    // Scaled by 4, the box has its near face at x = -2, so the ray from -5 travels 3.
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
}

TEST_F(Queries, QueriesSeeChangesMadeSinceTheLastStep) {
    auto& solid = *rt().FindObjectByName("Solid")->GetComponent<BoxCollider>();
    solid.GetTransform().SetPosition({0, 10, 0});
    // No step has run since the move, so the query itself has to pick up the new position.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 10, 0}, 0.1f)), Names{"Solid"});
    solid.SetSize(Vec3(4.f));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({1.9f, 10, 0}, 0.05f)), Names{"Solid"});
    // The centre is an offset from the object, so the box, now 4 wide, spans y = 13 to 17 and no
    // longer covers its own object's position.
    solid.SetCenter({0, 5, 0});
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 0.1f).empty());

    // Disabled or being destroyed: left out at once.
    auto& far = *rt().FindObjectByName("Far")->GetComponent<BoxCollider>();
    far.SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapSphere({6, 0, 0}, 0.1f).empty());
    far.SetEnabled(true);
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({6, 0, 0}, 0.1f)), Names{"Far"});
    rt().Destroy(&far.Owner());
    EXPECT_TRUE(Physics::OverlapSphere({6, 0, 0}, 0.1f).empty());
    // The ray covers x = 10 down to 5. It would have met "Far" at 6.5 and ends before the trigger
    // at 3.5, so a miss shows that the destroyed box is gone.
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, 5.f));
}

TEST_F(Queries, MeshCollidersAreHitFromTheirFrontFaces) {
    auto& floor = Object("Floor", {0, -3, 0});
    auto* mesh = floor.AddComponent<MeshCollider>();
    mesh->SetPrimitive(MeshPrimitive::Plane);
    mesh->SetPrimitiveSize({10, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), mesh);
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
    // From below, the ray crosses the plane at y = -3 within its length of 5, but meets the back
    // of the face and passes through.
    EXPECT_FALSE(Physics::Raycast({2, -5, 2}, {0, 1, 0}, 5.f));

    auto* custom = Object("Ramp", {0, 0, 20}).AddComponent<MeshCollider>();
    // The winding matters: the order 0, 2, 1 makes the triangle face up, towards the ray below.
    // With 0, 1, 2 it would face down, and the ray would meet its back.
    custom->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 2, 1});
    EXPECT_TRUE(Physics::Raycast({0, 1, 20}, {0, -1, 0}, 2.f));
    // Breaks two rules at once: four indices are not whole triangles, and indices 1 and 2 point
    // past the single vertex. Both errors are logged, and the earlier triangle can no longer be
    // hit.
    custom->SetMesh({{-1, 0, -1}}, {0, 1, 2, 0});
    EXPECT_FALSE(Physics::Raycast({0, 1, 20}, {0, -1, 0}, 2.f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a multiple of 3"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "point outside"));
}

TEST_F(Queries, BoundsAndClosestPoint) {
    auto& box = Box("Turned", {0, 20, 0}, {2, 2, 2});
    box.GetTransform().SetRotation(QuatFromEuler({0, 45, 0}));
    Bounds b = box.Bounds();
    EXPECT_NEAR(b.center.y, 20.f, 1e-4f);
    // The bounds stay aligned to the axes, so a half size of 1 turned by 45 degrees grows to cos
    // 45 + sin 45, about 1.414. The y extent does not change, as the turn is about y.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.f), 1e-3f);
    EXPECT_NEAR(b.extents.y, 1.f, 1e-3f);
    EXPECT_TRUE(b.Contains({1.3f, 20, 0}));
    b.Encapsulate(Vec3(0, 30, 0));
    EXPECT_NEAR(b.Max().y, 30.f, 1e-4f);

    auto& solid = *rt().FindObjectByName("Solid")->GetComponent<BoxCollider>();
    // The point is clamped to the box's face at x = 0.5 and keeps its y, which is within the box's
    // range.
    Vec3 p = solid.ClosestPoint({5, 0.2f, 0});
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, 0.2f, 1e-3f);
    // A point already inside comes back unchanged and is not pushed out to the surface.
    EXPECT_EQ(solid.ClosestPoint({0.1f, 0.1f, 0.1f}), Vec3(0.1f, 0.1f, 0.1f));
    auto& sphere = *rt().FindObjectByName("Trigger")->GetComponent<SphereCollider>();
    p = sphere.ClosestPoint({3, 5, 0});
    EXPECT_NEAR(p.y, 0.5f, 1e-3f);

    // A collider that is switched off still knows its shape.
    solid.SetEnabled(false);
    EXPECT_NEAR(solid.Bounds().extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(solid.ClosestPoint({5, 0, 0}).x, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
