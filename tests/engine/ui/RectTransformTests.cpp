// Rect transform geometry: anchors, pivots and sizes against the parent, the Transform kept in step, the
// canvas's scale factor and render modes, and screen conversions.
#include "UiFixture.h"

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"

namespace uitest {
namespace {

// Checks rectangle geometry in numbers that can be worked out by hand. The tests set anchors,
// pivot, size or scale on elements of a canvas and read back sizes, corners, local positions and
// screen rectangles, mostly without stepping a frame, so the getters must be current by
// themselves. They also go the other way, moving the Transform and reading the anchored position.
// The later tests cover canvases seen through a camera and a canvas placed in the world.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(UiTest, AnchorsPivotAndSizeGiveTheRectangleAndItsCorners) {
    Canvas& canvas = MakeCanvas("Canvas");
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec2 size;
        Vec2 bottomLeft;  // on screen
    };
    // The canvas covers the 1080 x 1920 screen.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {490, 935}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {10, 20}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {100, 50}, {970, 1850}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {1040, 1860}, {20, 30}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 100}, {1080, 100}, {0, 1815}},
    };
    for (auto& c : cases) {
        auto& o = rt().CreateObject("E", &canvas.GetTransform());
        auto* r = o.AddComponent<RectTransform>();
        r->SetAnchorMin(c.anchorMin);
        r->SetAnchorMax(c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchored);
        ExpectNear(r->Size(), c.size);
        auto corners = r->WorldCorners();
        ExpectNear(Vec2(corners[0]), c.bottomLeft);
        // Corner 0 is the bottom left and corner 2 the one diagonally opposite.
        ExpectNear(Vec2(corners[2]), c.bottomLeft + c.size);
        Rect screen = r->ScreenRect();
        ExpectNear(screen.Min(), c.bottomLeft);
        // An overlay canvas has no camera, hence nullptr. The centre must be inside and a point
        // one pixel beyond the corner outside.
        EXPECT_TRUE(r->ContainsScreenPoint(c.bottomLeft + c.size * 0.5f, nullptr));
        EXPECT_FALSE(r->ContainsScreenPoint(c.bottomLeft - Vec2(1, 1), nullptr));
    }
}

TEST_F(UiTest, ChildrenFollowTheirAnchorsAndTheTransformFollowsCode) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& panel = MakeElement("Panel", canvas, {0, 0}, {400, 200});
    auto& corner = MakeElement("Corner", panel, {-10, -10}, {20, 20});
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    // The offset is measured from the anchor, now the panel's top right corner at (200, 100),
    // which gives the local position (190, 90).
    corner.SetAnchoredPosition({-10, -10});
    EXPECT_EQ(Vec2(corner.GetTransform().LocalPosition()), Vec2(190, 90));

    // The parent grows: the child stays at its corner.
    panel.SetSizeDelta({600, 300});
    EXPECT_EQ(corner.AnchoredPosition(), Vec2(-10, -10));
    // The corner has moved to (300, 150), and the offset of -10 is unchanged.
    EXPECT_EQ(Vec2(corner.GetTransform().LocalPosition()), Vec2(290, 140));

    // Code moves the Transform: the anchored position follows.
    corner.GetTransform().SetPosition({540, 960, 0});
    EXPECT_EQ(corner.AnchoredPosition(), Vec2(-300, -150));
    corner.SetAnchoredPosition3D({1, 2, 3});
    EXPECT_EQ(corner.GetTransform().LocalPosition(), Vec3(301, 152, 3));
    EXPECT_EQ(corner.AnchoredPosition3D(), Vec3(1, 2, 3));

    // A copy starts where the original is.
    auto* copy = rt().Instantiate(corner.Owner(), &panel.GetTransform());
    EXPECT_EQ(copy->GetComponent<RectTransform>()->AnchoredPosition(), Vec2(1, 2));

    // Changes one axis and leaves the height at 20.
    corner.SetSizeWithCurrentAnchors(Axis::Horizontal, 50);
    EXPECT_EQ(corner.Size(), Vec2(50, 20));
}

