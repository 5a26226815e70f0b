// An outline and/or silhouette around a model: two extra materials (a mask and a fill) appended to every
// renderer of the object, their depth test, colour and width driven by a mode, and smoothed normals in UV
// channel 3 of every outlined mesh for the fill to push the outline out along.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "src/game/Outlines/OutlineCache.h"

class OutlinePlayer : public engine::Behaviour {
public:
    enum class Mode : int32_t {
        OutlineAll = 0,
        OutlineVisible = 1,
        OutlineHidden = 2,
        OutlineAndSilhouette = 3,
        SilhouetteOnly = 4,
    };

    // Depth-comparison codes the outline materials' "_ZTest" takes.
    static constexpr float kLessEqual = 4.f, kGreater = 5.f, kAlways = 8.f;

    int32_t renderQueue = 3000;
    // Instance ids of meshes whose UV channel 3 was written in this run, by any outline.
    static inline std::unordered_set<int64_t> registeredMeshes;
    Mode outlineMode = Mode::OutlineAll;
    engine::Color outlineColor = engine::Color::White();
    float outlineWidth = 2.f;
    bool precomputeOutlines = true;
    std::vector<engine::Ref<engine::Mesh>> bakeKeys;
    std::vector<ListVector3> bakeValues;

    Mode OutlineMode() const { return outlineMode; }
    void SetOutlineMode(Mode mode);
    const engine::Color& OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const engine::Color& color);
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float width);
    bool NeedsUpdate() const { return needsUpdate; }

    // This outline's private copies ("OutlineMask (Instance)", "OutlineFill (Instance)").
    engine::Material* MaskMaterial() const { return outlineMaskMaterial.Get(); }
    engine::Material* FillMaterial() const { return outlineFillMaterial.Get(); }
    const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return renderers; }

    // Each vertex's normal, replaced by the normalised sum of the normals of every vertex at exactly its
    // position where it shares that position.
    static std::vector<engine::Vec3> SmoothNormals(const engine::Mesh& mesh);

    static void Describe(engine::Schema<OutlinePlayer>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void LoadSmoothNormals();
    void UpdateMaterialProperties();
    engine::Material* PrivateCopy(const char* path, const char* name);

    std::vector<engine::Ref<engine::Renderer>> renderers;
    engine::Ref<engine::Material> outlineMaskMaterial;
    engine::Ref<engine::Material> outlineFillMaterial;
    bool needsUpdate = false;
};

inline engine::EnumNames<OutlinePlayer::Mode> DescribeEnum(OutlinePlayer::Mode) {
    using M = OutlinePlayer::Mode;
    return {{M::OutlineAll, "OutlineAll"},
            {M::OutlineVisible, "OutlineVisible"},
            {M::OutlineHidden, "OutlineHidden"},
            {M::OutlineAndSilhouette, "OutlineAndSilhouette"},
            {M::SilhouetteOnly, "SilhouetteOnly"}};
}
