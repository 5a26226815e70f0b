// The UI as the window draws it and routes window input to it: a screen-space button clicked through an
// SDL mouse event, a world-space label over its object, masks, fills, group opacity, rich-text colour, and
// the canvas scaler following a resize.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/window/WindowFixture.h"

namespace windowtest {
namespace {

using namespace engine::ui;

// Builds small canvases in a running window, lets frames pass so that layout and drawing happen,
// then reads pixels back and compares them with the expected colours. The fixture's helpers create
// the canvas and its centred images, and a counting helper measures areas where the exact pixel is
// not known, such as text. Expected positions are worked out by hand from a 540 by 960 window
// whose origin is the bottom left, so its centre is (270, 480). A change to the scene becomes
// visible to the pixel checks only after another call to Frames.
class UiWindowTest : public WindowTest {
protected:
    // The mode is the only thing set here. Tests that draw through a camera, in world space or
    // screen-space camera mode, assign worldCamera themselves afterwards.
    Canvas& MakeCanvas(RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        auto& o = rt().CreateObject("Canvas");
        auto* c = o.AddComponent<Canvas>();
        c->renderMode = mode;
        return *c;
    }
    // An element centred on its parent, with an image of that colour.
    Image& MakeImage(const std::string& name, Component& parent, Vec2 position, Vec2 size, Color color) {
        // The object is created under the parent's transform, so the position below is an offset
        // from the parent's centre as long as the anchors stay at their defaults. An image may
        // itself be the parent, which is how the mask tests nest their children.
        auto& o = rt().CreateObject(name, &parent.GetTransform());
        auto* r = o.AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        auto* image = o.AddComponent<Image>();
        image->color = color;
        return *image;
    }
    // How many pixels of the rectangle (screen pixels) are near the colour.
    int CountNear(Rect r, Color c, float eps = 0.15f) {
        int n = 0;
        // Both ends are truncated to whole pixels and the upper one is left out, so a rectangle of
        // height 1 at a whole y reads exactly one row, and an empty one gives 0.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += Near(Pixel({x, y}), c, eps);
        return n;
    }
};

TEST_F(UiWindowTest, ScreenSpaceButtonDrawsInItsRectangleAndAnSdlClickReachesItsOnClick) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage("Buy", canvas, {0, 0}, {200, 100}, {0, 1, 0, 1});
    auto* button = image.Owner().AddComponent<Button>();
    button->targetGraphic.Reset(&image);
    int clicks = 0;
    Keep(button->onClick.AddListener([&] { ++clicks; }));
    Frames();
    // The 200 by 100 button is centred on (270, 480), so it covers x from 170 to 370 and y from
    // 430 to 530. The points below lie 2 pixels inside its corner, 10 above its top and 10 left of
    // its side.
    EXPECT_TRUE(Near(Pixel({270, 480}), {0, 1, 0, 1})) << Pixel({270, 480});
    EXPECT_TRUE(Near(Pixel({172, 432}), {0, 1, 0, 1})) << "inside the bottom-left corner";
    EXPECT_TRUE(Near(Pixel({270, 540}), {0, 0, 0, 1})) << "above the rectangle";
    EXPECT_TRUE(Near(Pixel({160, 480}), {0, 0, 0, 1})) << "left of the rectangle";

    Click({300, 500});
    EXPECT_EQ(clicks, 1);
    Click({270, 700});  // outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWindowTest, WorldSpaceLabelDrawsOverItsObject) {
    Camera& camera = MakeCamera({0, 0, 0, 1});
    MakeMesh("Stall", PrimitiveShape::Box, {0, 0, 6}, MakeMaterial({0.5f, 0.5f, 0.5f, 1}));
    // The label sits at the stall's centre, inside the box: only drawing over the scene shows it.
    Canvas& canvas = MakeCanvas(RenderMode::WorldSpace);
    canvas.worldCamera.Reset(&camera);
    canvas.GetTransform().SetPosition({0, 0, 6});
    // At this scale the 200 by 80 label measures 1 by 0.4 world units, small enough for the stall
    // to stay visible below it.
    canvas.GetTransform().SetLocalScale(Vec3(0.005f));
    ui::RequireRectTransform(canvas.Owner()).SetSizeDelta({200, 80});
    Image& back = MakeImage("Label", canvas, {0, 0}, {200, 80}, {1, 1, 0, 1});
    auto& textObject = rt().CreateObject("Text", &back.GetTransform());
    textObject.AddComponent<RectTransform>()->SetSizeDelta({200, 80});
    auto* text = textObject.AddComponent<Text>();
    text->text = "Apples";
    text->fontSize = 50;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {0, 0, 0, 1};
    Frames(3);  // a new font size joins the atlas at the next frame

