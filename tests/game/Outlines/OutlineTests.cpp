// Outlines: the smoothed normals in UV channel 3 (shared meshes written once, served from the cache), the
// materials appended to every renderer and their properties per mode, refreshed at most once a frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "src/game/Outlines/OutlineCache.h"
#include "src/game/Outlines/OutlinePlayer.h"
#include "src/game/Outlines/OutlinesManager.h"
#include "tests/Quenlo.Utils/Components/SceneTest.h"

using engine::Material;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Builds small scenes of primitives, adds an OutlinePlayer and checks what it writes to meshes,
// renderers and materials. The fixture registers the mask and fill materials first, then offers
// helpers for a private mesh copy, an object showing it and a manager with a cache. The early
// tests follow the smoothed normals from their calculation into UV channel 3, with and without the
// cache. The later ones follow the two material copies through enabling, disabling, destruction
// and scene loading, and then the property values each mode gives them. Property changes show only
// after a runtime step, so those tests step before reading.
class OutlineTest : public utilstest::SceneTest {
protected:
    // The outline's materials are copies of these two assets, so both have to be registered before
    // a test adds an OutlinePlayer.
    OutlineTest() {
        auto& db = rt().Service<engine::AssetDatabase>();
        db.AddAssetDocument(R"({"id": "m.mask", "type": "Material", "fields": {"shader": "Outline/Mask"}})",
                            "resources/Materials/OutlineMask.json", "Materials/OutlineMask");
        db.AddAssetDocument(R"({"id": "m.fill", "type": "Material", "fields": {"shader": "Outline/Fill"}})",
                            "resources/Materials/OutlineFill.json", "Materials/OutlineFill");
        base = rt().CreateAsset<Material>("Base");
    }

    // Outlines write UV channel 3 into the mesh itself. Working on a copy keeps those writes off
    // the mesh CreatePrimitive returns, so each call starts with an untouched one.
    Mesh* Primitive(engine::PrimitiveShape shape) { return rt().CopyAsset(*Mesh::CreatePrimitive(shape)); }

    // An object showing `mesh`, made dormant so the outline's creation sees its whole tree.
    SceneObject& Shown(const std::string& name, Mesh* mesh) {
        SceneObject& o = rt().CreateObject(name);
        o.AddComponent<engine::MeshFilter>()->sharedMesh.Reset(mesh);
        o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(base);
        return o;
    }

    // Call this before adding the outlines that should use the cache, since they look for it as
    // they are added. Logging is switched on because the tests count its messages.
    Quenlo::OutlineCache* Manager() {
        auto* cache = rt().CreateAsset<Quenlo::OutlineCache>("Cache");
        cache->logMessages = true;
        rt().CreateObject("Outlines").AddComponent<Quenlo::OutlinesManager>()->Cache.Reset(cache);
        return cache;
    }

    static std::vector<Vec3> UV3(const Mesh& mesh) {
        std::vector<Vec3> out;
        mesh.GetUVs(3, out);
        return out;
    }

    Material* base = nullptr;
};

// Normalising leaves rounding errors, so components are compared within 1e-5 rather than exactly.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST_F(OutlineTest, ACubeGetsItsCornerDiagonalsAndAVertexAloneKeepsItsNormal) {
    Mesh* cube = Primitive(engine::PrimitiveShape::Box);
    // Six faces with four vertices each: every corner position occurs three times, once per
    // adjoining face.
    ASSERT_EQ(cube->VertexCount(), 24u);
    std::vector<Vec3> smooth = OutlinePlayer::SmoothNormals(*cube);
    ASSERT_EQ(smooth.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
        Vec3 p = cube->Vertices()[i];
        // The three face normals at a corner sum to a vector of ones with the corner's signs,
        // whose length is the square root of 3. The corner at -x, +y, +z gives (-1, 1, 1) / 1.732.
        Vec3 diagonal(p.x > 0 ? 1.f : -1.f, p.y > 0 ? 1.f : -1.f, p.z > 0 ? 1.f : -1.f);
        ExpectNear(smooth[i], diagonal / std::sqrt(3.f), "corner diagonal");
    }

    Mesh* lone = rt().CreateAsset<Mesh>("Lone");
    // The first two vertices share the origin, so their normals add up to (1, 1, 0) and normalise
    // to about (0.707, 0.707, 0). The third has no partner, and its length of 3 would reveal any
    // normalising.
    lone->SetVertices({Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(1, 0, 0)});
    lone->SetNormals({Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 3)});
    smooth = OutlinePlayer::SmoothNormals(*lone);
    ExpectNear(smooth[0], glm::normalize(Vec3(1, 1, 0)), "grouped");
    ExpectNear(smooth[1], glm::normalize(Vec3(1, 1, 0)), "grouped");
    ExpectNear(smooth[2], Vec3(0, 0, 3), "a vertex alone keeps its own normal, unnormalised");
}

