// Vector helpers shared by the two virtual joysticks (the movement strategy's and the game's screen one),
// their deflection among them.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace Quenlo::Inputs::JoystickMath {

inline engine::Vec2 ClampLength(engine::Vec2 v, float maxLength) {
    float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

inline engine::Vec3 ClampLength(engine::Vec3 v, float maxLength) {
    float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

// A stick's deflection: each axis of `offset` over its full-deflection distance (a positive divisor, made
// safe by the caller), clamped to +-axisLimit and left in `axes`, then the whole clamped to length 1.
inline engine::Vec2 Deflection(engine::Vec2 offset, engine::Vec2 fullDeflection, float axisLimit, engine::Vec2& axes) {
    axes = {std::clamp(offset.x / fullDeflection.x, -axisLimit, axisLimit),
            std::clamp(offset.y / fullDeflection.y, -axisLimit, axisLimit)};
    return ClampLength(axes, 1.f);
}

inline engine::Vec2 NormalizedOrZero(engine::Vec2 v) {
    float length = glm::length(v);
    return length > 0.f ? v / length : engine::Vec2(0.f);
}

inline float SmoothStep(float a, float b, float t) {
    float u = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * (3.f * u * u - 2.f * u * u * u);
}

// The drifted centre for the Lerp (1) and SmoothStep (2) smoothings, where t = smoothing factor x frame time;
// any other smoothing adds `plainStep` instead.
inline engine::Vec2 DriftCentre(int smoothing, engine::Vec2 centre, engine::Vec2 target, float t,
                                engine::Vec2 plainStep) {
    switch (smoothing) {
        case 1:
            return centre + (target - centre) * std::clamp(t, 0.f, 1.f);
        case 2:
            return {SmoothStep(centre.x, target.x, t), SmoothStep(centre.y, target.y, t)};
        default:
            return centre + plainStep;
    }
}

}  // namespace Quenlo::Inputs::JoystickMath
