// Reads the walkable-world geometry of one object: its enabled solid colliders and mesh renderers, as
// world-space triangles wound the way the mesh builder expects (counter-clockwise seen from outside).
#pragma once

#include "engine/navigation/NavMeshData.h"

namespace engine {
class SceneObject;
}

namespace engine::detail {

NavGeometry CollectGeometry(const SceneObject& object);

}  // namespace engine::detail
