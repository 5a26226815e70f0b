// A random point inside a box.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace QenBoundsExtensions {

// The centre plus a uniform offset within the extents, drawn x, then z, then y; with ignoreY the point
// keeps the centre's height and no y offset is drawn.
inline engine::Vec3 RandomPointInBounds(const engine::Bounds& bounds, bool ignoreY) {
    const engine::Vec3& e = bounds.extents;
    const float x = engine::Random::Range(-e.x, e.x);
    const float z = engine::Random::Range(-e.z, e.z);
    const float y = ignoreY ? 0.f : engine::Random::Range(-e.y, e.y);
    return bounds.center + engine::Vec3(x, y, z);
}

}  // namespace QenBoundsExtensions
