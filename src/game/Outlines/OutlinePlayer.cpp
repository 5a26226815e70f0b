#include "src/game/Outlines/OutlinePlayer.h"

#include <algorithm>
#include <numeric>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Outlines/OutlinesManager.h"

using engine::Material;
using engine::Mesh;
using engine::Vec3;

namespace {
// The components of the object and of its children that are active themselves up to the object. While a
// scene loads, the children are not active in the hierarchy yet when the parent wakes, so the hierarchy
// flag cannot tell.
template <class T>
std::vector<T*> InActiveChildren(const engine::SceneObject& root) {
    std::vector<T*> out;
    for (T* c : root.GetComponentsInChildren<T>(true)) {
        bool active = true;
        for (const engine::SceneObject* o = &c->Owner(); o && active; o = o->ParentObject()) {
            active = o->ActiveSelf();
            if (o == &root) break;
        }
        if (active) out.push_back(c);
    }
    return out;
}
}  // namespace

void OutlinePlayer::SetOutlineMode(Mode mode) {
    outlineMode = mode;
    needsUpdate = true;
}

void OutlinePlayer::SetOutlineColor(const engine::Color& color) {
    outlineColor = color;
    needsUpdate = true;
}

void OutlinePlayer::SetOutlineWidth(float width) {
    outlineWidth = width;
    needsUpdate = true;
}

Material* OutlinePlayer::PrivateCopy(const char* path, const char* name) {
    auto* database = GetRuntime().FindService<engine::AssetDatabase>();
    const Material* shared = database ? database->Load<Material>(path) : nullptr;
    Material* copy;
    if (shared) {
        copy = GetRuntime().CopyAsset(*shared);
    } else {
        // Without the authored material the outline still keeps its properties, so it draws once the
        // content is mended and the rest of the object is unaffected.
        engine::Log::Error(std::string("OutlinePlayer: no material at \"") + path + "\"");
        copy = GetRuntime().CreateAsset<Material>();
    }
    copy->SetName(name);
    return copy;
}

void OutlinePlayer::Awake() {
    renderers.clear();
    for (engine::Renderer* r : InActiveChildren<engine::Renderer>(Owner())) renderers.emplace_back(r);
    outlineMaskMaterial.Reset(PrivateCopy("Materials/OutlineMask", "OutlineMask (Instance)"));
    outlineFillMaterial.Reset(PrivateCopy("Materials/OutlineFill", "OutlineFill (Instance)"));
    // One group per outlined object, so the window keeps each object's mask to its own outline.
    static int32_t nextGroup = 0;
    const float group = static_cast<float>(++nextGroup % (1 << 24));
    outlineMaskMaterial->SetFloat("_OutlineGroup", group);
    outlineFillMaterial->SetFloat("_OutlineGroup", group);
    LoadSmoothNormals();
    needsUpdate = true;
}

