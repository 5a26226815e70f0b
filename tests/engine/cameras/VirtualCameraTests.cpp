// The live virtual camera (priority, ties, enabling), blends (styles, curves, the unscaled clock), targets,
// damping and target groups.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/TargetGroup.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// Steps a runtime frame by frame and checks which virtual camera the brain makes live and what
// pose it gives the real camera. A test changes priorities, targets or enabled states first and
// then steps, since the brain's choice and the camera's pose are read after a frame. The frame
// that notices a switch shows the blend at weight 0, so a blend of one second needs eleven frames
// of 0.1 s: one to start and ten to run. Cut blends are used where a test wants the exact pose
// after a single frame.
constexpr double kFrame = 0.1;

// Gives each test a tagged main camera with a brain on the same object, and a record of the
// brain's switches.
class VirtualCameraTest : public engine::testing::RuntimeTest {
protected:
    VirtualCameraTest() {
        auto& o = rt().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        camera = o.AddComponent<Camera>();
        brain = o.AddComponent<CameraBrain>();
        // The callback writes into this fixture, so the subscription must not outlive it. Either
        // camera can be null, recorded as "-", as with the outgoing one on the first activation.
        Keep(brain->OnCameraActivated.Add([this](VirtualCamera* in, VirtualCamera* out) {
            changes.push_back({in ? in->Owner().Name() : "-", out ? out->Owner().Name() : "-"});
        }));
    }

    // The position is set before the component is added. Cameras made later count as enabled
    // later, which decides ties in priority.
    VirtualCamera& MakeVcam(const std::string& name, int priority, Vec3 position, bool enabled = true) {
        auto& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto* v = o.AddComponent<VirtualCamera>();
        v->priority = priority;
        v->SetEnabled(enabled);
        return *v;
    }
    Vec3 CameraPosition() const { return camera->GetTransform().Position(); }
    // Reads authored fields into a component, as content does; any problem fails the test.
    static void Author(Object& target, const Json& fields) {
        // No object can be found by id here, so this helper suits plain values and not references.
        // A read error becomes a test failure that names the JSON position.
        struct Context : ReadContext {
            Object* FindById(std::string_view) override { return nullptr; }
            void Error(std::string_view reason) override { ADD_FAILURE() << Pointer() << ": " << reason; }
        } ctx;
        const TypeInfo* type = TypeRegistry::Of(target);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_NE(type, nullptr);
        for (auto& [name, value] : fields.items()) {
            const FieldInfo* field = type->FindField(name);
            ASSERT_NE(field, nullptr) << name;
            // Only the named fields are read, so a second call keeps what an earlier one set.
            field->Read(&target, value, ctx);
        }
    }

    Camera* camera;
    CameraBrain* brain;
    // Pairs of incoming and outgoing camera names, in the order the switches happened.
    std::vector<std::pair<std::string, std::string>> changes;
};

TEST_F(VirtualCameraTest, HighestPriorityIsLiveAndTiesGoToTheMostRecentlyEnabled) {
    brain->defaultBlend.style = BlendStyle::Cut;
    auto& low = MakeVcam("Low", 5, {1, 0, 0});
    auto& high = MakeVcam("High", 20, {2, 0, 0});
    rt().Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
    EXPECT_TRUE(high.IsLive());
    EXPECT_FALSE(low.IsLive());
    EXPECT_EQ(CameraPosition(), Vec3(2, 0, 0));

    // An equal priority enabled later takes over; re-enabling the older one takes it back.
    auto& twin = MakeVcam("Twin", 20, {3, 0, 0});
    rt().Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &twin);
    // Both calls fall between two frames, yet the camera still counts as newly enabled and wins
    // the tie at priority 20.
    high.SetEnabled(false);
    high.SetEnabled(true);
    rt().Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);

    // Disabling (or deactivating) the live ones falls back down the priorities.
    high.Owner().SetActive(false);
    twin.SetEnabled(false);
    rt().Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
    EXPECT_EQ(CameraPosition(), Vec3(1, 0, 0));

    // One entry for each switch. Twin was disabled in the same frame as High, so the last switch
    // goes straight from High to Low.
    std::vector<std::pair<std::string, std::string>> expected{
        {"High", "-"}, {"Twin", "High"}, {"High", "Twin"}, {"Low", "High"}};
    EXPECT_EQ(changes, expected);
}

