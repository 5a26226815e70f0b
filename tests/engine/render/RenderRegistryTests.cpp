// What drawing reads of the model: the registry of enabled renderers and lights, and the mesh change count.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

using RenderRegistryTest = engine::testing::RuntimeTest;

TEST_F(RenderRegistryTest, HoldsTheEnabledRenderersAndLightsOnly) {
    auto& a = rt().CreateObject("A");
    auto* ra = a.AddComponent<MeshRenderer>();
    auto& b = rt().CreateObject("B");
    auto* rb = b.AddComponent<SpriteRenderer>();
    auto* sun = b.AddComponent<Light>();
    // The registry is fetched once and read again after each change, so it has to follow the
    // components without being asked to refresh.
    auto& reg = RenderRegistry::Of(rt());
    // The lists are compared in order, and the renderer that was added first comes first.
    EXPECT_EQ(reg.Renderers(), (std::vector<Renderer*>{ra, rb}));
    EXPECT_EQ(reg.Lights(), std::vector<Light*>{sun});

    // Two ways out of the registry: disabling the component itself, and deactivating the object it
    // sits on, which takes out the sprite renderer and the light together.
    ra->SetEnabled(false);
    b.SetActive(false);
    EXPECT_EQ(reg.Renderers(), std::vector<Renderer*>{});
    EXPECT_EQ(reg.Lights(), std::vector<Light*>{});

    // The object is active again when it is destroyed, so its components are registered at that
    // moment and the destruction has to take them out. Otherwise the lists would keep dangling
    // pointers.
    b.SetActive(true);
    rt().Destroy(&b);
    rt().StepFrames(1);
    ra->SetEnabled(true);
    EXPECT_EQ(reg.Renderers(), std::vector<Renderer*>{ra});
    EXPECT_TRUE(reg.Lights().empty());
}

TEST_F(RenderRegistryTest, MainDirectionalLightIsTheBrightest) {
    auto& reg = RenderRegistry::Of(rt());
    auto& o = rt().CreateObject("Lights");
    auto* point = o.AddComponent<Light>();
    // The point light is the strongest of the three, yet it must not count, so the answer is null
    // as long as there is no directional light.
    point->intensity = 5.f;
    EXPECT_EQ(reg.MainDirectionalLight(), nullptr);
    auto* dim = o.AddComponent<Light>();
    dim->type = LightType::Directional;
    dim->intensity = 0.5f;
    auto* bright = o.AddComponent<Light>();
    bright->type = LightType::Directional;
    bright->intensity = 1.2f;
    EXPECT_EQ(reg.MainDirectionalLight(), bright);
    // A disabled light drops out of the choice, so the dimmer one takes over.
    bright->SetEnabled(false);
    EXPECT_EQ(reg.MainDirectionalLight(), dim);
}

TEST_F(RenderRegistryTest, MeshChangeCountGoesUpWithEveryEdit) {
    Mesh* m = Mesh::CreatePrimitive(PrimitiveShape::Box);
    uint64_t last = m->ChangeCount();
    // Tells whether the count rose since the last call and moves the mark up to now. It has to be
    // called after each edit, or the next check would pass on the strength of the earlier one.
    auto changed = [&] {
        bool up = m->ChangeCount() > last;
        last = m->ChangeCount();
        return up;
    };
    // Writing back the same data still counts as an edit, because the count tells of the call and
    // not of a difference.
    m->SetVertices(m->Vertices());
    EXPECT_TRUE(changed());
    m->SetTriangles(m->Triangles());
    EXPECT_TRUE(changed());
    m->SetUVs(1, std::vector<Vec2>(m->VertexCount()));
    EXPECT_TRUE(changed());
    m->RecalculateNormals();
    EXPECT_TRUE(changed());
    (void)m->GetBounds();
    (void)m->Vertices();
    // Reading must leave the count alone, even when the bounds are asked for, or whoever watches
    // it would see changes where there are none.
    EXPECT_FALSE(changed());
    m->Clear();
    EXPECT_TRUE(changed());
}

}  // namespace
