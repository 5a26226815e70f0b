// The spawn motion: towards its target along the height curve, read from the curve's end.
#include <gtest/gtest.h>

#include "engine/testing/Matchers.h"
#include "engine/testing/Testing.h"
#include "src/game/Extras/SpawnAnimation.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Steps the motion by quarter seconds and compares exact positions. The time left runs down from
// animationTime, and its share sets both the distance still to go and the point where the height
// curve is read.
class SpawnAnimationTest : public engine::testing::RuntimeTest {
protected:
    SpawnAnimationTest() { rt().CreateScene("Main"); }
};

TEST_F(SpawnAnimationTest, TheSpawnMotionMovesToTheTargetWithTheCurvesHeight) {
    SceneObject& o = rt().CreateDormantObject("Coin", nullptr, *rt().ActiveScene());
    o.GetTransform().SetPosition(Vec3(0, 0, 0));
    auto* spawn = o.AddComponent<Quenlo::Tillbrook::Extras::SpawnAnimation>();
    spawn->weightCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
    spawn->animationTime = 1.f;
    rt().BringToLife(o);
    spawn->SetTarget(Vec3(10, 0, -10));
    rt().Step(0.25);
    EXPECT_THAT(o.GetTransform().Position(), Near3(Vec3(0, 2, 0), 1e-4f)) << "the curve read from its end";
    rt().StepSeconds(0.5, 0.25);
    // The third step places the coin with 0.5 s left: half way across, at height 1.
    EXPECT_THAT(o.GetTransform().Position(), Near3(Vec3(5, 1, -5), 1e-4f));
    rt().StepSeconds(1.0, 0.25);
    EXPECT_LE(spawn->actualTime, 0.f);
    // The fourth step places it with 0.25 s left; the time then runs out and later steps move
    // nothing.
    EXPECT_THAT(o.GetTransform().Position(), Near3(Vec3(7.5f, 0.5f, -7.5f), 1e-4f)) << "no final snap";
}

}  // namespace