TEST_F(VirtualCameraTest, ChangingTheLiveCameraBlendsOverTheBlendTime) {
    // Linear over one second, so each 0.1 s frame moves the weight by 0.1.
    brain->defaultBlend = {BlendStyle::Linear, 1.f};
    auto& a = MakeVcam("A", 10, {0, 0, 0});
    rt().Step(kFrame);
    // The first live camera is cut to.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vec3(0, 0, 0));

    auto& b = MakeVcam("B", 10, {10, 0, 0});
    b.fieldOfView = 40.f;
    rt().Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_TRUE(brain->IsBlending());
    // The switch is noticed in this frame and the blend starts at weight 0, so the camera has not
    // moved yet.
    EXPECT_NEAR(CameraPosition().x, 0.f, 1e-4f);
    // Half a second in, the weight is 0.5: x is halfway from 0 to 10, and the field of view
    // halfway from its default 60 to 40.
    rt().StepFrames(5, kFrame);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 5.f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 50.f, 1e-3f);
    // Nine tenths of the way; the next frame is the one that ends the blend.
    rt().StepFrames(4, kFrame);
    EXPECT_TRUE(brain->IsBlending());
    rt().Step(kFrame);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 40.f, 1e-4f);
    (void)a;
}

TEST_F(VirtualCameraTest, EaseInOutStartsAndEndsSlowly) {
    brain->defaultBlend = {BlendStyle::EaseInOut, 1.f};
    MakeVcam("A", 10, {0, 0, 0});
    rt().Step(kFrame);
    MakeVcam("B", 11, {10, 0, 0});
    rt().StepFrames(2, kFrame);
    // Two frames give 0.1 s of blending. A linear blend would be at x = 1 here.
    EXPECT_NEAR(CameraPosition().x, 10.f * SmoothStep01(0.1f), 1e-3f);
    // Four more frames bring the blend to 0.5 s, where the eased curve meets the linear one.
    rt().StepFrames(4, kFrame);
    EXPECT_NEAR(CameraPosition().x, 5.f, 1e-3f);
}

TEST_F(VirtualCameraTest, PairOverridesAndCutsReplaceTheDefaultBlend) {
    brain->defaultBlend = {BlendStyle::Linear, 2.f};
    brain->customBlends.push_back({"A", "B", {BlendStyle::Cut, 0.f}});
    // This entry does not name B, yet it applies to the switch from B to C below.
    brain->customBlends.push_back({"", "C", {BlendStyle::Linear, 0.5f}});
    auto& a = MakeVcam("A", 10, {0, 0, 0});
    rt().Step(kFrame);
    auto& b = MakeVcam("B", 11, {10, 0, 0});
    rt().Step(kFrame);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vec3(10, 0, 0));

    MakeVcam("C", 12, {20, 0, 0});
    rt().Step(kFrame);
    EXPECT_TRUE(brain->IsBlending());
    // The override's 0.5 s is over after these five frames. The default of 2 s would still be
    // running.
    rt().StepFrames(5, kFrame);
    EXPECT_FALSE(brain->IsBlending());
    // The outgoing camera comes first. No entry covers B to A, so the default applies; A to B
    // would give the cut.
    EXPECT_EQ(brain->BlendFor(&b, &a).time, 2.f);
}

TEST_F(VirtualCameraTest, ASwitchDuringABlendStartsFromWhereTheCameraIs) {
    brain->defaultBlend = {BlendStyle::Linear, 1.f};
    MakeVcam("A", 10, {0, 0, 0});
    rt().Step(kFrame);
    auto& b = MakeVcam("B", 11, {10, 0, 0});
    rt().StepFrames(6, kFrame);  // halfway: x = 5
    b.SetEnabled(false);         // back to A, from x = 5
    // The new blend starts at weight 0 from the pose the camera had reached, so there is no jump
    // to B or A.
    rt().Step(kFrame);
    EXPECT_NEAR(CameraPosition().x, 5.f, 1e-3f);
    rt().StepFrames(5, kFrame);
    // The way back takes a full second of its own: after 0.5 s the camera is halfway from 5 to 0.
    EXPECT_NEAR(CameraPosition().x, 2.5f, 1e-3f);
}

