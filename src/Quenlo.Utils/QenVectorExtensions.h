// Vector helpers: authored min-max pairs sampled at random, plane conversions, clamps and the quadratic roots.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace QenVector2Extensions {

// Uniform between x and y, both included.
inline float RandomFloatMinMax(const engine::Vec2& minMax) { return engine::Random::Range(minMax.x, minMax.y); }
inline engine::Vec3 FromPlaneToVector3(const engine::Vec2& v) { return {v.x, 0.f, v.y}; }
// The roots of a·t² + b·t + c for (a, b, c); not-a-number for a negative discriminant.
inline engine::Vec2 QuadraticFormula(const engine::Vec3& equation) {
    const float a = equation.x, b = equation.y, c = equation.z;
    const float root = std::sqrt(b * b - 4.f * a * c);
    return {(-b + root) / (2.f * a), (-b - root) / (2.f * a)};
}
inline float MinXY(const engine::Vec2& v) { return std::min(v.x, v.y); }
inline float MaxXY(const engine::Vec2& v) { return std::max(v.x, v.y); }

}  // namespace QenVector2Extensions

namespace QenVector2IntExtensions {

// From x up to y − 1, or up to y when maxInclusive.
inline int32_t RandomFloatMinMax(const glm::ivec2& minMax, bool maxInclusive) {
    int32_t max = minMax.y;
    if (maxInclusive && max < std::numeric_limits<int32_t>::max()) ++max;
    return engine::Random::Range(minMax.x, max);
}

}  // namespace QenVector2IntExtensions

namespace QenVector3Extensions {

// Defined for a reversed pair too, unlike std::clamp: below min gives min, else above max gives max.
inline float ClampComponent(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }

inline engine::Vec3 Clamp(const engine::Vec3& v, const engine::Vec3& min, const engine::Vec3& max) {
    return {ClampComponent(v.x, min.x, max.x), ClampComponent(v.y, min.y, max.y), ClampComponent(v.z, min.z, max.z)};
}
// Each component uniform between its min and max, drawn x, then y, then z.
inline engine::Vec3 RandomVector3(const engine::Vec3& min, const engine::Vec3& max) {
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}
inline engine::Vec2 ToVector2XZ(const engine::Vec3& v) { return {v.x, v.z}; }

}  // namespace QenVector3Extensions
