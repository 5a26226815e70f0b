// Debug shapes stay for their duration on the unscaled clock, then go.
#include "PhysicsFixture.h"

#include "engine/physics/DebugDraw.h"

namespace physics_test {
namespace {

class Drawing : public PhysicsTest {};

TEST_F(Drawing, ShapesExpireOnTheClock) {
    DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color{0, 1, 0, 1});
    DebugDraw::WireSphere({0, 0, 0}, 2.f, Color::White(), 1.f);
    DebugDraw::WireBox({0, 0, 0}, {1, 2, 3}, Color::Black(), 0.5f);
    ASSERT_EQ(DebugDraw::Shapes().size(), 3u);
    EXPECT_EQ(DebugDraw::Shapes()[0].kind, DebugShape::Kind::Line);
    EXPECT_EQ(DebugDraw::Shapes()[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(DebugDraw::Shapes()[2].to, Vec3(1, 2, 3));

    rt().Step(0.1);  // the zero-length line lived for one frame
    EXPECT_EQ(DebugDraw::Shapes().size(), 2u);
    Time::SetTimeScale(0.f);  // unscaled: pausing does not hold them
    rt().StepSeconds(0.5, 0.1);
    ASSERT_EQ(DebugDraw::Shapes().size(), 1u);
    EXPECT_EQ(DebugDraw::Shapes()[0].kind, DebugShape::Kind::WireSphere);
    rt().StepSeconds(0.5, 0.1);
    EXPECT_TRUE(DebugDraw::Shapes().empty());
}

}  // namespace
}  // namespace physics_test