TEST_F(VirtualCameraTest, ADestroyedLiveCameraLeavesThePoseAndTheNextOneTakesOver) {
    brain->defaultBlend = {BlendStyle::Linear, 1.f};
    auto& a = MakeVcam("A", 10, {0, 0, 0});
    rt().Step(kFrame);
    auto& b = MakeVcam("B", 11, {10, 0, 0});
    rt().StepFrames(3, kFrame);
    rt().Destroy(&a.Owner());  // the blend's source goes away
    rt().StepFrames(2, kFrame);
    // 0.4 s into the blend. Losing the source must neither end it nor stop it.
    EXPECT_TRUE(brain->IsBlending());
    rt().Destroy(&b.Owner());
    rt().Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    // With no virtual camera left, the brain must leave the camera alone, so the pose may not
    // change over the next frame.
    Vec3 kept = CameraPosition();
    rt().Step(kFrame);
    EXPECT_EQ(CameraPosition(), kept);
    MakeVcam("C", 1, {-4, 0, 0});
    // One frame more than a full blend needs, so the exact position holds whether C is cut or
    // blended to. Its priority of 1 is enough, as it has no rival.
    rt().StepFrames(12, kFrame);
    EXPECT_EQ(CameraPosition(), Vec3(-4, 0, 0));
}

TEST_F(VirtualCameraTest, FollowAndLookAtWithOffsets) {
    brain->defaultBlend.style = BlendStyle::Cut;
    auto& player = rt().CreateObject("Player");
    player.GetTransform().SetPosition({5, 0, 5});
    auto& v = MakeVcam("Follow", 10, {0, 0, 0});
    v.SetFollow(&player.GetTransform());
    v.SetLookAt(&player.GetTransform());
    v.followOffset = {0, 10, -10};
    v.lookAtOffset = {0, 1, 0};
    rt().Step(kFrame);
    // Target plus offset: 5 + 0, 0 + 10 and 5 - 10.
    EXPECT_EQ(CameraPosition(), Vec3(5, 10, -5));
    // The aim is the target plus lookAtOffset, (5, 1, 5). Seen from (5, 10, -5) that is (0, -9,
    // 10).
    Vec3 expected = glm::normalize(Vec3(0, -9, 10));
    Vec3 forward = camera->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(forward, expected), 1.f, 1e-5f);

    player.GetTransform().SetPosition({0, 0, 0});
    rt().Step(kFrame);
    EXPECT_EQ(CameraPosition(), Vec3(0, 10, -10));

    // A destroyed target stops the following; the camera stays where it was.
    rt().Destroy(&player);
    rt().StepFrames(2, kFrame);
    // The target reads as null once destroyed, so the virtual camera holds no stale pointer.
    EXPECT_EQ(v.Follow(), nullptr);
    EXPECT_EQ(CameraPosition(), Vec3(0, 10, -10));
}

