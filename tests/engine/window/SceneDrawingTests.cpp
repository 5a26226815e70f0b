// The scene as the window draws it: meshes through the live camera, its clear, its culling mask,
// instancing, and transparent materials back to front.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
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

}  // namespace
}  // namespace windowtest
