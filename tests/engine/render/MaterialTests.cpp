// Materials and renderers: per-renderer copies, shared materials, property blocks, properties, bounds, tints.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class RenderTest : public engine::testing::RuntimeTest {
protected:
    RenderTest() {
        shared = rt().CreateAsset<Material>("Product");
        shared->SetColor("_Color", {1.f, 0.f, 0.f, 1.f});
        shared->renderQueue = 2450;
        a = MakeRenderer("A");
        b = MakeRenderer("B");
    }
    MeshRenderer* MakeRenderer(const char* name) {
        auto& o = rt().CreateObject(name);
        o.AddComponent<MeshFilter>();
        auto* r = o.AddComponent<MeshRenderer>();
        r->SetSharedMaterial(shared);
        return r;
    }
    Material* shared;
    MeshRenderer* a;
    MeshRenderer* b;
};

TEST_F(RenderTest, APerRendererMaterialChangeLeavesTheSharedOneUntouched) {
    size_t assets = rt().Assets().size();
    EXPECT_EQ(a->SharedMaterial(), shared);
    EXPECT_EQ(rt().Assets().size(), assets) << "reading shared materials copies nothing";

    Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Name(), "Product (Instance)");
    EXPECT_EQ(own->renderQueue, 2450) << "the copy keeps the shared values";
    own->SetColor("_Color", {0.f, 0.f, 1.f, 1.f});
    EXPECT_EQ(shared->GetColor("_Color"), (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(b->SharedMaterial(), shared) << "the other renderer still shows the shared material";
    EXPECT_EQ(a->SharedMaterial(), own) << "the copy took the slot";
    EXPECT_EQ(a->GetMaterial(), own) << "copied once";
    EXPECT_EQ(a->Materials(), std::vector<Material*>{own});
    EXPECT_TRUE(a->OwnsMaterial(own));
    EXPECT_FALSE(a->OwnsMaterial(shared));
    EXPECT_EQ(rt().Assets().size(), assets + 1);
}

TEST_F(RenderTest, MaterialsCopiesEverySlotAndAssignedListsAreTakenAsGiven) {
    auto* mask = rt().CreateAsset<Material>("Mask");
    auto list = a->SharedMaterials();
    list.push_back(mask);
    a->SetMaterials(list);
    ASSERT_EQ(a->MaterialCount(), 2u);
    EXPECT_EQ(a->SharedMaterials()[1], mask) << "an assigned material is not copied";

    auto own = a->Materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], mask);
    EXPECT_EQ(own[1]->Name(), "Mask (Instance)");

    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->SharedMaterials(), (std::vector<Material*>{shared, own[1]}));
}

TEST_F(RenderTest, ARenderersCopiesGoWithItUnlessAnotherRendererShowsThem) {
    Ref<Material> own(a->GetMaterial());
    Ref<Material> lent(b->GetMaterial());
    a->SetMaterials({own.Get(), lent.Get()});  // a shows b's copy too
    rt().Destroy(&b->Owner());
    rt().Step(0.02);
    EXPECT_TRUE(lent) << "still shown by A";
    rt().Destroy(&a->Owner());
    rt().StepFrames(2, 0.02);  // the copy is destroyed in the pass after its renderer's
    EXPECT_FALSE(own);
    EXPECT_TRUE(IsValid(shared)) << "shared materials stay";
}

TEST_F(RenderTest, AnimationAndTweensTintARenderersOwnMaterialOrASpritesTint) {
    ColorTarget& target = *a;
    EXPECT_EQ(target.TargetColor(), (Color{1.f, 0.f, 0.f, 1.f}));
    target.SetTargetColor({0.f, 1.f, 0.f, 0.5f});
    EXPECT_EQ(a->GetMaterial()->MainColor(), (Color{0.f, 1.f, 0.f, 0.5f}));
    EXPECT_EQ(shared->MainColor(), (Color{1.f, 0.f, 0.f, 1.f})) << "the shared material keeps its colour";
    EXPECT_EQ(b->TargetColor(), (Color{1.f, 0.f, 0.f, 1.f}));

    auto* sprite = rt().CreateObject("Sign").AddComponent<SpriteRenderer>();
    static_cast<ColorTarget&>(*sprite).SetTargetColor({0.2f, 0.2f, 0.2f, 1.f});
    EXPECT_EQ(sprite->color, (Color{0.2f, 0.2f, 0.2f, 1.f}));
    EXPECT_EQ(sprite->MaterialCount(), 0u);
}