TEST_F(UiTest, TheScaleFactorScalesTheCanvasAndAScalerDerivesIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.SetScaleFactor(2.f);
    auto& e = MakeElement("E", canvas, {100, 0}, {100, 100});
    // The canvas is measured in its own units: 1080 x 1920 pixels at a factor of 2.
    EXPECT_EQ(canvas.GetRectTransform().Size(), Vec2(540, 960));
    Rect r = e.ScreenRect();
    // The left edge is 50 units from the centre, or 100 pixels: 540 + 100 = 640. The bottom is 960
    // - 100 = 860.
    ExpectNear(r.Min(), {640, 860});
    ExpectNear(r.Size(), {200, 200});
    canvas.SetScaleFactor(0.f);  // refused
    EXPECT_EQ(canvas.ScaleFactor(), 2.f);

    auto* scaler = canvas.Owner().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    engine::Screen::SetSize(540, 960);
    // Both ratios are 0.5 here, 540 / 1080 and 960 / 1920. The scaler replaces the factor of 2 set
    // by hand.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    engine::Screen::SetSize(1080, 3840);
    // The width ratio is 1 and the height ratio 2, so this size tells the two apart.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.f);  // matches the width
    scaler->matchWidthOrHeight = 1.f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.f);
    scaler->matchWidthOrHeight = 0.5f;
    // Halfway is the geometric mean of 1 and 2, not their average of 1.5.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), std::sqrt(2.f));
    EXPECT_NEAR(canvas.GetRectTransform().Size().y, 3840 / std::sqrt(2.f), 1e-2f);
}

TEST_F(UiTest, CameraAndWorldCanvasesAreHitThroughTheirCamera) {
    auto& camObject = rt().CreateObject("Camera");
    camObject.SetTag("MainCamera");
    auto* cam = camObject.AddComponent<Camera>();

    Canvas& screenCanvas = MakeCanvas("Screen Canvas");
    screenCanvas.renderMode = RenderMode::ScreenSpaceCamera;
    screenCanvas.worldCamera = cam;
    screenCanvas.planeDistance = 10.f;
    auto& onScreen = MakeElement("OnScreen", screenCanvas, {200, 300}, {100, 100});
    // The camera canvas lines up with the screen as an overlay does.
    Rect r = onScreen.ScreenRect();
    // The centre is at 540 + 200 and 960 + 300. The tolerance is wider because the values pass
    // through the camera's projection.
    ExpectNear(r.Center(), {740, 1260}, 1e-2f);
    ExpectNear(r.Size(), {100, 100}, 1e-2f);
    Vec2 local;
    ASSERT_TRUE(onScreen.ScreenPointToLocalPoint({750, 1270}, cam, local));
    // The local point is measured from the element's pivot: (750, 1270) minus (740, 1260).
    ExpectNear(local, {10, 10}, 1e-2f);
    ExpectNear(RectTransform::WorldToScreenPoint(cam, onScreen.GetTransform().Position()), {740, 1260}, 1e-2f);

    Canvas& world = MakeCanvas("World Canvas");
    world.renderMode = RenderMode::WorldSpace;  // seen by the main camera
    auto& wr = world.GetRectTransform();
    // Sizes on this canvas are world units, so the canvas is 2 units wide and the button 1.
    wr.SetSizeDelta({2, 2});
    world.GetTransform().SetPosition({3, 0, 20});
    auto& button = MakeElement("WorldButton", world, {0, 0}, {1, 1});
    AddProbe(button);
    // Taken before the canvas moves behind the camera, so the last check asks about the same
    // screen point.
    Vec2 at(cam->WorldToScreenPoint({3, 0, 20}));
    Tap(at);
    EXPECT_EQ(events.front(), "WorldButton.Enter");
    EXPECT_NE(std::find(events.begin(), events.end(), "WorldButton.Click"), events.end());

    // Behind the camera nothing is hit.
    world.GetTransform().SetPosition({3, 0, -20});
    EXPECT_FALSE(button.ContainsScreenPoint(at, cam));
}

TEST_F(UiTest, AWorldCanvasStaysWhereItsTransformIs) {
    Scene& scene = rt().ActiveScene() ? *rt().ActiveScene() : rt().CreateScene("Test");
    // The object stays dormant while its position and render mode are set, so the canvas is
    // already a world canvas when it comes to life.
    auto& o = rt().CreateDormantObject("World Canvas", nullptr, scene);
    o.GetTransform().SetPosition({3, 1, 20});
    auto* canvas = o.AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    rt().BringToLife(o);
    auto& child = MakeElement("Child", *canvas, {0.5f, 0}, {1, 1});
    Frame();
    EXPECT_EQ(o.GetTransform().Position(), Vec3(3, 1, 20));
    // Without a parent there is nothing to offset from, so the anchored position equals the world
    // position.
    EXPECT_EQ(canvas->GetRectTransform().AnchoredPosition3D(), Vec3(3, 1, 20));
    EXPECT_EQ(child.GetTransform().Position(), Vec3(3.5f, 1, 20));
    canvas->GetRectTransform().SetAnchoredPosition({0, 0});
    // Only x and y are set through the 2D setter, so the depth of 20 remains.
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 0, 20));
}

}  // namespace
}  // namespace uitest
