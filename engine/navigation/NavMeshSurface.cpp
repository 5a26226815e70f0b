#include "engine/navigation/NavMeshSurface.h"

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Types.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"

ENGINE_REGISTER_TYPE(engine::NavMeshSurface, "NavMeshSurface", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::NavigationStatic, "NavigationStatic", engine::Behaviour)

namespace engine {

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Describe(Schema<NavMeshSurface>& s) {
    s.Field("layerMask", &NavMeshSurface::layerMask)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("tileSize", &NavMeshSurface::tileSize);
}

void NavMeshSurface::OnEnable() { GetRuntime().Service<NavigationSystem>().AddSurface(*this); }

void NavMeshSurface::OnDisable() {
    if (auto* system = GetRuntime().FindService<NavigationSystem>()) system->RemoveSurface(*this);
}

bool NavMeshSurface::HasMesh() const {
    if (auto* system = GetRuntime().FindService<NavigationSystem>()) system->Flush();
    if (!data_) return false;
    const dtNavMesh* mesh = data_->Mesh();
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header && tile->header->polyCount > 0) return true;
    return false;
}

void NavMeshSurface::Rebuild() { needsBake_ = true; }

NavigationStatic::NavigationStatic() = default;
NavigationStatic::~NavigationStatic() = default;

void NavigationStatic::OnEnable() { GetRuntime().Service<NavigationSystem>().AddStatic(*this); }

void NavigationStatic::OnDisable() {
    if (auto* system = GetRuntime().FindService<NavigationSystem>()) system->RemoveStatic(*this);
}

}  // namespace engine
