/*
 * Turns whole grid coordinates into a local position at the centre of a cell. Setting a position
 * stores it, tells the listeners and then moves the transform; Awake runs only the move. Neighbour
 * tests compare the stored coordinates, not the transforms.
 */
#include "src/Quenlo.Grid/CellTransform.h"

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Quenlo::Grid {

void CellTransform::SetPosition(const glm::ivec3& p) {
    position = p;
    // The overload rewrites position with y as 0, so (2, 5, 3) ends as (2, 0, 3).
    SetPosition(p.x, p.z);
}

void CellTransform::SetPosition(int32_t x, int32_t y) {
    position = glm::ivec3(x, 0, y);
    // Listeners run before the move: they see the new coordinates but the old transform.
    OnPositionUpdate.Invoke(x, y);
    UpdatePosition();
}

void CellTransform::UpdatePosition() {
    if (!grid) grid.Reset(GetRuntime().FindFirstObjectOfType<engine::Grid>());
    const engine::Vec3 size = grid ? grid->cellSize : engine::Vec3(1.f);
    auto& t = GetTransform();
    // Half a cell is added to reach the centre: size 2 and x 3 give 1 + 6 = 7 before the offset.
    t.SetLocalPosition({size.x * 0.5f + size.x * static_cast<float>(position.x) + offset.x, offset.y,
                        size.z * 0.5f + size.z * static_cast<float>(position.z) + offset.z});
    if (updateRotation) t.SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
}

bool CellTransform::IsNeighbor(const CellTransform& other) const {
    return std::abs(position.x - other.position.x) <= 1 && std::abs(position.z - other.position.z) <= 1;
}

void CellTransform::Describe(engine::Schema<CellTransform>& s) {
    s.Field("grid", &CellTransform::grid)
        .Field("position", &CellTransform::position)
        .Field("offset", &CellTransform::offset)
        .Field("updateRotation", &CellTransform::updateRotation);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::CellTransform, "Quenlo.Grid.CellTransform", engine::Behaviour)
