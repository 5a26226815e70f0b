// Renderers with several materials: each draws the mesh with its own depth test, and the outline mask and
// fill materials draw a shell pushed out along UV channel 3, seen or hidden behind nearer meshes as their
// depth tests say.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/engine/window/WindowFixture.h"

namespace windowtest {
namespace {

class OutlineDrawing : public WindowTest {
protected:
    // A red cube at z = 5 with the mask and fill appended; its UV3 holds each corner's diagonal.
    SceneObject& OutlinedCube(float maskTest, float fillTest, float width) {
        SceneObject& cube = MakeMesh("Cube", PrimitiveShape::Box, {0, 0, 5}, MakeMaterial({1, 0, 0, 1}));
        Mesh* mesh = cube.GetComponent<MeshFilter>()->sharedMesh.Get();
        std::vector<Vec3> smooth;
        for (const Vec3& p : mesh->Vertices()) smooth.push_back(glm::normalize(glm::sign(p)));
        mesh->SetUVs(3, smooth);
        mask = rt().CreateAsset<Material>("OutlineMask (Instance)");
        mask->shader = "Outline/Mask";
        mask->renderQueue = 3000;
        fill = rt().CreateAsset<Material>("OutlineFill (Instance)");
        fill->shader = "Outline/Fill";
        fill->renderQueue = 3000;
        fill->SetColor("_OutlineColor", {1, 1, 0, 1});
        Set(maskTest, fillTest, width);
        auto* r = cube.GetComponent<MeshRenderer>();
        r->SetSharedMaterials({r->SharedMaterial(), mask, fill});
        return cube;
    }
    void Set(float maskTest, float fillTest, float width) {
        mask->SetFloat("_ZTest", maskTest);
        fill->SetFloat("_ZTest", fillTest);
        fill->SetFloat("_OutlineWidth", width);
    }
    void Shot(const std::string& name) {
        const auto folder = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(window->SaveCapture(folder / name));
    }

    Material* mask = nullptr;
    Material* fill = nullptr;
};

// The unlit cube's red is dimmed by the ambient light only.
bool Reddish(const Color& c) { return c.r > 0.3f && c.g < 0.15f && c.b < 0.15f; }

const Color kYellow{1, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(OutlineDrawing, AnOutlinedCubeShowsItsOutlineAroundItself) {
    Camera& camera = MakeCamera(kBlue);
    OutlinedCube(8, 8, 8);
    Frames();
    Shot("outlined.png");
    const Vec2 centre(camera.WorldToScreenPoint({0, 0, 5}));
    const Vec2 edge(camera.WorldToScreenPoint({0.5f, 0, 4.5f}));
    EXPECT_TRUE(Reddish(Pixel(centre))) << Pixel(centre);
    EXPECT_TRUE(Near(Pixel(edge + Vec2(3, 0)), kYellow)) << Pixel(edge + Vec2(3, 0));
    EXPECT_TRUE(Near(Pixel(edge + Vec2(30, 0)), kBlue)) << "the shell is as wide as asked";

    Set(8, 8, 0);
    Frames();
    EXPECT_TRUE(Near(Pixel(edge + Vec2(3, 0)), kBlue)) << "no width, no outline";
}

TEST_F(OutlineDrawing, DepthTestsDecideWhatShowsThroughANearerShelf) {
    Camera& camera = MakeCamera(kBlue);
    OutlinedCube(8, 8, 8);
    SceneObject& shelf = MakeMesh("Shelf", PrimitiveShape::Box, {0, 0, 3}, MakeMaterial(kGrey));
    shelf.GetTransform().SetLocalScale({2, 2, 0.2f});
    const Vec2 centre(camera.WorldToScreenPoint({0, 0, 5}));
    const Vec2 ring = Vec2(camera.WorldToScreenPoint({0.5f, 0, 4.5f})) + Vec2(3, 0);
    struct Case {
        float mask, fill, width;
        Color atCentre, atRing;
        const char* what;
    };
    for (const Case& c : {Case{8, 8, 8, kGrey, kYellow, "outline all: seen through the shelf"},
                          Case{8, 4, 8, kGrey, kGrey, "outline visible: hidden by the shelf"},
                          Case{8, 5, 8, kGrey, kYellow, "outline hidden: only where covered"},
                          Case{4, 5, 0, kYellow, kGrey, "silhouette only: the hidden body in the outline colour"}}) {
        Set(c.mask, c.fill, c.width);
        Frames();
        if (c.fill == 8) Shot("outlined-through-shelf.png");
        EXPECT_TRUE(Near(Pixel(centre), c.atCentre, 0.3f)) << c.what << " " << Pixel(centre);
        EXPECT_TRUE(Near(Pixel(ring), c.atRing, 0.3f)) << c.what << " " << Pixel(ring);
    }

    // Out from behind the shelf, the visible-only outline shows and the silhouette does not.
    shelf.SetActive(false);
    Set(8, 4, 8);
    Frames();
    EXPECT_TRUE(Near(Pixel(ring), kYellow)) << Pixel(ring);
    Set(4, 5, 0);
    Frames();
    EXPECT_TRUE(Reddish(Pixel(centre))) << Pixel(centre);
}

// Each outlined object's mask keeps only its own outline off its body: an outlined shelf in front must not
// hide the silhouette of the object behind it.
TEST_F(OutlineDrawing, AnOutlinedShelfInFrontDoesNotHideTheSilhouetteBehindIt) {
    Camera& camera = MakeCamera(kBlue);
    OutlinedCube(4, 5, 0);  // silhouette only
    mask->SetFloat("_OutlineGroup", 1);
    fill->SetFloat("_OutlineGroup", 1);
    SceneObject& shelf = MakeMesh("Shelf", PrimitiveShape::Box, {0, 0, 3}, MakeMaterial(kGrey));
    shelf.GetTransform().SetLocalScale({2, 2, 0.2f});
    auto* shelfMask = rt().CreateAsset<Material>("ShelfMask");
    shelfMask->shader = "Outline/Mask";
    shelfMask->renderQueue = 3000;
    shelfMask->SetFloat("_ZTest", 8);
    shelfMask->SetFloat("_OutlineGroup", 2);
    auto* shelfRenderer = shelf.GetComponent<MeshRenderer>();
    shelfRenderer->SetSharedMaterials({shelfRenderer->SharedMaterial(), shelfMask});
    Frames();
    const Vec2 centre(camera.WorldToScreenPoint({0, 0, 5}));
    EXPECT_TRUE(Near(Pixel(centre), kYellow, 0.3f)) << Pixel(centre);
}

}  // namespace
}  // namespace windowtest
