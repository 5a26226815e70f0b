// The game's own helpers: lookups, clamps and the random point that pass on to the utility ones, digit
// counts, frustum visibility, and the routines that wait, shrink objects away or rescale them.
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/QenBoundsExtensions.h"
#include "src/game/ExtensionMethods.h"
#include "tests/Quenlo.Utils/RoutineHost.h"

using engine::SceneObject;
using engine::Vec3;
namespace Ext = Quenlo::Tillbrook::ExtensionMethods;

namespace {

// Checks the plain helpers by direct calls with worked values, and the timed routines by running
// them on a host component while the clock is stepped by hand. Run wraps a routine so that the
// host's done flag tells when it has ended. Where a routine destroys the object its own host sits
// on, that flag can't be read afterwards, so a Ref to the object is watched instead.
class GameExtensionTest : public engine::testing::RuntimeTest {};

TEST_F(GameExtensionTest, Digits) {
    // A minus sign counts as one more digit: -1 gives 2 and -10 gives 3. The smallest int32,
    // -2147483648, has no positive counterpart in its type, yet must give 10 digits and the sign,
    // 11.
    const std::pair<int32_t, int> cases32[] = {
        {0, 1},   {9, 1},     {10, 2},          {-1, 2},
        {-10, 3}, {99999, 5}, {2147483647, 10}, {std::numeric_limits<int32_t>::min(), 11}};
    for (auto [n, d] : cases32) EXPECT_EQ(Ext::Digits(n), d) << n;
    // The values around -10^18 sit on a change of length: 19 digits and the sign make 20, while
    // one closer to zero has 18 digits and the sign, 19.
    const std::pair<int64_t, int> cases64[] = {{std::numeric_limits<int64_t>::min(), 20},
                                               {std::numeric_limits<int64_t>::max(), 19},
                                               {-1000000000000000000, 20},
                                               {-999999999999999999, 19},
                                               {10000000000, 11}};
    for (auto [n, d] : cases64) EXPECT_EQ(Ext::Digits(n), d) << n;
}

TEST_F(GameExtensionTest, ChildLookupReportsWhetherItFound) {
    class Marker : public engine::Behaviour {};
    SceneObject& root = rt().CreateObject("Root");
    SceneObject& child = rt().CreateObject("Child", &root.GetTransform());
    auto* marker = child.AddComponent<Marker>();
    Marker* out = nullptr;

    EXPECT_TRUE(Ext::TryGetComponentInChildren(root, out));
    EXPECT_EQ(out, marker);
    // An inactive child is not found, although it still carries the component.
    child.SetActive(false);
    EXPECT_FALSE(Ext::TryGetComponentInChildren(root, out));
}

TEST_F(GameExtensionTest, AxisClamps) {
    // Each pair is one axis' lowest and highest value: x -5 rises to 0, y 5 falls to 2, z 9 falls
    // to 3. The single-axis clamp below leaves x and z as they were.
    EXPECT_EQ(Ext::ClampEachAxis({-5, 5, 9}, {0, 1}, {0, 2}, {0, 3}), Vec3(0, 2, 3));
    EXPECT_EQ(Ext::ClampOnYAxis({-5, 5, 9}, 0, 1), Vec3(-5, 1, 9));
}

TEST_F(GameExtensionTest, RandomPointInBoundsDrawsAsTheUtilityOne) {
    const engine::Bounds box({10, 20, 30}, {2, 4, 6});
    engine::Random::Seed(9);
    const Vec3 p = Ext::RandomPointInBounds(box, false);
    // Seeding again with the same number restarts the sequence, so the points match only if both
    // functions use their random draws in the same way.
    engine::Random::Seed(9);
    EXPECT_EQ(p, QenBoundsExtensions::RandomPointInBounds(box, false));
}

TEST_F(GameExtensionTest, IsVisibleFromTestsTheRendererBoundsAgainstTheFrustum) {
    // A square screen makes the view reach as far across as up, so one figure serves both axes in
    // the cases below.
    engine::Screen::SetSize(1000, 1000);
    auto* camera = rt().CreateObject("Camera").AddComponent<engine::Camera>();  // at the origin, looking along +Z
    // The box reaches 1 to each side of its position, which decides the near misses. At x 6.5 and
    // depth 10 its far inner edge is at x 5.5 and depth 11, where the view reaches about 6.35, so
    // it shows; at x 7.5 that edge is at 6.5, just outside. Along the axis, a box at 1000 starts
    // at 999 and one at 1002 starts at 1001, with the far plane between them.
    auto* mesh = engine::Mesh::CreatePrimitive(engine::PrimitiveShape::Box, Vec3(2));
    auto place = [&](const char* name, Vec3 p) {
        SceneObject& o = rt().CreateObject(name);
        o.AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
        o.GetTransform().SetPosition(p);
        return o.AddComponent<engine::MeshRenderer>();
    };
    // Half the vertical field of view is 30 degrees: at depth 10 the view reaches about 5.77 up and across.
    const std::pair<Vec3, bool> cases[] = {
        {{0, 0, 10}, true},     {{0, 0, -10}, false}, {{0, 30, 10}, false},  {{6.5f, 0, 10}, true},
        {{7.5f, 0, 10}, false}, {{0, 0, 1000}, true}, {{0, 0, 1002}, false}, {{0, 0, 0}, true},
    };
    for (auto [p, visible] : cases)
        EXPECT_EQ(Ext::IsVisibleFrom(*place("Box", p), *camera), visible) << p.x << "," << p.y << "," << p.z;
}

// ---- timed routines ----

using GameRoutineTest = utilstest::RoutineHostTest;
using utilstest::Host;

TEST_F(GameRoutineTest, WaitForSecondsLite) {
    Host& zero = MakeHost();
    zero.StartRoutine(zero.Run(Ext::WaitForSecondsLite(nullptr, 0.f)));
    // A wait of 0 ends within StartRoutine, before any step.
    EXPECT_TRUE(zero.done);

    Host& frozen = MakeHost();
    frozen.StartRoutine(frozen.Run(Ext::WaitForSecondsLite(nullptr, 0.5f)));
    engine::Time::SetTimeScale(0);
    // The wait counts scaled time: 3 s of steps at scale 0 take nothing off its 0.5 s.
    rt().StepSeconds(3, 0.05);
    EXPECT_FALSE(frozen.done);
    engine::Time::SetTimeScale(1);
    rt().StepSeconds(0.6, 0.05);
    EXPECT_TRUE(frozen.done);
}

TEST_F(GameRoutineTest, ShrinkListApproachesAHundredthWithoutReachingIt) {
    Host& host = MakeHost();
    SceneObject& a = rt().CreateObject("a");
    SceneObject& b = rt().CreateObject("b");
    b.GetTransform().SetLocalScale(Vec3(3));
    std::vector<engine::Transform*> items{&a.GetTransform(), &b.GetTransform()};
    host.StartRoutine(host.Run(Ext::ShrinkList(items, 0.5f, 1.f)));

    rt().StepSeconds(0.45, 0.05);
    // 0.45 s is still inside the 0.5 s delay, so the scale is untouched.
    EXPECT_EQ(a.GetTransform().LocalScale(), Vec3(1));
    rt().StepSeconds(0.3, 0.05);
    const float shrinking = a.GetTransform().LocalScale().x;
    EXPECT_LT(shrinking, 1.f);
    rt().StepSeconds(1.5, 0.05);
    ASSERT_TRUE(host.done);
    // Both end in the same narrow band although b started three times as large, so the end size
    // doesn't depend on the starting one.
    for (SceneObject* o : {&a, &b}) {
        const float s = o->GetTransform().LocalScale().x;
        EXPECT_GT(s, 0.01f);
        EXPECT_LT(s, 0.05f);
    }
}

TEST_F(GameRoutineTest, ShrinkListSkipsItemsDestroyedMeanwhile) {
    Host& host = MakeHost();
    SceneObject& a = rt().CreateObject("a");
    SceneObject& gone = rt().CreateObject("gone");
    // The object to be destroyed comes first, so a routine that gave up on meeting it would leave
    // a at full size.
    std::vector<SceneObject*> items{&gone, &a};
    host.StartRoutine(host.Run(Ext::ShrinkList(items, 0.f, 0.5f)));
    rt().Destroy(&gone);
    rt().StepSeconds(1, 0.05);
    EXPECT_TRUE(host.done);
    EXPECT_LT(a.GetTransform().LocalScale().x, 0.1f);
}

TEST_F(GameRoutineTest, ShrinkAndDestroyWithNoShrinkTimeDestroysRightAfterTheDelay) {
    Host& host = MakeHost();
    SceneObject& box = rt().CreateObject("Box");
    // Serves only as a component on the box for the routine to act on. The routine itself runs on
    // another object's host, whose done flag outlives the box.
    auto* marker = box.AddComponent<Host>();
    engine::Ref<SceneObject> boxRef(&box);
    host.StartRoutine(host.Run(Ext::ShrinkAndDestroyMe(*marker, 0.5f, 0.f)));
    rt().StepSeconds(0.45, 0.05);
    ASSERT_TRUE(boxRef);
    EXPECT_EQ(box.GetTransform().LocalScale(), Vec3(1));
    // Now 0.6 s have passed, just over the delay; with no shrink time the box goes from full size
    // to destroyed.
    rt().StepSeconds(0.15, 0.05);
    EXPECT_FALSE(boxRef);
    EXPECT_TRUE(host.done);
}

TEST_F(GameRoutineTest, ShrinkChildrenThenDestroyShrinksTheChildrenNotTheParent) {
    SceneObject& pile = rt().CreateObject("Pile");
    SceneObject& coin = rt().CreateObject("Coin", &pile.GetTransform());
    SceneObject& grandchild = rt().CreateObject("Shine", &coin.GetTransform());
    Host& host = *pile.AddComponent<Host>();
    engine::Ref<SceneObject> pileRef(&pile);
    std::vector<Vec3> coinScales;
    // Started without Run, since the routine destroys the object that carries this host.
    host.StartRoutine(Ext::ShrinkChildrenThenDestroyMe(host, 0.f, 0.5f));
    for (int i = 0; i < 5; ++i) {
        rt().Step(0.05);
        coinScales.push_back(coin.GetTransform().LocalScale());
        EXPECT_EQ(pile.GetTransform().LocalScale(), Vec3(1));
        // Only direct children have their own scale changed; the grandchild looks smaller merely
        // because its parent shrinks.
        EXPECT_EQ(grandchild.GetTransform().LocalScale(), Vec3(1));
    }
    EXPECT_LT(coinScales.back().x, coinScales.front().x);
    rt().StepSeconds(1, 0.05);
    EXPECT_FALSE(pileRef);
}

TEST_F(GameRoutineTest, ShrinkRigidbodiesThenDestroyShrinksOnlyTheBodies) {
    SceneObject& crate = rt().CreateObject("Crate");
    SceneObject& body = rt().CreateObject("Body", &crate.GetTransform());
    body.AddComponent<engine::Rigidbody>()->useGravity = false;
    SceneObject& label = rt().CreateObject("Label", &crate.GetTransform());
    Host& host = *crate.AddComponent<Host>();
    engine::Ref<SceneObject> crateRef(&crate);
    host.StartRoutine(Ext::ShrinkRigidbodiesThenDestroyMe(host, 0.f, 0.5f));
    rt().StepSeconds(0.3, 0.05);
    EXPECT_LT(body.GetTransform().LocalScale().x, 1.f);
    // The label is a direct child too, but has no Rigidbody, so it keeps its scale until the crate
    // is destroyed.
    EXPECT_EQ(label.GetTransform().LocalScale(), Vec3(1));
    rt().StepSeconds(0.5, 0.05);
    EXPECT_FALSE(crateRef);
}

TEST_F(GameRoutineTest, LerpScaleMovesTowardsTheTarget) {
    Host& host = MakeHost();
    SceneObject& o = rt().CreateObject("Grow");
    auto* c = o.AddComponent<Host>();
    host.StartRoutine(host.Run(Ext::LerpScale(*c, Vec3(3), 0.5f)));
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1));  // the first pass uses a fraction of 0
    rt().StepSeconds(1, 0.05);
    EXPECT_TRUE(host.done);
    EXPECT_GT(o.GetTransform().LocalScale().x, 2.9f);
    // The routine ends close to the target without setting it exactly, so code that needs the
    // exact scale must set it afterwards.
    EXPECT_LT(o.GetTransform().LocalScale().x, 3.f);
}

}  // namespace
