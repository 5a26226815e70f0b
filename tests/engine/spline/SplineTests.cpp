// Splines (evaluation, length, nearest point) and followers (speed, position, wrap modes, end reports).
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// Fifty frames a second; followers move in steps of this size, which is why some positions below
// are compared loosely.
constexpr double kFrame = 0.02;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    // Each component is compared by itself, and a difference equal to the tolerance still passes.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
// Variadic because the preprocessor splits arguments at commas inside braces, so {5.f, 0.f, 0.f}
// would otherwise count as three.
#define EXPECT_VEC(...) EXPECT_TRUE(Near(__VA_ARGS__))

class SplineTest : public engine::testing::RuntimeTest {
protected:
    Spline* MakeSpline(std::vector<Vec3> points, bool closed = false) {
        auto* s = rt().CreateObject("Path").AddComponent<Spline>();
        // The tangents stay zero here; they matter only once autoTangents is switched off.
        for (auto& p : points) s->points.push_back({p, Vec3(0.f), Vec3(0.f)});
        s->closed = closed;
        return s;
    }
};

TEST_F(SplineTest, StraightSplineFollowsItsObjectsTransform) {
    Spline* s = MakeSpline({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    EXPECT_EQ(s->SegmentCount(), 1u);
    EXPECT_NEAR(s->Length(), 10.f, 1e-3f);
    EXPECT_VEC(s->EvaluatePosition(0.5f), {5.f, 0.f, 0.f});
    EXPECT_VEC(s->EvaluatePosition(0.25f), {2.5f, 0.f, 0.f}) << "two points make an evenly paced line";
    EXPECT_VEC(s->EvaluateTangent(0.3f), {1.f, 0.f, 0.f});
    EXPECT_VEC(s->EvaluatePosition(7.f), {10.f, 0.f, 0.f}) << "an open spline clamps";

    Transform& t = s->GetTransform();
    t.SetPosition({0.f, 2.f, 0.f});
    t.SetEulerAngles({0.f, -90.f, 0.f});
    t.SetLocalScale(Vec3(2.f));
    // The end point is scaled by 2 to x = 20, turned by -90 degrees about y onto +z, then raised
    // by 2.
    EXPECT_VEC(s->EvaluatePosition(1.f), {0.f, 2.f, 20.f});
    EXPECT_NEAR(s->Length(), 20.f, 1e-3f) << "the length follows the transform";
    EXPECT_VEC(s->ControlPointPosition(1), {0.f, 2.f, 20.f});
}

TEST_F(SplineTest, ControlPointsSitAtEvenSteps) {
    Spline* s = MakeSpline({{0.f, 0.f, 0.f}, {4.f, 0.f, 2.f}, {8.f, 0.f, -2.f}, {12.f, 0.f, 0.f}});
    EXPECT_EQ(s->SegmentCount(), 3u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_VEC(s->EvaluatePosition(static_cast<float>(i) / 3.f), s->ControlPointPosition(i));
    // The ends are 12 apart and the middle points lie off that straight line, so the curve has to
    // be longer.
    EXPECT_GT(s->Length(), 12.f);

    s->closed = true;
    EXPECT_EQ(s->SegmentCount(), 4u);
    // Closing adds a segment from the last point back to the first. With four segments each takes
    // a quarter, so 1.25 wraps to 0.25, which is point 1.
    EXPECT_VEC(s->EvaluatePosition(1.f), s->ControlPointPosition(0));
    EXPECT_VEC(s->EvaluatePosition(1.25f), s->ControlPointPosition(1)) << "a closed spline wraps";
}

TEST_F(SplineTest, ManualTangentsBendTheCurve) {
    Spline* s = MakeSpline({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    s->autoTangents = false;
    s->points[0].outTangent = {0.f, 4.f, 0.f};
    s->points[1].inTangent = {0.f, 4.f, 0.f};
    // The tangents act as offsets from each point to its cubic Bezier handle. At the middle each
    // handle weighs 3/8, so y is 3/8 * 4 + 3/8 * 4 = 3.
    EXPECT_VEC(s->EvaluatePosition(0.5f), {5.f, 3.f, 0.f});
}

TEST_F(SplineTest, DistancesAndTheNearestPointRoundTrip) {
    Spline* s = MakeSpline({{0.f, 0.f, 0.f}, {5.f, 0.f, 5.f}, {10.f, 0.f, 0.f}});
    float length = s->Length();
    for (float t : {0.f, 0.2f, 0.5f, 0.9f, 1.f}) EXPECT_NEAR(s->PositionAtDistance(s->DistanceAt(t)), t, 1e-3f);
    EXPECT_NEAR(s->DistanceAt(s->Travel(0.f, length / 2.f)), length / 2.f, 1e-3f);
    // The curve lies flat at y = 0, so lifting the query point straight up does not change which
    // point is nearest.
    EXPECT_NEAR(s->NearestPosition(s->EvaluatePosition(0.37f) + Vec3(0.f, 3.f, 0.f)), 0.37f, 1e-3f);

    Spline* line = MakeSpline({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    EXPECT_VEC(line->NearestPoint({3.f, 5.f, -1.f}), {3.f, 0.f, 0.f});
    // A point beyond the end of an open spline gives the end itself, not a place on the extended
    // line.
    EXPECT_VEC(line->NearestPoint({-4.f, 0.f, 0.f}), {0.f, 0.f, 0.f});
}

class FollowerTest : public SplineTest {
protected:
    // The path is 10 units long and the speed is 2 units a second, so one pass takes 5 seconds.
    // The handlers capture the fixture and are handed to Keep.
    FollowerTest() {
        path = MakeSpline({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
        auto& o = rt().CreateObject("Walker");
        follower = o.AddComponent<SplineFollower>();
        follower->spline = path;
        follower->speed = 2.f;
        Keep(follower->OnEndReached.Add([this] { ++ends; }));
        Keep(follower->OnBeginningReached.Add([this] { ++starts; }));
    }
    Vec3 Where() const { return follower->GetTransform().Position(); }
    // The runtime's objects own both components; these pointers are valid only while those objects
    // live.
    Spline* path;
    SplineFollower* follower;
    int ends = 0, starts = 0;
};

TEST_F(FollowerTest, MovesAtItsSpeedAndReportsTheEndOnce) {
    rt().StepSeconds(2.5, kFrame);
    EXPECT_NEAR(follower->Position(), 0.5f, 0.01f);
    EXPECT_VEC(Where(), {5.f, 0.f, 0.f}, 0.05f);
    EXPECT_VEC(follower->GetTransform().Forward(), {1.f, 0.f, 0.f});

    // After 6.5 seconds in all the follower would have gone 13 units. It stops at 10 and does not
    // report the end again while it waits there.
    rt().StepSeconds(4.0, kFrame);
    EXPECT_FLOAT_EQ(follower->Position(), 1.f);
    EXPECT_TRUE(follower->IsAtEnd());
    EXPECT_VEC(Where(), {10.f, 0.f, 0.f});
    EXPECT_EQ(ends, 1);

    follower->speed = -5.f;
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FALSE(follower->IsAtEnd()) << "moving back leaves the end";
    EXPECT_VEC(follower->GetTransform().Forward(), {-1.f, 0.f, 0.f}) << "faces the way it goes";
}

TEST_F(FollowerTest, KeepsAnEvenPaceAlongACurve) {
    // The two spans differ in length, so equal steps in position are not equal distances. The
    // check therefore converts the position to a distance first.
    path->points = {{{0.f, 0.f, 0.f}, {}, {}}, {{3.f, 0.f, 8.f}, {}, {}}, {{10.f, 0.f, 0.f}, {}, {}}};
    float length = path->Length();
    follower->speed = length / 4.f;
    rt().StepSeconds(1.0, kFrame);
    EXPECT_NEAR(path->DistanceAt(follower->Position()), length / 4.f, 0.02f);
}

TEST_F(FollowerTest, LoopsAndPingPongsReportEveryTurn) {
    follower->wrapMode = SplineWrapMode::Loop;
    rt().StepSeconds(11.0, kFrame);
    // 22 units are two full laps of 10 and 2 more, which leaves the follower at 0.2.
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(follower->Position(), 0.2f, 0.01f);

    ends = 0;
    follower->wrapMode = SplineWrapMode::PingPong;
    // The loop left it at 0.2, so it is put back to the start to make the distances below exact.
    follower->SetPosition(0.f);
    rt().StepSeconds(6.0, kFrame);  // 12 units: out to the end and 2 back
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(follower->Direction(), -1);
    EXPECT_NEAR(follower->Position(), 0.8f, 0.01f);
    // Ten more units: 8 back to the beginning, where it turns, and 2 out again.
    rt().StepSeconds(5.0, kFrame);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(follower->Direction(), 1);
}

TEST_F(FollowerTest, StandsStillAtTimeScaleZeroAndWithoutASpline) {
    follower->SetPosition(0.3f);
    // SetPosition moves the object at once, with no frame stepped in between.
    EXPECT_VEC(Where(), {3.f, 0.f, 0.f});
    Time::SetTimeScale(0.f);
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FLOAT_EQ(follower->Position(), 0.3f);
    Time::SetTimeScale(1.f);
    // This destroys the object and its spline, so path must not be used from here on.
    rt().DestroyImmediate(&path->Owner());
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FLOAT_EQ(follower->Position(), 0.3f) << "a destroyed spline counts as none";
}

TEST_F(FollowerTest, StartsAtItsAuthoredPosition) {
    // A dormant object has not started yet, so the fields set below are in place when it comes to
    // life and startPosition is read.
    auto& o = rt().CreateDormantObject("Box", nullptr, *rt().ActiveScene());
    auto* f = o.AddComponent<SplineFollower>();
    f->spline = path;
    f->startPosition = 0.75f;
    // With no speed, the position after one frame can come only from startPosition: 0.75 of 10
    // units is 7.5.
    f->speed = 0.f;
    rt().BringToLife(o);
    rt().Step(kFrame);
    EXPECT_FLOAT_EQ(f->Position(), 0.75f);
    EXPECT_VEC(o.GetTransform().Position(), {7.5f, 0.f, 0.f});
}

}  // namespace

namespace {

TEST(SplineTypes, RegisteredUnderPlainNames) {
    const TypeInfo* spline = TypeRegistry::Find("Spline");
    const TypeInfo* follower = TypeRegistry::Find("SplineFollower");
    // These are assertions because both pointers are dereferenced below.
    ASSERT_NE(spline, nullptr);
    ASSERT_NE(follower, nullptr);
    EXPECT_NE(spline->FindField("points"), nullptr);
    EXPECT_NE(follower->FindField("wrapMode"), nullptr);
}

}  // namespace
