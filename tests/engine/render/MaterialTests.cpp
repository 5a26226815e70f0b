// Materials and renderers: per-renderer copies, shared materials, property blocks, properties, bounds, tints, sprite
// sizes and slicing.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    // Each axis is held to the tolerance by itself. A NaN fails too, because it compares as false.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class RenderTest : public engine::testing::RuntimeTest {
protected:
    // The material must exist before MakeRenderer runs, which puts `shared` in the slot of each
    // renderer. Both then show one and the same asset, so a change that leaks through it appears
    // on the other renderer.
    RenderTest() {
        shared = rt().CreateAsset<Material>("Product");
        shared->SetColor("_Color", {1.f, 0.f, 0.f, 1.f});
        shared->renderQueue = 2450;
        a = MakeRenderer("A");
        b = MakeRenderer("B");
    }
    // The filter starts without a mesh. Tests that need a size assign one themselves.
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
    // Counted after the fixture has made its own assets, so the closing check for one more proves
    // that a single copy was made over the whole test.
    size_t assets = rt().Assets().size();
    EXPECT_EQ(a->SharedMaterial(), shared);
    EXPECT_EQ(rt().Assets().size(), assets) << "reading shared materials copies nothing";

    // The first call copies the shared material, puts the copy in the slot and makes the renderer
    // its owner. Later calls find the owned copy and return it.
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
    // The list form finds the slot already owned, so it hands back the same copy and makes no
    // second one.
    EXPECT_EQ(a->Materials(), std::vector<Material*>{own});
    EXPECT_TRUE(a->OwnsMaterial(own));
    EXPECT_FALSE(a->OwnsMaterial(shared));
    EXPECT_EQ(rt().Assets().size(), assets + 1);
}

TEST_F(RenderTest, MaterialsCopiesEverySlotAndAssignedListsAreTakenAsGiven) {
    auto* mask = rt().CreateAsset<Material>("Mask");
    // The list starts with the one shared material, so adding the mask gives two slots.
    auto list = a->SharedMaterials();
    list.push_back(mask);
    a->SetMaterials(list);
    ASSERT_EQ(a->MaterialCount(), 2u);
    EXPECT_EQ(a->SharedMaterials()[1], mask) << "an assigned material is not copied";

    // Asking for the renderer's own materials copies the two slots, including the mask that was
    // taken as given above.
    auto own = a->Materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], mask);
    EXPECT_EQ(own[1]->Name(), "Mask (Instance)");

    // Only the first slot is replaced. The copy in the second slot stays where it is.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->SharedMaterials(), (std::vector<Material*>{shared, own[1]}));
}

TEST_F(RenderTest, ARenderersCopiesGoWithItUnlessAnotherRendererShowsThem) {
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<Material> own(a->GetMaterial());
    Ref<Material> lent(b->GetMaterial());
    a->SetMaterials({own.Get(), lent.Get()});  // a shows b's copy too
    // Removal of the object needs the step that follows. B made the lent copy, but it outlives B
    // because A has it in its second slot.
    rt().Destroy(&b->Owner());
    rt().Step(0.02);
    EXPECT_TRUE(lent) << "still shown by A";
    rt().Destroy(&a->Owner());
    rt().StepFrames(2, 0.02);  // the copy is destroyed in the pass after its renderer's
    EXPECT_FALSE(own);
    EXPECT_TRUE(IsValid(shared)) << "shared materials stay";
}

TEST_F(RenderTest, AnimationAndTweensTintARenderersOwnMaterialOrASpritesTint) {
    // Animation and tweens reach a renderer through this interface, so the test goes through it as
    // well and not through the renderer's own methods.
    ColorTarget& target = *a;
    EXPECT_EQ(target.TargetColor(), (Color{1.f, 0.f, 0.f, 1.f}));
    // Writing the tint first gives A a material of its own, which is why the shared colour and B's
    // stay red.
    target.SetTargetColor({0.f, 1.f, 0.f, 0.5f});
    EXPECT_EQ(a->GetMaterial()->MainColor(), (Color{0.f, 1.f, 0.f, 0.5f}));
    EXPECT_EQ(shared->MainColor(), (Color{1.f, 0.f, 0.f, 1.f})) << "the shared material keeps its colour";
    EXPECT_EQ(b->TargetColor(), (Color{1.f, 0.f, 0.f, 1.f}));

    auto* sprite = rt().CreateObject("Sign").AddComponent<SpriteRenderer>();
    // A sprite keeps its tint in its own colour field, so no material is made and it still has no
    // slots.
    static_cast<ColorTarget&>(*sprite).SetTargetColor({0.2f, 0.2f, 0.2f, 1.f});
    EXPECT_EQ(sprite->color, (Color{0.2f, 0.2f, 0.2f, 1.f}));
    EXPECT_EQ(sprite->MaterialCount(), 0u);
}

TEST_F(RenderTest, PropertyBlocksOverrideWithoutCopies) {
    MaterialPropertyBlock block;
    // Reading from a renderer that was given no block leaves the target empty.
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
    // Takes a copy of the material's properties and lays the block over it, so the block's white
    // wins over the red. The material itself is not written, as the last check shows.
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
    // The kinds share one set of properties by name. A value stays under its name until it is set
    // again.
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
    // A name that was not set reads as a default, clear for colours and 0 for floats, with no
    // failure. HasProperty tells such a default from a stored value.
    EXPECT_EQ(m.GetColor("_TintColor"), Color::Clear());
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.f);

    // The copy has values of its own: changing its outline width leaves the original at 2, while
    // what was set before copying came along.
    Material* copy = m.Copy();
    copy->SetFloat("_OutlineWidth", 0.f);
    EXPECT_FLOAT_EQ(copy->GetInt("_ZTest"), 8);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 2.f);

    // The material does not keep the texture alive. It notices the destruction and answers with
    // null instead of a dangling pointer.
    rt().DestroyImmediate(tex);
    EXPECT_EQ(m.GetTexture("_BaseMap"), nullptr) << "a destroyed texture counts as none";
}

