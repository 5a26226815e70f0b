// Renderers: what the window draws for an object. Each has a list of shared materials; reading
// Materials() (or GetMaterial()) the first time gives the renderer copies of its own, so a change there
// leaves the shared asset and other renderers untouched. SharedMaterials() never copies. A property block
// overrides properties for this renderer only, without a copy.
//
// Registered types: "Renderer" (base), "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer", "MeshFilter".
#pragma once

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/ColorTargets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// Animation and tweens tint a renderer through its own material's main colour (a sprite renderer: its tint).
class Renderer : public Behaviour, public ColorTarget {
public:
    // The materials as assigned (null for an empty or destroyed slot); no copies are made.
    std::vector<Material*> SharedMaterials() const;
    Material* SharedMaterial() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    void SetSharedMaterial(Material* material);

    // This renderer's own materials: each slot holding a material it does not own yet is given a copy
    // (named "<name> (Instance)") that replaces it in the slot.
    std::vector<Material*> Materials();
    // The first slot's own material (copied as above), or nullptr without materials.
    Material* GetMaterial();
    // Assigns as given, without copies (as the setters of shared materials do).
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    size_t MaterialCount() const { return materials_.size(); }
    // Whether the material is a copy this renderer made.
    bool OwnsMaterial(const Material* material) const;

    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }

    // White without a material; setting gives the renderer its own copy first.
    Color TargetColor() const override;
    void SetTargetColor(const Color& c) override;

    // Bounds in the object's space, and the world box around them.
    virtual Bounds LocalBounds() const { return Bounds(); }
    virtual Bounds GetBounds() const;

    static void Describe(Schema<Renderer>& s);

protected:
    Renderer() = default;
    // Registers with the runtime's render registry while enabled; overrides call these first.
    void OnEnable() override;
    void OnDisable() override;
    // Frees this renderer's copies that no other renderer uses any more.
    void OnDestroy() override;

private:
    // The slot's material, first replaced by a copy of this renderer's own unless it is one already.
    Material* OwnMaterialIn(Ref<Material>& slot);

    std::vector<Ref<Material>> materials_;
    std::vector<Ref<Material>> instances_;
    MaterialPropertyBlock block_;
};

// Which mesh an object shows; its MeshRenderer draws it.
class MeshFilter : public Component {
public:
    Ref<Mesh> sharedMesh;  // authored
    static void Describe(Schema<MeshFilter>& s);
};

class MeshRenderer : public Renderer {
public:
    // The mesh filter's mesh bounds.
    Bounds LocalBounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
public:
    Ref<Mesh> sharedMesh;  // authored
    Bounds LocalBounds() const override;
    static void Describe(Schema<SkinnedMeshRenderer>& s);
};

// Simple draws the sprite at its own size; Sliced draws it into `size`, keeping the sprite's borders.
enum class SpriteDrawMode { Simple, Sliced };
inline EnumNames<SpriteDrawMode> DescribeEnum(SpriteDrawMode) {
    return {{SpriteDrawMode::Simple, "Simple"}, {SpriteDrawMode::Sliced, "Sliced"}};
}

class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;  // authored
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1.f, 1.f};  // world units, when sliced
    Color color;          // authored: tint
    bool flipX = false;
    bool flipY = false;
    int32_t sortingOrder = 0;

    Color TargetColor() const override { return color; }
    void SetTargetColor(const Color& c) override { color = c; }

    // The drawn width and height in world units: the sprite's own when simple, `size` when sliced.
    Vec2 DrawSize() const;
    // The drawn rectangle in world units around the sprite's pivot, in the XY plane.
    Bounds LocalBounds() const override;
    static void Describe(Schema<SpriteRenderer>& s);
};

}  // namespace engine
