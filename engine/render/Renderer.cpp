/*
 * Manages the materials and bounds of drawable components. Slots in materials_ may point at shared
 * assets until Materials(), GetMaterial() or the base SetTargetColor() asks for something to
 * change; OwnMaterialIn then swaps a copy into the slot and records it in instances_. OnDestroy
 * walks that record and destroys the copies no other renderer holds. Subclasses supply
 * LocalBounds, which GetBounds carries into world space through the object's transform.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Renderer::Describe(Schema<Renderer>& s) { s.Field("materials", &Renderer::materials_); }
void MeshFilter::Describe(Schema<MeshFilter>& s) { s.Field("sharedMesh", &MeshFilter::sharedMesh); }
void SkinnedMeshRenderer::Describe(Schema<SkinnedMeshRenderer>& s) {
    s.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
}
void SpriteRenderer::Describe(Schema<SpriteRenderer>& s) {
    s.Field("sprite", &SpriteRenderer::sprite)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (auto& m : materials_) out.push_back(m.Get());
    return out;
}

Material* Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().Get(); }

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    // Copies dropped from the slots here stay in instances_, so OnDestroy can still free them and
    // assigning one back does not copy it again.
    materials_.clear();
    for (auto* m : materials) materials_.emplace_back(m);
}

void Renderer::SetSharedMaterial(Material* material) {
    if (materials_.empty())
        materials_.emplace_back(material);
    else
        materials_.front().Reset(material);
}

bool Renderer::OwnsMaterial(const Material* material) const {
    if (!material) return false;
    for (auto& i : instances_)
        if (i.Get() == material) return true;
    return false;
}

// Works slot by slot: two slots sharing one material end up with two copies, since the second
// still holds the original, which this renderer does not own. An empty slot gives null.
Material* Renderer::OwnMaterialIn(Ref<Material>& slot) {
    Material* m = slot.Get();
    if (!m || OwnsMaterial(m)) return m;
    Material* copy = m->Copy();
    if (!copy) return m;
    copy->SetName(m->Name() + " (Instance)");
    // Drops entries whose copy has been destroyed, so the list does not grow with dead references.
    std::erase_if(instances_, [](const Ref<Material>& r) { return !r; });
    instances_.emplace_back(copy);
    slot.Reset(copy);
    return copy;
}

std::vector<Material*> Renderer::Materials() {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (auto& slot : materials_) out.push_back(OwnMaterialIn(slot));
    return out;
}

Material* Renderer::GetMaterial() { return materials_.empty() ? nullptr : OwnMaterialIn(materials_.front()); }

Color Renderer::TargetColor() const {
    // Reads through the shared accessor, so asking for the colour does not create a copy.
    const Material* m = SharedMaterial();
    return m ? m->MainColor() : Color::White();
}

void Renderer::SetTargetColor(const Color& c) {
    if (Material* m = GetMaterial()) m->SetMainColor(c);
}

void Renderer::OnEnable() { RenderRegistry::Of(GetRuntime()).Add(this); }
void Renderer::OnDisable() {
    if (auto* registry = RenderRegistry::Find()) registry->Remove(this);
}

void Renderer::OnDestroy() {
    // Without copies there is nothing to free, and the search for other renderers is skipped.
    if (instances_.empty()) return;
    auto& rt = GetRuntime();
    auto others = rt.FindObjectsOfType<Renderer>(true);
    for (auto& ref : instances_) {
        Material* m = ref.Get();
        if (!m) continue;
        bool used = false;
        // A copy may have been assigned to another renderer through its setters; destroying it
        // would empty that slot.
        for (auto* r : others)
            if (r != this)
                for (auto& slot : r->materials_) used |= slot.Get() == m;
        if (!used) rt.Destroy(m);
    }
    instances_.clear();
}

Bounds Renderer::GetBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorld()); }

Bounds MeshRenderer::LocalBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr;
    return mesh ? mesh->GetBounds() : Bounds();
}

Bounds SkinnedMeshRenderer::LocalBounds() const {
    Mesh* mesh = sharedMesh.Get();
    return mesh ? mesh->GetBounds() : Bounds();
}

Vec2 SpriteRenderer::DrawSize() const {
    // Sliced ignores the sprite's own size and raises negative sides to zero: (-1, 2) gives (0,
    // 2).
    if (drawMode == SpriteDrawMode::Sliced) return glm::max(size, Vec2(0.f));
    Sprite* s = sprite.Get();
    return s ? s->WorldSize() : Vec2(0.f);
}

Bounds SpriteRenderer::LocalBounds() const {
    Sprite* s = sprite.Get();
    if (!s) return Bounds();
    const Vec2 drawn = DrawSize();
    Vec2 pivot = s->pivot;
    // Flipping mirrors the pivot, so the rectangle moves to its other side: an x pivot of 0.25
    // becomes 0.75, and with a width of 4 the centre lies at (0.5 - 0.75) * 4 = -1 instead of 1.
    if (flipX) pivot.x = 1.f - pivot.x;
    if (flipY) pivot.y = 1.f - pivot.y;
    Vec3 centre((0.5f - pivot.x) * drawn.x, (0.5f - pivot.y) * drawn.y, 0.f);
    return Bounds(centre, Vec3(drawn, 0.f));
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Renderer, "Renderer", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::MeshFilter, "MeshFilter", engine::Component)
ENGINE_REGISTER_TYPE(engine::MeshRenderer, "MeshRenderer", engine::Renderer)
ENGINE_REGISTER_TYPE(engine::SkinnedMeshRenderer, "SkinnedMeshRenderer", engine::Renderer)
ENGINE_REGISTER_TYPE(engine::SpriteRenderer, "SpriteRenderer", engine::Renderer)
