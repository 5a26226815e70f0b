#include "src/game/Outlines/OutlineCache.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

void ListVector3::Describe(engine::Schema<ListVector3>& s) { s.Field("data", &ListVector3::data); }

namespace Quenlo {

namespace {
constexpr const char* kPrefix = "<b><color=green>Outlines Chache</color></b>: ";
}

int OutlineCache::CheckIfExitsMesh(const engine::Mesh* mesh) const {
    if (!mesh) return -1;
    for (size_t i = 0; i < meshs.size(); ++i)
        if (meshs[i].Get() == mesh) return static_cast<int>(i);
    return -1;
}

std::vector<engine::Vec3> OutlineCache::GetBakeValues(int index) const {
    // An authored cache may list more meshes than lists; such an entry serves nothing rather than reading
    // past the end.
    if (index < 0 || static_cast<size_t>(index) >= bakeValues.size()) return {};
    if (logMessages) {
        const engine::Mesh* mesh = static_cast<size_t>(index) < meshs.size() ? meshs[index].Get() : nullptr;
        engine::Log::Info(std::string(kPrefix) + "Save load on mesh:" + (mesh ? mesh->Name() : std::string()));
    }
    return bakeValues[index].data;
}

void OutlineCache::SetBakeValues(engine::Mesh* mesh, std::vector<engine::Vec3> values) {
    const int index = CheckIfExitsMesh(mesh);
    if (index >= 0) {
        if (static_cast<size_t>(index) >= bakeValues.size()) bakeValues.resize(index + 1);
        bakeValues[index].data = std::move(values);
        return;
    }
    // Keep the two lists parallel even when the authored ones were not.
    bakeValues.resize(meshs.size());
    meshs.emplace_back(mesh);
    bakeValues.push_back({std::move(values)});
    if (logMessages) engine::Log::Info(std::string(kPrefix) + "Add to cache mesh:" + (mesh ? mesh->Name() : ""));
}

void OutlineCache::Describe(engine::Schema<OutlineCache>& s) {
    s.Field("meshs", &OutlineCache::meshs)
        .Field("bakeValues", &OutlineCache::bakeValues)
        .Field("logMessages", &OutlineCache::logMessages);
}

}  // namespace Quenlo

ENGINE_REGISTER_TYPE(Quenlo::OutlineCache, "Quenlo.OutlineCache", engine::DataAsset)
