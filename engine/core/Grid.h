// A layout grid on a scene object: world positions to whole cells and back, in the object's own space. An
// axis whose cell size is 0 is flat: every position lies in cell 0 on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace engine {

class Grid : public Component {
public:
    Vec3 cellSize{1.f, 1.f, 1.f};

    glm::ivec3 WorldToCell(const Vec3& world) const;
    // The world position of the cell's corner.
    Vec3 CellToWorld(const glm::ivec3& cell) const;

    static void Describe(Schema<Grid>& s);
};

}  // namespace engine
