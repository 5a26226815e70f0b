/*
 * Converts Euler degrees to quaternions and back, with both directions sharing one rotation order.
 */
#include "engine/core/Math.h"

#include <glm/gtc/constants.hpp>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, kRight);
    Quat qy = glm::angleAxis(r.y, kUp);
    Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of the Y * X * Z composition above.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = sx < -1.f ? -1.f : (sx > 1.f ? 1.f : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis, so z becomes 0 and y takes the
        // whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    auto wrap = [](float a) { return a < 0.f ? a + 360.f : a; };
    return {wrap(deg.x), wrap(deg.y), wrap(deg.z)};
}

}  // namespace engine