std::vector<Vec3> OutlinePlayer::SmoothNormals(const Mesh& mesh) {
    const std::vector<Vec3>& positions = mesh.Vertices();
    std::vector<Vec3> result = mesh.Normals();
    result.resize(positions.size(), Vec3(0.f));
    std::vector<size_t> order(positions.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto before = [&](size_t a, size_t b) {
        const Vec3 &p = positions[a], &q = positions[b];
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        return p.z < q.z;
    };
    std::stable_sort(order.begin(), order.end(), before);
    for (size_t first = 0; first < order.size();) {
        size_t last = first + 1;
        while (last < order.size() && positions[order[last]] == positions[order[first]]) ++last;
        if (last - first > 1) {
            Vec3 sum(0.f);
            for (size_t k = first; k < last; ++k) sum += result[order[k]];
            // Opposed normals cancel out; a zero vector leaves the outline unpushed there instead of NaN.
            const float length = glm::length(sum);
            const Vec3 smooth = length > 0.f ? sum / length : Vec3(0.f);
            for (size_t k = first; k < last; ++k) result[order[k]] = smooth;
        }
        first = last;
    }
    return result;
}

void OutlinePlayer::LoadSmoothNormals() {
    bool warned = false;
    for (engine::MeshFilter* filter : InActiveChildren<engine::MeshFilter>(Owner())) {
        Mesh* mesh = filter->sharedMesh.Get();
        if (!mesh || !registeredMeshes.insert(mesh->InstanceId()).second) continue;
        Quenlo::OutlinesManager* manager = Quenlo::OutlinesManager::Instance();
        Quenlo::OutlineCache* cache = manager ? manager->Cache.Get() : nullptr;
        std::vector<Vec3> normals;
        if (!cache) {
            if (!warned)
                engine::Log::Warning("OutlinePlayer: no OutlinesManager with a cache; smoothed normals of \"" +
                                     Owner().Name() + "\" are computed uncached");
            warned = true;
            normals = SmoothNormals(*mesh);
        } else if (int index = cache->CheckIfExitsMesh(mesh); index == -1) {
            normals = SmoothNormals(*mesh);
            cache->SetBakeValues(mesh, normals);
        } else {
            normals = cache->GetBakeValues(index);
        }
        mesh->SetUVs(3, normals);
    }
    for (engine::SkinnedMeshRenderer* skinned : InActiveChildren<engine::SkinnedMeshRenderer>(Owner())) {
        Mesh* mesh = skinned->sharedMesh.Get();
        if (!mesh || !registeredMeshes.insert(mesh->InstanceId()).second) continue;
        mesh->SetUVs(3, std::vector<engine::Vec2>(mesh->VertexCount(), engine::Vec2(0.f)));
    }
}

void OutlinePlayer::OnEnable() {
    Material* mask = outlineMaskMaterial.Get();
    Material* fill = outlineFillMaterial.Get();
    if (!mask || !fill) return;
    fill->renderQueue = renderQueue;
    for (auto& ref : renderers) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        std::vector<Material*> list = r->SharedMaterials();
        list.push_back(mask);
        list.push_back(fill);
        r->SetMaterials(list);
    }
}

void OutlinePlayer::OnDisable() {
    for (auto& ref : renderers) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        std::vector<Material*> list = r->SharedMaterials();
        for (Material* copy : {outlineMaskMaterial.Get(), outlineFillMaterial.Get()}) {
            if (!copy) continue;
            auto it = std::find(list.begin(), list.end(), copy);
            if (it != list.end()) list.erase(it);
        }
        r->SetMaterials(list);
    }
}

void OutlinePlayer::OnDestroy() {
    for (auto* copy : {&outlineMaskMaterial, &outlineFillMaterial}) {
        if (Material* m = copy->Get()) GetRuntime().Destroy(m);
        copy->Reset();
    }
}

void OutlinePlayer::Update() {
    if (!needsUpdate) return;
    needsUpdate = false;
    UpdateMaterialProperties();
}

void OutlinePlayer::UpdateMaterialProperties() {
    Material* mask = outlineMaskMaterial.Get();
    Material* fill = outlineFillMaterial.Get();
    if (!mask || !fill) return;
    fill->SetColor("_OutlineColor", outlineColor);
    float maskTest, fillTest, width = outlineWidth;
    switch (outlineMode) {
        case Mode::OutlineAll:
            maskTest = kAlways, fillTest = kAlways;
            break;
        case Mode::OutlineVisible:
            maskTest = kAlways, fillTest = kLessEqual;
            break;
        case Mode::OutlineHidden:
            maskTest = kAlways, fillTest = kGreater;
            break;
        case Mode::OutlineAndSilhouette:
            maskTest = kLessEqual, fillTest = kAlways;
            break;
        case Mode::SilhouetteOnly:
            maskTest = kLessEqual, fillTest = kGreater, width = 0.f;
            break;
        default:
            return;
    }
    mask->SetFloat("_ZTest", maskTest);
    fill->SetFloat("_ZTest", fillTest);
    fill->SetFloat("_OutlineWidth", width);
}

void OutlinePlayer::Describe(engine::Schema<OutlinePlayer>& s) {
    s.Field("renderQueue", &OutlinePlayer::renderQueue)
        .Field("outlineMode", &OutlinePlayer::outlineMode)
        .Field("outlineColor", &OutlinePlayer::outlineColor)
        .Field("outlineWidth", &OutlinePlayer::outlineWidth)
        .Field("precomputeOutlines", &OutlinePlayer::precomputeOutlines)
        .Field("bakeKeys", &OutlinePlayer::bakeKeys)
        .Field("bakeValues", &OutlinePlayer::bakeValues);
}

ENGINE_REGISTER_TYPE(OutlinePlayer, "OutlinePlayer", engine::Behaviour)