TEST_F(OutlineTest, ASphereSeamSharesOneNormalWhereItsPositionsAreEqualOnly) {
    Mesh* sphere = Primitive(engine::PrimitiveShape::Sphere);
    const auto& p = sphere->Vertices();
    const auto& n = sphere->Normals();
    std::vector<Vec3> smooth = OutlinePlayer::SmoothNormals(*sphere);
    size_t shared = 0;
    // Works out the expected normals by comparing every pair of vertices. Positions match only
    // when exactly equal, so seam vertices that differ by a rounding error stay separate and keep
    // their own normals.
    for (size_t i = 0; i < p.size(); ++i) {
        Vec3 sum(0.f);
        int count = 0;
        for (size_t j = 0; j < p.size(); ++j)
            if (p[j] == p[i]) sum += n[j], ++count;
        if (count > 1) ++shared;
        ExpectNear(smooth[i], count > 1 ? glm::normalize(sum) : n[i], "per position");
    }
    // Without a repeated position the loop above would only ever check the copied normals, and the
    // test would pass without covering the grouping.
    EXPECT_GT(shared, 0u) << "the poles and the seam repeat positions";
}

TEST_F(OutlineTest, SharedMeshesAreWrittenOnceAndTheCacheServesAndLearns) {
    Quenlo::OutlineCache* cache = Manager();
    Mesh* cube = Primitive(engine::PrimitiveShape::Box);
    Mesh* cached = Primitive(engine::PrimitiveShape::Quad);
    // Vectors of length 7 cannot come from a normalised sum, so finding them in the mesh later
    // proves they were taken from the cache and not computed.
    std::vector<Vec3> authored(cached->VertexCount(), Vec3(0, 0, 7));
    cache->SetBakeValues(cached, authored);
    // Drops whatever was logged while the cache was being filled, so the counts below cover the
    // outlines alone.
    log.Clear();

    SceneObject& a = Shown("A", cube);
    a.AddComponent<OutlinePlayer>();
    EXPECT_EQ(UV3(*cube).size(), 24u);
    EXPECT_TRUE(log.Contains("<b><color=green>Outlines Chache</color></b>: Add to cache mesh:" + cube->Name()));
    // The result is the mesh's place in the cache: the quad stored above is at 0, so the cube,
    // learned from the first outline, is at 1.
    EXPECT_EQ(cache->CheckIfExitsMesh(cube), 1);
    // Taken after the first outline has written the channel. Comparing the data alone would not
    // reveal a second write of the same values.
    const uint64_t changes = cube->ChangeCount();

    Shown("B", cube).AddComponent<OutlinePlayer>();
    EXPECT_EQ(cube->ChangeCount(), changes) << "a mesh already registered is not written again";
    EXPECT_EQ(log.CountContaining("Outlines Chache"), 1u);

    Shown("C", cached).AddComponent<OutlinePlayer>();
    EXPECT_EQ(UV3(*cached), authored) << "a cached list is used as it is";
    EXPECT_TRUE(log.Contains("Save load on mesh:" + cached->Name()));

    cache->logMessages = false;
    log.Clear();
    Mesh* silent = Primitive(engine::PrimitiveShape::Cylinder);
    Shown("D", silent).AddComponent<OutlinePlayer>();
    EXPECT_EQ(log.CountContaining("Outlines Chache"), 0u);
    // Switching the messages off does not stop the learning. The quad was already known and took
    // no new place, so this mesh follows the cube at 2.
    EXPECT_EQ(cache->CheckIfExitsMesh(silent), 2);
}