TEST_F(RenderTest, RendererBoundsFollowTheMeshAndTheTransform) {
    // The box of 2 x 1 x 4 doubles to 4 x 2 x 8, and the quarter turn about y swaps x and z, which
    // gives 8 x 2 x 4. The tolerance in Near takes up the rounding of the rotation.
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
    // At 100 pixels per unit, 200 x 100 pixels make 2 x 1 units. With the pivot in the corner the
    // bounds start at the origin and end at (2, 1, 0).
    s->rect = {0.f, 0.f, 200.f, 100.f};
    s->pivot = {0.f, 0.f};
    sr->sprite = s;
    EXPECT_TRUE(Near(sr->GetBounds().Min(), Vec3(0.f)));
    EXPECT_TRUE(Near(sr->GetBounds().Max(), {2.f, 1.f, 0.f}));

    // Sliced, it takes its own size, still around the pivot.
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {5.f, 3.f};
    EXPECT_EQ(sr->DrawSize(), Vec2(5.f, 3.f));
    EXPECT_TRUE(Near(sr->GetBounds().Max(), {5.f, 3.f, 0.f}));
    sr->drawMode = SpriteDrawMode::Simple;
    EXPECT_EQ(sr->DrawSize(), Vec2(2.f, 1.f)) << "simple ignores the size";
}

TEST_F(RenderTest, ASlicedSpriteKeepsItsBordersAndStretchesTheRest) {
    auto* s = rt().CreateAsset<Sprite>("Panel");
    s->rect = {0.f, 0.f, 100.f, 50.f};
    // The first number is the left border and the third the right one. They differ, 10 and 20
    // pixels, so a mix-up of the two would show in the checks below.
    s->border = {10.f, 5.f, 20.f, 5.f};
    const float unitsPerPixel = 0.01f;  // 100 pixels per unit

    // The slices come in rows from the bottom left: 0 is that corner, 4 the centre and 8 the top
    // right corner. Positions are fractions of the drawn size and uv values fractions of the
    // sprite.
    std::vector<SpriteSlice> slices = SliceSprite(*s, {4.f, 1.f}, unitsPerPixel);
    ASSERT_EQ(slices.size(), 9u);
    // Bottom left corner: 0.1 x 0.05 units of a 4 x 1 rectangle, showing 10 x 5 of the 100 x 50 pixels.
    EXPECT_NEAR(slices[0].max.x, 0.025f, 1e-6f);
    EXPECT_NEAR(slices[0].max.y, 0.05f, 1e-6f);
    EXPECT_NEAR(slices[0].uvMax.x, 0.1f, 1e-6f);
    EXPECT_NEAR(slices[0].uvMax.y, 0.1f, 1e-6f);
    // The centre stretches over what the borders leave.
    EXPECT_NEAR(slices[4].min.x, 0.025f, 1e-6f);
    EXPECT_NEAR(slices[4].max.x, 0.95f, 1e-6f);
    EXPECT_NEAR(slices[4].uvMin.x, 0.1f, 1e-6f);
    EXPECT_NEAR(slices[4].uvMax.x, 0.8f, 1e-6f);
    EXPECT_EQ(slices[8].max, Vec2(1.f));
    EXPECT_EQ(slices[8].uvMax, Vec2(1.f));

    // Narrower than its side borders, they shrink together and the middle column goes.
    slices = SliceSprite(*s, {0.15f, 1.f}, unitsPerPixel);
    ASSERT_EQ(slices.size(), 6u);
    EXPECT_NEAR(slices[0].max.x, 1.f / 3.f, 1e-5f);

    // No borders: one piece, the whole sprite; no size: nothing.
    s->border = Vec4(0.f);
    slices = SliceSprite(*s, {4.f, 1.f}, unitsPerPixel);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].min, Vec2(0.f));
    EXPECT_EQ(slices[0].uvMax, Vec2(1.f));
    // A width of zero must yield an empty list, as there is no size to take fractions of.
    EXPECT_TRUE(SliceSprite(*s, {0.f, 1.f}, unitsPerPixel).empty());
}

// Uses no runtime fixture, since the registry is asked directly. Looking types up by name depends
// on these exact strings.
TEST(RenderTypes, RegisteredUnderPlainNames) {
    for (const char* name : {"MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer", "ParticleSystemRenderer",
                             "MeshFilter", "Material", "Mesh", "Texture", "Sprite", "Light", "ParticleSystem"}) {
        const TypeInfo* type = TypeRegistry::Find(name);
        // Has to end the test here, because the next line reads through the pointer.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->IsAbstract()) << name;
    }
    const TypeInfo* renderer = TypeRegistry::Find("Renderer");
    ASSERT_NE(renderer, nullptr);
    // Renderer can be looked up like the others but is only a base, so it must be marked abstract.
    EXPECT_TRUE(renderer->IsAbstract());
    EXPECT_NE(TypeRegistry::Find("SpriteRenderer")->FindField("materials"), nullptr) << "inherited from Renderer";
    for (const char* field : {"drawMode", "size"})
        EXPECT_NE(TypeRegistry::Find("SpriteRenderer")->FindField(field), nullptr) << field;
    EXPECT_NE(TypeRegistry::Find("Sprite")->FindField("border"), nullptr);
}

}  // namespace
