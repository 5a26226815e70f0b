// Camera projection and conversions, the screen size, and the main camera.
#include <gtest/gtest.h>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// Checks how a Camera turns world points into screen and viewport points and back, and how the
// static camera and screen queries answer. Each test builds its cameras through the fixture, so
// they live in the test's own runtime, and then compares the results with values worked out by
// hand. The expected pixels depend on the current Screen size, so a test that needs another size
// sets it before it projects. Vectors are compared per component, because the projection maths
// rounds.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public engine::testing::RuntimeTest {
protected:
    // Each call makes a new object with one camera. The runtime holds both, so the reference is
    // good only until that object is destroyed.
    Camera& MakeCamera(const std::string& name = "Camera") {
        auto& o = rt().CreateObject(name);
        return *o.AddComponent<Camera>();
    }
};

// A size with a zero side is logged and dropped, and the last good size stays. Aspect is worked
// out from the present screen and the camera's rect.
TEST_F(CameraTest, ScreenDefaultsToPortraitAndRefusesEmptySizes) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    Screen::SetSize(0, 500);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Screen size 0x500 refused"));
    EXPECT_EQ(Screen::Width(), 1080);
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::Width(), 1920);
    Camera& cam = MakeCamera();
    EXPECT_NEAR(cam.Aspect(), 1920.f / 1080.f, 1e-5f);
    // The rect is a fraction of the screen given as x, y, width, height. Half of 1920 is 960
    // pixels wide at the full 1080 height.
    cam.rect = {0.f, 0.f, 0.5f, 1.f};
    EXPECT_NEAR(cam.Aspect(), 960.f / 1080.f, 1e-5f);
}

TEST_F(CameraTest, PerspectiveMapsTheViewEdgesToTheScreenEdges) {
    Camera& cam = MakeCamera();
    // An unrotated camera looks along +z, so from z = -10 the origin lies 10 units ahead.
    cam.GetTransform().SetPosition({0, 0, -10});
    // Straight ahead: the centre of the screen, at its depth.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
    // The top of a 60 degree view, 10 units away.
    const float top = 10.f * std::tan(glm::radians(30.f));
    // The view reaches 10 * tan(30 degrees), about 5.77 units, above the axis at this depth. That
    // edge maps to 1920 and not 0, so screen y grows upwards.
    ExpectNear(cam.WorldToScreenPoint({0, top, 0}), {540, 1920, 10});
    // The half width is the half height times the aspect, here 5.77 * 0.5625, about 3.25 units.
    ExpectNear(cam.WorldToViewportPoint({top * cam.Aspect(), 0, 0}), {1, 0.5f, 10});
    // Behind the camera the depth is negative.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}).z, 0.f);
}

TEST_F(CameraTest, OrthographicKeepsSizeWithDistance) {
    Camera& cam = MakeCamera();
    cam.orthographic = true;
    // The size is half the view height: a point 4 units up lands on the top edge, viewport y = 1,
    // at depth 3 and at depth 300 alike.
    cam.orthographicSize = 4.f;
    ExpectNear(cam.WorldToViewportPoint({0, 4, 3}), {0.5f, 1, 3});
    ExpectNear(cam.WorldToViewportPoint({0, 4, 300}), {0.5f, 1, 300});
}

// The cases below fill this struct by position, so the field order must match theirs.
struct RoundTripCase {
    bool orthographic;
    Vec3 cameraPosition;
    Vec3 cameraEuler;
    Rect viewport;
    Vec3 world;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenToWorld) {
    const auto& c = GetParam();
    // A landscape size that differs from the default. The partial viewport of two cases then
    // starts at pixel 320, 72 and measures 640 by 576.
    Screen::SetSize(1280, 720);
    Camera& cam = MakeCamera();
    cam.orthographic = c.orthographic;
    cam.rect = c.viewport;
    cam.GetTransform().SetPosition(c.cameraPosition);
    cam.GetTransform().SetEulerAngles(c.cameraEuler);

    Vec3 screen = cam.WorldToScreenPoint(c.world);
    // The z of a screen point is its depth along the view, which is what lets the way back find a
    // single world point.
    ExpectNear(cam.ScreenToWorldPoint(screen), c.world);
    Vec3 viewport = cam.WorldToViewportPoint(c.world);
    ExpectNear(cam.ViewportToWorldPoint(viewport), c.world);
    // Viewport values are around one where pixels run into the hundreds, so the tolerance is
    // tighter.
    ExpectNear(cam.ScreenToViewportPoint(screen), viewport, 1e-4f);

    // The ray through the screen point passes through the world point.
    Ray ray = cam.ScreenPointToRay(Vec2(screen));
    // The direction must have unit length, or the dot product below would not be a distance along
    // the ray.
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    Vec3 toPoint = c.world - ray.origin;
    float along = glm::dot(toPoint, ray.direction);
    // The point at that distance is the ray's nearest to the target, so it matches the target only
    // if the ray runs through it.
    ExpectNear(ray.GetPoint(along), c.world, 2e-3f);
}

// Three setups, each in both projections: unrotated at the origin, moved and tilted, and turned on
// three axes with a partial viewport.
INSTANTIATE_TEST_SUITE_P(
    BothProjections, CameraRoundTrip,
    ::testing::Values(RoundTripCase{false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {1, 2, 8}},
                      RoundTripCase{false, {3, 12, -7}, {50, 30, 0}, {0, 0, 1, 1}, {4, 1, 2}},
                      RoundTripCase{false, {0, 5, 0}, {20, 200, 10}, {0.25f, 0.1f, 0.5f, 0.8f}, {-2, 3, -9}},
                      RoundTripCase{true, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {1, 2, 8}},
                      RoundTripCase{true, {3, 12, -7}, {50, 30, 0}, {0, 0, 1, 1}, {4, 1, 2}},
                      RoundTripCase{true, {0, 5, 0}, {20, 200, 10}, {0.25f, 0.1f, 0.5f, 0.8f}, {-2, 3, -9}}));

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Made first but never tagged, so it must not be chosen.
    Camera& other = MakeCamera("Other");
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    first.Owner().SetTag("MainCamera");
    second.Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    rt().Destroy(&second.Owner());
    // The frame lets the destruction be carried out. Then Second is gone and First is still
    // disabled, so there is no main camera.
    rt().Step(1.0 / 60);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.Owner().SetActive(true);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
    // Other and First remain; the tag plays no part in this list.
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    (void)other;
}

TEST_F(CameraTest, DrawOrderIsByDepthThenEnableOrderAndCullingMaskPicksLayers) {
    Camera& world = MakeCamera("World");
    Camera& overlay = MakeCamera("Overlay");
    Camera& back = MakeCamera("Back");
    overlay.depth = 5.f;
    back.depth = -1.f;
    // Lowest depth first: -1, the default, then 5. The cameras were made in another order, so
    // creation order alone would fail here.
    EXPECT_EQ(Camera::CamerasInDrawOrder(), (std::vector<Camera*>{&back, &world, &overlay}));

    EXPECT_TRUE(world.SeesLayer(0) && world.SeesLayer(31));
    // Bit n of the mask stands for layer n, so 1 << 5 leaves layer 5 alone visible.
    overlay.cullingMask = 1 << 5;
    EXPECT_TRUE(overlay.SeesLayer(5));
    EXPECT_FALSE(overlay.SeesLayer(0));
    EXPECT_FALSE(overlay.SeesLayer(31));
    world.cullingMask = 0;
    EXPECT_FALSE(world.SeesLayer(5));
}

}  // namespace