TEST_F(RenderTest, PropertyBlocksOverrideWithoutCopies) {
    MaterialPropertyBlock block;
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Color", Color::White());
    block.SetTexture("_BaseMap", nullptr);
    a->SetPropertyBlock(block);
    EXPECT_TRUE(a->HasPropertyBlock());
    EXPECT_EQ(a->SharedMaterial(), shared);

    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::White());
    MaterialPropertySet effective = *shared;
    effective.Overlay(read);
    EXPECT_EQ(effective.GetColor("_Color"), Color::White());
    EXPECT_EQ(shared->GetColor("_Color"), (Color{1.f, 0.f, 0.f, 1.f}));
}

TEST_F(RenderTest, MaterialPropertiesByKind) {
    auto* tex = rt().CreateAsset<Texture>("Coin");
    Material& m = *shared;
    m.SetFloat("_OutlineWidth", 2.f);
    m.SetInt("_ZTest", 8);
    m.SetVector("_Offset", {1.f, 2.f, 3.f, 4.f});
    m.SetTexture("_BaseMap", tex);
    EXPECT_FLOAT_EQ(m.GetFloat("_ZTest"), 8.f) << "integers are floats underneath";
    EXPECT_EQ(m.GetInt("_ZTest"), 8);
    EXPECT_EQ(m.GetVector("_Offset"), Vec4(1.f, 2.f, 3.f, 4.f));
    EXPECT_EQ(m.GetTexture("_BaseMap"), tex);
    EXPECT_EQ(m.MainTexture(), tex) << "_BaseMap is the main texture when present";
    EXPECT_EQ(m.MainColor(), (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_TRUE(m.HasProperty("_Offset"));
    EXPECT_FALSE(m.HasProperty("_TintColor"));
    EXPECT_EQ(m.GetColor("_TintColor"), Color::Clear());
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.f);

    Material* copy = m.Copy();
    copy->SetFloat("_OutlineWidth", 0.f);
    EXPECT_FLOAT_EQ(copy->GetInt("_ZTest"), 8);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 2.f);

    rt().DestroyImmediate(tex);
    EXPECT_EQ(m.GetTexture("_BaseMap"), nullptr) << "a destroyed texture counts as none";
}

TEST_F(RenderTest, RendererBoundsFollowTheMeshAndTheTransform) {
    a->GetComponent<MeshFilter>()->sharedMesh = Mesh::CreatePrimitive(PrimitiveShape::Box, {2.f, 1.f, 4.f});
    Transform& t = a->GetTransform();
    t.SetPosition({10.f, 0.f, 0.f});
    t.SetEulerAngles({0.f, 90.f, 0.f});
    t.SetLocalScale(Vec3(2.f));
    Bounds world = a->GetBounds();
    EXPECT_TRUE(Near(world.center, {10.f, 0.f, 0.f}));
    EXPECT_TRUE(Near(world.Size(), {8.f, 2.f, 4.f}));
    EXPECT_TRUE(Near(b->GetBounds().Size(), Vec3(0.f))) << "no mesh, no size";

    auto& sprite = rt().CreateObject("Icon");
    auto* sr = sprite.AddComponent<SpriteRenderer>();
    auto* s = rt().CreateAsset<Sprite>("Icon");
    s->rect = {0.f, 0.f, 200.f, 100.f};
    s->pivot = {0.f, 0.f};
    sr->sprite = s;
    EXPECT_TRUE(Near(sr->GetBounds().Min(), Vec3(0.f)));
    EXPECT_TRUE(Near(sr->GetBounds().Max(), {2.f, 1.f, 0.f}));
}

TEST(RenderTypes, RegisteredUnderPlainNames) {
    for (const char* name : {"MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer", "ParticleSystemRenderer",
                             "MeshFilter", "Material", "Mesh", "Texture", "Sprite", "Light", "ParticleSystem"}) {
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->IsAbstract()) << name;
    }
    const TypeInfo* renderer = TypeRegistry::Find("Renderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsAbstract());
    EXPECT_NE(TypeRegistry::Find("SpriteRenderer")->FindField("materials"), nullptr) << "inherited from Renderer";
}

}  // namespace