TEST_F(VirtualCameraTest, TargetGroupsAreFollowedAtTheirCentreAndFramed) {
    brain->defaultBlend.style = BlendStyle::Cut;
    auto& groupObject = rt().CreateObject("Group");
    auto* group = groupObject.AddComponent<TargetGroup>();
    auto& m1 = rt().CreateObject("M1");
    auto& m2 = rt().CreateObject("M2");
    m1.GetTransform().SetPosition({-1, 0, 0});
    m2.GetTransform().SetPosition({3, 0, 0});
    group->AddMember(m1.GetTransform(), 1.f, 0.f);
    group->AddMember(m2.GetTransform(), 1.f, 0.f);
    // Equal weights put the centre midway between x = -1 and x = 3. Both members have radius 0, so
    // the group's radius is the distance of 2 to either one.
    EXPECT_EQ(group->Center(), Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(group->Radius(), 2.f);

    auto& v = MakeVcam("Group Camera", 10, {0, 0, 0});
    v.followOffset = {0, 0, -1};
    // The radius should fill half of the half-height of the view. While framing is on, the offset
    // gives the direction and the framing gives the distance.
    v.groupFramingSize = 0.5f;
    v.SetFollow(&groupObject.GetTransform());
    v.SetLookAt(&groupObject.GetTransform());
    rt().Step(kFrame);
    // Backed off until the radius fills half the view height.
    const float distance = 2.f / (0.5f * std::tan(glm::radians(30.f)));
    // 2 / (0.5 * tan(30 degrees)) is about 6.93 units back along -z.
    EXPECT_NEAR(CameraPosition().z, -distance, 1e-3f);
    EXPECT_NEAR(CameraPosition().x, 1.f, 1e-4f);
    // Framing moves this perspective camera back and leaves the orthographic size as it was.
    EXPECT_NEAR(camera->orthographicSize, 5.f, 1e-4f);

    // Emptied, it stands at its own position and the plain offset applies.
    group->Clear();
    group->AddMember(m2.GetTransform(), 1.f, 0.f);
    // Removing the last member empties the group just as Clear does. The framing size is still set
    // but no longer has an effect.
    group->RemoveMember(m2.GetTransform());
    EXPECT_TRUE(group->IsEmpty());
    groupObject.GetTransform().SetPosition({7, 0, 0});
    rt().Step(kFrame);
    EXPECT_EQ(CameraPosition(), Vec3(7, 0, -1));

    // Members that are destroyed drop out.
    group->AddMember(m1.GetTransform(), 1.f, 0.5f);
    group->AddMember(m2.GetTransform(), 3.f, 0.f);
    // Weighted by 1 and 3: (-1 * 1 + 3 * 3) / 4 = 2. The centre is up to date without a step.
    EXPECT_EQ(group->Center(), Vec3(2, 0, 0));
    rt().Destroy(&m2);
    rt().Step(kFrame);
    EXPECT_EQ(group->Center(), Vec3(-1, 0, 0));
    // One member is left, so the group's radius is that member's own.
    EXPECT_FLOAT_EQ(group->Radius(), 0.5f);
}

TEST_F(VirtualCameraTest, ACustomCurveShapesTheBlend) {
    // Both tangents equal the slope between the keys, 1 over 0.5 s, which makes this part of the
    // curve a straight line.
    Author(*brain, Json::parse(R"({"defaultBlend": {"style": "Custom", "time": 1,
        "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 0.5, "value": 1, "inTangent": 2}]}}})"));
    ASSERT_EQ(brain->defaultBlend.style, BlendStyle::Custom);
    MakeVcam("A", 10, {0, 0, 0});
    rt().Step(kFrame);
    MakeVcam("B", 11, {10, 0, 0});
    rt().StepFrames(3, kFrame);  // 0.2 s in: the curve is linear at 2 per second
    // The curve gives 0.2 * 2 = 0.4 of the way from 0 to 10.
    EXPECT_NEAR(CameraPosition().x, 4.f, 1e-3f);
    // Now 0.6 s in, beyond the last key at 0.5 s but short of the blend's one second.
    rt().StepFrames(4, kFrame);  // past the curve's last key it holds 1, though the blend runs on
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.f, 1e-3f);
    rt().StepFrames(4, kFrame);
    EXPECT_FALSE(brain->IsBlending());

    // A custom blend without keys blends linearly rather than holding the old pose.
    EXPECT_FLOAT_EQ((CameraBlend{BlendStyle::Custom, 1.f, {}}).Weight(0.25f), 0.25f);
}

TEST_F(VirtualCameraTest, AtTimeScaleZeroABlendFinishesOnlyOnTheUnscaledClock) {
    Author(*brain, Json::parse(R"({"defaultBlend": {"style": "Linear", "time": 1}})"));
    MakeVcam("A", 10, {0, 0, 0});
    rt().Step(kFrame);
    Time::SetTimeScale(0.f);  // an ad pauses the game
    auto& b = MakeVcam("B", 11, {10, 0, 0});
    // On the scaled clock the blend stands still.
    rt().StepFrames(20, kFrame);
    // Twenty frames would be two seconds on a running clock, twice the blend's length.
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 0.f, 1e-4f);

    // A brain on the unscaled clock finishes one set up while paused.
    Author(*brain, Json::parse(R"({"ignoreTimeScale": true})"));
    // Dropping B for one frame and bringing it back makes the brain start a new blend, now on the
    // unscaled clock. The camera is still at x = 0, so that blend covers the full way to 10.
    b.SetEnabled(false);
    rt().Step(kFrame);
    b.SetEnabled(true);
    rt().StepFrames(6, kFrame);
    EXPECT_NEAR(CameraPosition().x, 5.f, 1e-3f);
    rt().StepFrames(5, kFrame);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_NEAR(CameraPosition().x, 10.f, 1e-4f);
    // The scale is set through a static call and not on this fixture, so put it back to normal.
    Time::SetTimeScale(1.f);
}