TEST_F(OutlineTest, WithoutAManagerNormalsAreComputedWithOneWarning) {
    Mesh* cube = Primitive(engine::PrimitiveShape::Box);
    Mesh* other = Primitive(engine::PrimitiveShape::Sphere);
    SceneObject& o = Shown("Crate", cube);
    SceneObject& child = Shown("Lid", other);
    // The child has to be attached before the outline is added, because one outline then handles
    // both meshes. That makes the single warning below one per outline, not one per mesh.
    child.GetTransform().SetParent(&o.GetTransform());
    o.AddComponent<OutlinePlayer>();
    EXPECT_EQ(UV3(*cube), OutlinePlayer::SmoothNormals(*cube));
    EXPECT_EQ(UV3(*other).size(), other->VertexCount());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);

    // A manager whose cache is unset counts as none.
    rt().CreateObject("Outlines").AddComponent<Quenlo::OutlinesManager>();
    Shown("Barrel", Primitive(engine::PrimitiveShape::Cylinder)).AddComponent<OutlinePlayer>();
    // The count runs on from the crate: one warning for that outline and one for this.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(OutlineTest, SkinnedMeshesGetZeroedChannels) {
    Mesh* body = Primitive(engine::PrimitiveShape::Box);
    SceneObject& o = rt().CreateObject("Figure");
    o.AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh.Reset(body);
    o.AddComponent<OutlinePlayer>();
    std::vector<engine::Vec2> uv;
    ASSERT_TRUE(body->GetUVs(3, uv));
    // Two components per vertex tell this channel apart from smoothed normals, which take three.
    // All 24 entries are zero, one for each vertex of the box.
    EXPECT_EQ(body->UVDimension(3), 2);
    EXPECT_EQ(uv, std::vector<engine::Vec2>(24, engine::Vec2(0.f)));
}

TEST_F(OutlineTest, MaterialsAreAppendedToEveryRendererAndRemovedWhenDisabled) {
    SceneObject& o = Shown("Shelf", Primitive(engine::PrimitiveShape::Box));
    SceneObject& child = Shown("Board", Primitive(engine::PrimitiveShape::Quad));
    child.GetTransform().SetParent(&o.GetTransform());
    SceneObject& hidden = Shown("Hidden", Primitive(engine::PrimitiveShape::Quad));
    hidden.GetTransform().SetParent(&o.GetTransform());
    // Deactivated before the outline is added, so the outline's search for renderers passes it
    // over and its material list stays as it was.
    hidden.SetActive(false);
    auto* outline = o.AddComponent<OutlinePlayer>();
    outline->renderQueue = 3100;
    // The queue was changed after the outline had been created; the check on the fill copy below
    // is made after this disable and enable.
    outline->SetEnabled(false);
    outline->SetEnabled(true);

    Material* mask = outline->MaskMaterial();
    Material* fill = outline->FillMaterial();
    ASSERT_TRUE(mask && fill);
    EXPECT_EQ(mask->Name(), "OutlineMask (Instance)");
    EXPECT_EQ(fill->Name(), "OutlineFill (Instance)");
    EXPECT_EQ(mask->shader, "Outline/Mask");
    // The outline must hold a private copy. Writing its colour or width to the loaded asset would
    // change it for every other user of that asset.
    EXPECT_NE(mask, rt().Service<engine::AssetDatabase>().Load<Material>("Materials/OutlineMask"));
    EXPECT_EQ(fill->renderQueue, 3100);
    EXPECT_EQ(outline->Renderers().size(), 2u) << "active children only";
    // The order matters as well as the content: the object's own material stays first, then mask,
    // then fill, with no duplicates left over from the earlier enable.
    for (SceneObject* s : {&o, &child})
        EXPECT_EQ(s->GetComponent<engine::Renderer>()->SharedMaterials(), (std::vector<Material*>{base, mask, fill}))
            << "the copies are appended again at the end after a disable and enable";
    EXPECT_EQ(hidden.GetComponent<engine::Renderer>()->MaterialCount(), 1u);

    outline->SetEnabled(false);
    EXPECT_EQ(o.GetComponent<engine::Renderer>()->SharedMaterials(), std::vector<Material*>{base});

    outline->SetEnabled(true);
    // These references read null once their materials are destroyed, which lets the test watch the
    // copies after the outline itself is gone.
    engine::Ref<Material> maskCopy(mask), fillCopy(fill);
    rt().Destroy(outline);
    rt().Step(0.02);
    EXPECT_EQ(o.GetComponent<engine::Renderer>()->SharedMaterials(), std::vector<Material*>{base});
    rt().Step(0.02);  // the copies' own destroy is due at the end of the frame after
    EXPECT_FALSE(maskCopy || fillCopy) << "the private copies go with the outline";
}

