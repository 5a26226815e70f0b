#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/Types.h"
#include "engine/navigation/NavigationSystem.h"

ENGINE_REGISTER_TYPE(engine::NavMeshObstacle, "NavMeshObstacle", engine::Behaviour)

namespace engine {

void NavMeshObstacle::Describe(Schema<NavMeshObstacle>& s) {
    s.Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height)
        .Field("carving", &NavMeshObstacle::carving)
        .Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold)
        .Field("carvingTimeToStationary", &NavMeshObstacle::carvingTimeToStationary);
}

void NavMeshObstacle::OnEnable() { GetRuntime().Service<NavigationSystem>().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
    if (auto* system = GetRuntime().FindService<NavigationSystem>()) system->RemoveObstacle(*this);
}

}  // namespace engine