TEST_F(VirtualCameraTest, ADampedFollowConvergesAtTheSameRateAtAnyFrameRate) {
    brain->defaultBlend.style = BlendStyle::Cut;
    auto& player = rt().CreateObject("Player");
    player.GetTransform().SetPosition({5, 0, 0});
    // Far from its aim, so a first pose that was damped from here would fail the check below.
    auto& v = MakeVcam("Follow", 10, {-50, 0, 0});
    Author(v, Json::parse(R"({"followDamping": 0.5, "followOffset": [0, 0, -10]})"));
    v.SetFollow(&player.GetTransform());
    // The first pose after enabling is taken at once.
    rt().Step(kFrame);
    EXPECT_EQ(CameraPosition(), Vec3(5, 0, -10));

    // The gap shrinks by e every 0.5 s, without overshooting, with big or small frames alike.
    const std::pair<int, double> rates[] = {{10, 0.1}, {40, 0.025}};
    float x = 5.f;
    for (auto [frames, dt] : rates) {
        SCOPED_TRACE(dt);
        // Move the player 10 units on from a settled camera, so both rounds start with the same
        // gap.
        x += 10.f;
        player.GetTransform().SetPosition({x, 0, 0});
        float previousGap = 10.f;
        for (int i = 0; i < frames; ++i) {
            rt().Step(dt);
            const float gap = x - CameraPosition().x;
            EXPECT_LT(gap, previousGap);
            EXPECT_GT(gap, 0.f);
            previousGap = gap;
        }
        // After two damping times the gap is 10 / e^2, about 1.35.
        EXPECT_NEAR(x - CameraPosition().x, 10.f * std::exp(-2.f), 1e-3f);
        // And it converges on its aim.
        rt().StepFrames(100, kFrame);
        EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(x, 0, -10)), 0.f, 1e-4f);
    }

    // Re-enabled, it starts at its aim again.
    v.SetEnabled(false);
    // Moved while the camera is disabled. Enabling must drop the old damped pose, or the camera
    // would glide over from x = 25.
    player.GetTransform().SetPosition({-20, 0, 0});
    v.SetEnabled(true);
    rt().Step(kFrame);
    EXPECT_EQ(CameraPosition(), Vec3(-20, 0, -10));
}

TEST_F(VirtualCameraTest, ADampedLookAtTurnsTowardsItsTarget) {
    brain->defaultBlend.style = BlendStyle::Cut;
    auto& target = rt().CreateObject("Target");
    target.GetTransform().SetPosition({0, 0, 10});
    auto& v = MakeVcam("Look", 10, {0, 0, 0});
    // Only the turning is damped. No follow target is set, so the camera stays at the origin.
    v.lookAtDamping = 0.25f;
    v.SetLookAt(&target.GetTransform());
    rt().Step(kFrame);
    EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(), Vec3(0, 0, 1)), 1.f, 1e-5f);

    target.GetTransform().SetPosition({10, 0, 0});  // a quarter turn to the right
    // Measures against +x, the target's direction from the origin. The clamp keeps a dot product
    // that rounds just past 1 from making acos return NaN.
    auto angleToTarget = [&] {
        return glm::degrees(
            std::acos(std::clamp(glm::dot(camera->GetTransform().Forward(), Vec3(1, 0, 0)), -1.f, 1.f)));
    };
    rt().Step(kFrame);
    const float first = angleToTarget();
    // One frame must turn the camera part of the way: neither still at 90 degrees nor already
    // there.
    EXPECT_GT(first, 1.f);
    EXPECT_LT(first, 90.f);
    rt().StepFrames(5, kFrame);
    EXPECT_LT(angleToTarget(), first);
    // Three more seconds are twelve damping times, enough to close the gap to within the
    // tolerance.
    rt().StepFrames(30, kFrame);
    EXPECT_NEAR(angleToTarget(), 0.f, 0.1f);
}

}  // namespace