    const Rect label = back.GetRectTransform().ScreenRect();
    const Vec2 stall(camera.WorldToScreenPoint({0, 0, 6}));
    EXPECT_TRUE(label.Contains(stall));
    EXPECT_GT(label.width, 20.f);
    // The stall is drawn around the label (lit by the ambient light only).
    const Color stallColor = Pixel({stall.x, label.y - 5});
    EXPECT_GT(stallColor.r, 0.1f) << stallColor;
    // The colour is compared with a grey made from its own red channel, so the check asks for a
    // neutral hue without depending on how bright the ambient light is.
    EXPECT_TRUE(Near(stallColor, {stallColor.r, stallColor.r, stallColor.r, 1}, 0.05f)) << stallColor;
    const int yellow = CountNear(label, {1, 1, 0, 1});
    const int ink = CountNear(label, {0, 0, 0, 1}, 0.2f);
    // Blends of yellow and black at the letters' edges have almost no blue, while the stall's grey
    // has as much blue as red. The narrow tolerance therefore keeps soft text edges from counting
    // as stall.
    const int covered = CountNear(label, stallColor, 0.05f);
    const int all = static_cast<int>(label.width) * static_cast<int>(label.height);
    // Text position and glyph shapes depend on the font, so the checks use shares of the area:
    // over half must be background, over a fiftieth ink, and less than a fiftieth stall.
    EXPECT_GT(yellow, all / 2) << "the label's background";
    EXPECT_GT(ink, all / 50) << "the label's text";
    EXPECT_LT(covered, all / 50) << "the stall shows through the label";
}

TEST_F(UiWindowTest, ResizeChangesTheScreenSizeAndTheScalersLayout) {
    Canvas& canvas = MakeCanvas();
    auto* scaler = canvas.Owner().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0;  // fit the width
    // A 100-unit square in the top-right corner.
    Image& corner = MakeImage("Corner", canvas, {-50, -50}, {100, 100}, {1, 0, 1, 1});
    // Moving both anchors to the parent's top-right corner makes the offset of (-50, -50) count
    // from there, so the square's outer edges touch the screen's edges.
    corner.GetRectTransform().SetAnchorMin({1, 1});
    corner.GetRectTransform().SetAnchorMax({1, 1});
    Frames();
    // The pixel positions and scale below hold only for this starting size, so the test stops here
    // if the window opened with another.
    ASSERT_EQ(Screen::Width(), 540);
    ASSERT_EQ(Screen::Height(), 960);
    // Fitting the width gives 540 / 1080 = 0.5. The square is then 50 pixels wide, from x 490 to
    // 540 and y 910 to 960, with its centre at (515, 935).
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    EXPECT_TRUE(Near(Pixel({515, 935}), {1, 0, 1, 1})) << Pixel({515, 935});

    window->SetSize(864, 600);
    // The new size may arrive some frames after the request, so frames are run until the screen
    // reports it. The limit of 200 rounds makes a resize that never comes fail the checks below
    // instead of hanging.
    for (int i = 0; i < 200 && Screen::Width() != 864; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    Frames();
    EXPECT_EQ(Screen::Width(), 864);
    EXPECT_EQ(Screen::Height(), 600);
    // Now 864 / 1080 = 0.8, and the height plays no part. The square grows to 80 pixels, from x
    // 784 to 864, so x = 855 is inside it and x = 775 is 9 pixels to its left.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.8f);
    const Rect r = corner.GetRectTransform().ScreenRect();
    EXPECT_NEAR(r.x + r.width, 864.f, 0.5f);
    EXPECT_NEAR(r.y + r.height, 600.f, 0.5f);
    EXPECT_NEAR(r.width, 80.f, 0.5f);
    EXPECT_TRUE(Near(Pixel({855, 590}), {1, 0, 1, 1})) << Pixel({855, 590});
    EXPECT_TRUE(Near(Pixel({775, 590}), {0, 0, 0, 1})) << "left of the scaled square";
}

TEST_F(UiWindowTest, MaskClipsThroughTheStencilAndAnInvertedMaskDrawsOutsideIt) {
    Canvas& canvas = MakeCanvas();
    Image& hole = MakeImage("Hole", canvas, {0, 0}, {100, 100}, {1, 1, 1, 1});
    // The mask's own white image is not shown, yet its shape still limits the children.
    hole.Owner().AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage("Inside", hole, {0, 0}, {300, 300}, {1, 0, 0, 1});
    Image& outside = MakeImage("Outside", hole, {0, 0}, {300, 300}, {0, 0, 1, 1});
    Material* inverted = rt().CreateAsset<Material>("Inverted");
    // The second child draws where the stencil does not match the mask. It comes after the red
    // child and covers the same area, so red at the centre also shows that blue was kept out of
    // the hole.
    inverted->SetInt("_StencilComp", static_cast<int>(StencilCompare::NotEqual));
    outside.material.Reset(inverted);
    // A sibling after the mask is not clipped by it.
    MakeImage("After", canvas, {0, -300}, {50, 50}, {0, 1, 0, 1});
    Frames();
    EXPECT_TRUE(Near(Pixel({270, 480}), {1, 0, 0, 1})) << "inside the mask: the masked child " << Pixel({270, 480});
    // The mask spans x from 220 to 320 and its children from 120 to 420. So 390 is outside the
    // mask but within the children, and 470 is past both.
    EXPECT_TRUE(Near(Pixel({270 + 120, 480}), {0, 0, 1, 1})) << "outside: the inverted child " << Pixel({390, 480});
    EXPECT_TRUE(Near(Pixel({270 + 200, 480}), {0, 0, 0, 1})) << "beyond both children";
    EXPECT_TRUE(Near(Pixel({270, 180}), {0, 1, 0, 1})) << Pixel({270, 180});
}

TEST_F(UiWindowTest, FillGroupOpacityClipRectangleAndRichTextColour) {
    Canvas& canvas = MakeCanvas();
    Image& bar = MakeImage("Bar", canvas, {0, 300}, {400, 40}, {1, 0, 0, 1});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    // The bar spans x from 70 to 470, so half of it ends at x = 270, between the two points read
    // below.
    bar.SetFillAmount(0.5f);
    // A quarter of a radial fill from the top, clockwise: the top-right quarter.
    Image& dial = MakeImage("Dial", canvas, {150, 0}, {100, 100}, {0, 1, 1, 1});
    dial.type = ImageType::Filled;
    dial.fillMethod = FillMethod::Radial360;
    dial.fillOrigin = 2;
    dial.SetFillAmount(0.25f);
    Image& faded = MakeImage("Faded", canvas, {0, 200}, {100, 40}, {1, 1, 1, 1});
    // White at half opacity over the black background should read as mid grey, about 0.5 in each
    // channel.
    faded.Owner().AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The clip image is fully transparent, so green inside it can come only from the child. It
    // spans y from 450 to 510 while the child reaches 580, which makes y = 530 a point that only
    // clipping leaves black.
    Image& clip = MakeImage("Clip", canvas, {-150, 0}, {60, 60}, {0, 0, 0, 0});
    clip.Owner().AddComponent<RectMask2D>();
    MakeImage("Clipped", clip, {0, 0}, {200, 200}, {0, 1, 0, 1});
    auto& textObject = rt().CreateObject("Price", &canvas.GetTransform());
    textObject.AddComponent<RectTransform>()->SetSizeDelta({400, 120});
    textObject.GetComponent<RectTransform>()->SetAnchoredPosition({100, -250});
    auto* text = textObject.AddComponent<Text>();
    auto* sheet = rt().CreateAsset<SpriteSheet>("Icons");
    auto* two = rt().CreateAsset<Sprite>("two");
    two->texture.Reset(MakeTwoColourTexture());
    // The entry's name is what the sprite tag in the text below refers to.
    sheet->sprites.push_back({"two", Ref<Sprite>(two)});
    text->spriteSheet.Reset(sheet);
    text->text = "<b><color=#FF0000>RED</color></b> <size=80>big</size> <sprite name=\"two\">";
    text->fontSize = 60;
    text->color = {1, 1, 1, 1};
    Frames(3);

    EXPECT_TRUE(Near(Pixel({120, 780}), {1, 0, 0, 1})) << "the filled left half";
    EXPECT_TRUE(Near(Pixel({420, 780}), {0, 0, 0, 1})) << "the unfilled right half";
    EXPECT_TRUE(Near(Pixel({270, 680}), {0.5f, 0.5f, 0.5f, 1}, 0.1f)) << Pixel({270, 680});
    EXPECT_TRUE(Near(Pixel({420 + 25, 480 + 25}), {0, 1, 1, 1})) << "the dial's top-right quarter";
    EXPECT_TRUE(Near(Pixel({420 - 25, 480 + 25}), {0, 0, 0, 1})) << "the dial's top-left quarter";
    EXPECT_TRUE(Near(Pixel({420 + 25, 480 - 25}), {0, 0, 0, 1})) << "the dial's bottom-right quarter";
    EXPECT_TRUE(Near(Pixel({120, 480}), {0, 1, 0, 1})) << "inside the clip rectangle";
    EXPECT_TRUE(Near(Pixel({120, 530}), {0, 0, 0, 1})) << "the child beyond its RectMask2D";
    const Rect price = textObject.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(CountNear(price, {1, 0, 0, 1}, 0.2f), 200) << "red letters";
    EXPECT_GT(CountNear(price, {1, 1, 1, 1}, 0.2f), 200) << "white letters";
    // Blue appears nowhere else in this text, so it shows that the inline sprite was drawn.
    EXPECT_GT(CountNear(price, {0, 0, 1, 1}, 0.2f), 200) << "the inline sprite's blue half";
}

TEST_F(UiWindowTest, CameraCanvasDrawsThroughItsCameraAndTextWrapsAtItsWidth) {
    Camera& camera = MakeCamera({0, 0, 0, 1});
    Canvas& canvas = MakeCanvas(RenderMode::ScreenSpaceCamera);
    canvas.worldCamera.Reset(&camera);
    canvas.planeDistance = 10.f;
    Image& image = MakeImage("Panel", canvas, {0, 0}, {200, 200}, {1, 0.5f, 0, 1});
    auto& textObject = rt().CreateObject("Words", &canvas.GetTransform());
    auto* rect = textObject.AddComponent<RectTransform>();
    rect->SetSizeDelta({160, 400});
    rect->SetAnchoredPosition({0, -300});
    auto* text = textObject.AddComponent<Text>();
    text->text = "apples pears plums grapes";
    text->fontSize = 40;
    Frames(3);
    // The 200-unit panel is expected to cover 200 pixels, y from 380 to 580, although it is drawn
    // through a camera 10 units away. That puts y = 600 just above it.
    EXPECT_TRUE(Near(Pixel({270, 480}), {1, 0.5f, 0, 1})) << Pixel({270, 480});
    EXPECT_TRUE(Near(Pixel({270, 600}), {0, 0, 0, 1})) << "beyond the 200-pixel panel";
    (void)image;

    // One word a line at this width: rows of ink with gaps between them, all inside the rectangle.
    const Rect r = rect->ScreenRect();
    int bands = 0;
    bool inInk = false;
    // Rows are read from the top down, and a band is counted only when ink follows a row without
    // any. Four words on four lines give 4, while two words sharing a line would give fewer.
    for (int y = static_cast<int>(r.y + r.height) - 1; y >= static_cast<int>(r.y); --y) {
        bool ink = CountNear({r.x, static_cast<float>(y), r.width, 1}, {1, 1, 1, 1}, 0.3f) > 0;
        if (ink && !inInk) ++bands;
        inInk = ink;
    }
    EXPECT_EQ(bands, 4);
    // This reads a strip 60 pixels wide, starting one pixel past the right edge, where a word that
    // failed to wrap would leave ink.
    EXPECT_EQ(CountNear({r.x + r.width + 1, r.y, 60, r.height}, {1, 1, 1, 1}, 0.3f), 0) << "nothing past the width";
}

}  // namespace
}  // namespace windowtest