TEST_F(OutlineTest, AnOutlineOnAParentFindsItsChildrenWhenItsSceneLoads) {
    // Loaded the way a scene is: the tree first, then its life, parent before children.
    SceneObject& avatar = rt().CreateDormantObject("Avatar", nullptr, *rt().ActiveScene());
    // On a dormant object the component is added without starting its life, so the outline does
    // not look for renderers while it still has no children.
    auto* outline = avatar.AddComponent<OutlinePlayer>();
    for (const char* name : {"Body", "Head", "Hidden"}) {
        SceneObject& part = rt().CreateDormantObject(name, &avatar.GetTransform(), *rt().ActiveScene());
        part.AddComponent<engine::MeshFilter>()->sharedMesh.Reset(Primitive(engine::PrimitiveShape::Box));
        part.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(base);
        if (std::string(name) == "Hidden") part.SetActive(false);
    }
    // The outline wakes before its children do, yet must already find them. Body and Head count;
    // the inactive Hidden does not.
    rt().BringToLife(avatar);
    EXPECT_EQ(outline->Renderers().size(), 2u);
    // The part's own material plus mask and fill.
    EXPECT_EQ(rt().FindObjectByName("Head")->GetComponent<engine::Renderer>()->MaterialCount(), 3u);
}

TEST_F(OutlineTest, EachModeSetsTheDepthTestsAndWidthOnceAFrame) {
    SceneObject& o = Shown("Player", Primitive(engine::PrimitiveShape::Box));
    auto* outline = o.AddComponent<OutlinePlayer>();
    outline->SetOutlineWidth(5.f);
    rt().Step(0.02);
    Material* mask = outline->MaskMaterial();
    Material* fill = outline->FillMaterial();
    using M = OutlinePlayer::Mode;
    // One row of expected values: the depth test of each material and the width that reaches the
    // fill material.
    struct Case {
        M mode;
        float mask, fill, width;
    };
    // SilhouetteOnly writes a width of 0 without losing the 5 set on the outline. The first mode
    // is repeated at the end to show that 5 returns and that no value of the previous mode
    // lingers.
    for (Case c :
         {Case{M::OutlineAll, 8, 8, 5}, Case{M::OutlineVisible, 8, 4, 5}, Case{M::OutlineHidden, 8, 5, 5},
          Case{M::OutlineAndSilhouette, 4, 8, 5}, Case{M::SilhouetteOnly, 4, 5, 0}, Case{M::OutlineAll, 8, 8, 5}}) {
        outline->SetOutlineMode(c.mode);
        // Setting the mode only marks the outline as changed; this step carries the values to the
        // materials.
        rt().Step(0.02);
        EXPECT_EQ(mask->GetFloat("_ZTest"), c.mask) << static_cast<int>(c.mode);
        EXPECT_EQ(fill->GetFloat("_ZTest"), c.fill) << static_cast<int>(c.mode);
        EXPECT_EQ(fill->GetFloat("_OutlineWidth"), c.width) << static_cast<int>(c.mode);
    }

    // Two colour writes in one frame: nothing until the frame, then the second colour.
    outline->SetOutlineColor(engine::Color{1, 0, 0, 1});
    outline->SetOutlineColor(engine::Color{0, 0, 1, 1});
    EXPECT_NE(fill->GetColor("_OutlineColor"), (engine::Color{0, 0, 1, 1}));
    EXPECT_TRUE(outline->NeedsUpdate());
    rt().Step(0.02);
    EXPECT_EQ(fill->GetColor("_OutlineColor"), (engine::Color{0, 0, 1, 1}));
    EXPECT_FALSE(outline->NeedsUpdate());
    // Writes to the material behind the outline's back. If the outline refreshed every frame, the
    // next step would put blue back over the black.
    fill->SetColor("_OutlineColor", engine::Color::Black());
    rt().Step(0.02);
    EXPECT_EQ(fill->GetColor("_OutlineColor"), engine::Color::Black()) << "no write without a change";

    // A value outside the enumeration refreshes only the colour.
    outline->SetOutlineMode(static_cast<M>(9));
    outline->SetOutlineColor(engine::Color{0, 1, 0, 1});
    rt().Step(0.02);
    EXPECT_EQ(fill->GetColor("_OutlineColor"), (engine::Color{0, 1, 0, 1}));
    // The depth test is still the 8 left by the last row of the table, while the new colour went
    // through in the same refresh.
    EXPECT_EQ(fill->GetFloat("_ZTest"), 8.f);
}

}  // namespace
