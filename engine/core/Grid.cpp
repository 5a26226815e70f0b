/*
 * Converts between world points and whole cells through the owner's local space, so moving or
 * turning the owner carries the grid with it.
 */
#include "engine/core/Grid.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace engine {

glm::ivec3 Grid::WorldToCell(const Vec3& world) const {
    const Vec3 local = Owner().GetTransform().InverseTransformPoint(world);
    glm::ivec3 cell{0};
    // floor rather than truncation keeps cells even across zero: at size 2, local -0.5 falls in
    // cell -1.
    for (int axis = 0; axis < 3; ++axis)
        if (cellSize[axis] != 0.f) cell[axis] = static_cast<int>(std::floor(local[axis] / cellSize[axis]));
    return cell;
}

Vec3 Grid::CellToWorld(const glm::ivec3& cell) const {
    return Owner().GetTransform().TransformPoint(Vec3(cell) * cellSize);
}

void Grid::Describe(Schema<Grid>& s) { s.Field("cellSize", &Grid::cellSize); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Grid, "Grid", engine::Component)
