// The scene as the window draws it: meshes through the live camera, its clear, its culling mask,
// instancing, and transparent materials back to front.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"
#include "tests/engine/window/WindowFixture.h"

namespace windowtest {
namespace {

TEST_F(WindowTest, RedCubeReadsRedAtItsCentreAndTheClearColourAtACorner) {
    Camera& camera = MakeCamera({0, 0, 1, 1});
    auto& sun = rt().CreateObject("Sun");
    auto* light = sun.AddComponent<Light>();
    light->type = LightType::Directional;  // shines along +z, onto the cube's face
    SceneObject& cube = MakeMesh("Cube", PrimitiveShape::Box, {0, 0, 5}, MakeMaterial({1, 0, 0, 1}));
    Frames();
    const Vec2 centre(camera.WorldToScreenPoint({0, 0, 5}));
    const Color c = Pixel(centre);
    EXPECT_GT(c.r, 0.6f) << c;
    EXPECT_LT(c.g, 0.15f) << c;
    EXPECT_LT(c.b, 0.15f) << c;
    EXPECT_TRUE(Near(Pixel({2, 2}), {0, 0, 1, 1})) << Pixel({2, 2});
    EXPECT_TRUE(Near(Pixel({537, 957}), {0, 0, 1, 1})) << Pixel({537, 957});

    // The camera leaves out the layers its culling mask does not name.
    cube.SetLayer(3);
    camera.cullingMask = ~(1 << 3);
    Frames();
    EXPECT_TRUE(Near(Pixel(centre), {0, 0, 1, 1})) << Pixel(centre);
}

TEST_F(WindowTest, PointAndSpotLightsLightOnlyWhatTheyReach) {
    Camera& camera = MakeCamera({0, 0, 0, 1});
    RenderRegistry::Of(rt()).ambientColor = Color::Black();  // only the two lights show
    SceneObject& wall = MakeMesh("Wall", PrimitiveShape::Box, {0, 0, 5}, MakeMaterial({1, 1, 1, 1}));
    wall.GetTransform().SetLocalScale({8, 8, 0.1f});
    auto& lamp = rt().CreateObject("Lamp");
    lamp.GetTransform().SetPosition({-1.5f, 0, 4.f});
    auto* point = lamp.AddComponent<Light>();
    point->type = LightType::Point;
    point->range = 2.f;
    auto& spotObject = rt().CreateObject("Spot");
    spotObject.GetTransform().SetPosition({1.5f, 0, 2.f});  // looks along +z, onto the wall
    auto* spot = spotObject.AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->range = 6.f;
    spot->spotAngle = 20.f;
    spot->color = {1, 0, 0, 1};
    Frames();
    auto at = [&](Vec3 p) { return Pixel(Vec2(camera.WorldToScreenPoint(p))); };
    EXPECT_GT(at({-1.5f, 0, 4.95f}).g, 0.15f) << at({-1.5f, 0, 4.95f});        // under the lamp
    EXPECT_LT(at({-1.5f, 2.5f, 4.95f}).g, 0.05f) << at({-1.5f, 2.5f, 4.95f});  // out of its range
    EXPECT_GT(at({1.5f, 0, 4.95f}).r, 0.15f) << at({1.5f, 0, 4.95f});          // inside the cone, in its colour
    EXPECT_LT(at({1.5f, 0, 4.95f}).g, 0.05f) << at({1.5f, 0, 4.95f});
    EXPECT_LT(at({1.5f, 1.5f, 4.95f}).r, 0.05f) << at({1.5f, 1.5f, 4.95f});  // in range, outside the cone

    // A light switched off leaves its spot dark.
    point->SetEnabled(false);
    Frames();
    EXPECT_LT(at({-1.5f, 0, 4.95f}).g, 0.05f) << at({-1.5f, 0, 4.95f});
}

// The picture fills the whole drawable in full screen, entered with F11's call or at opening, also where no
// window manager grants the request (the virtual display of the tests), and the window size comes back after.
TEST_F(WindowTest, FullScreenDrawsTheCameraOverTheWholeDisplayAndLeavingItRestoresTheWindow) {
    MakeCamera({0, 0, 1, 1});
    auto& sun = rt().CreateObject("Sun");
    sun.AddComponent<Light>()->type = LightType::Directional;
    MakeMesh("Cube", PrimitiveShape::Box, {0, 0, 5}, MakeMaterial({1, 0, 0, 1}));
    Frames();
    const int windowedW = window->PixelWidth(), windowedH = window->PixelHeight();
    auto expectFilled = [this](const char* how) {
        SCOPED_TRACE(how);
        const int w = window->PixelWidth(), h = window->PixelHeight();
        EXPECT_EQ(Screen::Width(), w);
        EXPECT_EQ(Screen::Height(), h);
        for (Vec2 corner : {Vec2(2, 2), Vec2(w - 3, 2), Vec2(2, h - 3), Vec2(w - 3, h - 3)})
            EXPECT_TRUE(Near(Pixel(corner), {0, 0, 1, 1})) << corner.x << "," << corner.y << ": " << Pixel(corner);
        const Color centre = Pixel({w / 2.f, h / 2.f});
        EXPECT_GT(centre.r, 0.6f) << "the cube in the middle of the picture: " << centre;
    };

    window->SetFullscreen(true);
    for (int i = 0; i < 100 && Screen::Width() == windowedW; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    Frames();
    ASSERT_TRUE(window->IsFullscreen());
    ASSERT_NE(Screen::Width(), windowedW) << "the virtual display is larger than the window";
    expectFilled("full screen by the call");

    window->SetFullscreen(false);
    for (int i = 0; i < 100 && Screen::Width() != windowedW; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    Frames();
    EXPECT_EQ(window->PixelWidth(), windowedW);
    EXPECT_EQ(window->PixelHeight(), windowedH);
    expectFilled("windowed again");

    window.reset();
    WindowOptions fullscreen;
    fullscreen.fullscreen = true;
    std::string why;
    window = Window::Open(rt(), fullscreen, why);
    // As at the fixture's opening: a loaded virtual display may refuse a new client for a moment.
    for (int tries = 0; !window && tries < 20; ++tries) {
        SDL_Delay(100);
        window = Window::Open(rt(), fullscreen, why);
    }
    ASSERT_NE(window, nullptr) << why;
    window->SetCaptureFrames(true);
    Frames(4);
    ASSERT_TRUE(window->IsFullscreen());
    expectFilled("opened in full screen");
}

TEST_F(WindowTest, TheCameraFollowsItsTransformEachFrame) {
    Camera& camera = MakeCamera({0, 0, 0, 1});
    MakeMesh("Cube", PrimitiveShape::Box, {0, 0, 5}, MakeMaterial({0, 1, 0, 1}));
    Frames();
    EXPECT_GT(Pixel({270, 480}).g, 0.2f);
    camera.GetTransform().SetPosition({20, 0, 0});  // the cube is out of view now
    Frames();
    EXPECT_TRUE(Near(Pixel({270, 480}), {0, 0, 0, 1})) << Pixel({270, 480});
}

TEST_F(WindowTest, SameMeshAndMaterialDrawInOneInstancedCall) {
    MakeCamera();
    Material* shared = MakeMaterial({0.8f, 0.8f, 0.2f, 1});
    Mesh* mesh = Mesh::CreatePrimitive(PrimitiveShape::Box, Vec3(0.3f));
    for (int i = 0; i < 40; ++i) {
        auto& o = rt().CreateObject("Crate");
        o.GetTransform().SetPosition({static_cast<float>(i % 8) - 3.5f, static_cast<float>(i / 8) - 2.f, 12});
        o.AddComponent<MeshFilter>()->sharedMesh.Reset(mesh);
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    }
    Frames();
    EXPECT_EQ(window->Stats().sceneDrawCalls, 1);
    EXPECT_EQ(window->Stats().instances, 40);

    // A second material splits them in two draws.
    rt().FindObjectByName("Crate")->GetComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial({1, 1, 1, 1}));
    Frames();
    EXPECT_EQ(window->Stats().sceneDrawCalls, 2);
}

TEST_F(WindowTest, TransparentMaterialsDrawBackToFront) {
    MakeCamera({0, 0, 0, 1});
    // Made nearest first, so only sorting puts the far one underneath.
    MakeMesh("Near", PrimitiveShape::Quad, {0, 0, 4}, MakeMaterial({0, 1, 0, 0.5f}, 3000));
    MakeMesh("Far", PrimitiveShape::Quad, {0, 0, 6}, MakeMaterial({1, 0, 0, 0.5f}, 3000));
    Frames();
    const Color c = Pixel({270, 480});
    EXPECT_GT(c.g, c.r + 0.1f) << c;  // green over red
    EXPECT_GT(c.r, 0.1f) << c;        // with the red showing through
}

TEST_F(WindowTest, AGlowDrawsItsTintUnlitAndNothingWhileTheTintIsTransparent) {
    MakeCamera({0, 0, 0.3f, 1});
    RenderRegistry::Of(rt()).ambientColor = Color::Black();  // no light: only a glow's own colour shows
    Material* glow = MakeMaterial({1, 1, 1, 1}, 3000);
    glow->SetColor("_TintColor", {1, 0.8f, 0.2f, 1});
    MakeMesh("Glow", PrimitiveShape::Quad, {0, 0, 5}, glow);
    Frames();
    const Color lit = Pixel({270, 480});
    EXPECT_GT(lit.r, 0.8f) << lit;
    EXPECT_GT(lit.g, 0.6f) << lit;
    EXPECT_LT(lit.b, 0.4f) << lit;

    glow->SetColor("_TintColor", {0, 0, 0, 0});
    Frames();
    EXPECT_TRUE(Near(Pixel({270, 480}), {0, 0, 0.3f, 1})) << Pixel({270, 480});
}

TEST_F(WindowTest, ChangingAMeshRefreshesItsDrawingCopy) {
    MakeCamera({0, 0, 0, 1});
    SceneObject& o = MakeMesh("Shape", PrimitiveShape::Box, {0, 0, 5}, MakeMaterial({1, 1, 1, 1}));
    Frames();
    EXPECT_GT(Pixel({270, 480}).r, 0.2f);
    // Moved aside within the same mesh asset: the window must see the new vertices.
    Mesh* mesh = o.GetComponent<MeshFilter>()->sharedMesh.Get();
    auto v = mesh->Vertices();
    for (auto& p : v) p.x += 3.f;
    mesh->SetVertices(v);
    Frames();
    EXPECT_TRUE(Near(Pixel({270, 480}), {0, 0, 0, 1})) << Pixel({270, 480});
}

TEST_F(WindowTest, SpriteRendererDrawsItsTextureFacingTheCameraAndFlips) {
    Camera& camera = MakeCamera({0, 0, 0, 1});
    auto* sprite = rt().CreateAsset<Sprite>("Two");
    sprite->texture.Reset(MakeTwoColourTexture());
    sprite->pixelsPerUnit = 4.f;  // one world unit square
    auto& o = rt().CreateObject("Sign");
    o.GetTransform().SetPosition({0, 0, 3});
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite.Reset(sprite);
    Frames();
    const Vec2 left(camera.WorldToScreenPoint({-0.25f, 0, 3})), right(camera.WorldToScreenPoint({0.25f, 0, 3}));
    EXPECT_TRUE(Near(Pixel(left), {1, 0, 0, 1})) << Pixel(left);
    EXPECT_TRUE(Near(Pixel(right), {0, 0, 1, 1})) << Pixel(right);
    EXPECT_TRUE(Near(Pixel(Vec2(camera.WorldToScreenPoint({0.8f, 0, 3}))), {0, 0, 0, 1}));
    r->flipX = true;
    Frames();
    EXPECT_TRUE(Near(Pixel(left), {0, 0, 1, 1})) << Pixel(left);
    EXPECT_TRUE(Near(Pixel(right), {1, 0, 0, 1})) << Pixel(right);
}

TEST_F(WindowTest, AMissingTextureFileIsLoggedOnceAndDrawsWhite) {
    MakeCamera({0, 0, 0, 1});
    auto* texture = rt().CreateAsset<Texture>("Gone");
    texture->path = (data.Path() / "missing.png").string();
    Material* m = MakeMaterial({1, 1, 1, 1});
    m->SetMainTexture(texture);
    MakeMesh("Board", PrimitiveShape::Quad, {0, 0, 2}, m);
    Frames(3);
    int lines = 0;
    for (auto& l : log.Lines()) lines += l.text.find("texture 'Gone' cannot be read") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_GT(Pixel({270, 480}).r, 0.3f);  // lit white, not skipped
}

TEST_F(WindowTest, ParticlesDrawAsCameraFacingDiscs) {
    Camera& camera = MakeCamera({0, 0, 0, 1});
    camera.GetTransform().SetPosition({0, 0, -5});
    auto& o = rt().CreateObject("Sparkle");
    auto* system = o.AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->emissionEnabled = false;
    o.AddComponent<ParticleSystemRenderer>()->maxParticleSize = 1.f;
    Particle p;
    p.position = {0, 0, 0};
    p.startSize = 2.f;
    p.remainingLifetime = p.startLifetime = 100.f;
    p.startColor = {1, 1, 0, 1};
    system->SetParticles({p});
    Frames();
    EXPECT_TRUE(Near(Pixel({270, 480}), {1, 1, 0, 1})) << Pixel({270, 480});
    // A disc, not a square: the quad's corner stays clear.
    const Vec2 corner(camera.WorldToScreenPoint({0.95f, 0.95f, 0}));
    EXPECT_TRUE(Near(Pixel(corner), {0, 0, 0, 1})) << Pixel(corner);
    // Seen from the side, it still faces the camera.
    camera.GetTransform().SetPositionAndRotation({-5, 0, 0}, QuatFromEuler({0, 90, 0}));
    Frames();
    EXPECT_TRUE(Near(Pixel({270, 480}), {1, 1, 0, 1})) << Pixel({270, 480});
}

}  // namespace
}  // namespace windowtest
