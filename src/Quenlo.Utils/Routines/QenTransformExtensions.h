// Eased moves, rotations, scalings and following of a transform: smoothstep on the scaled game clock,
// snapping to the target at the end. A routine whose transform is destroyed meanwhile ends silently.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace QenTransformExtensions {

// The eased fraction of elapsed / duration: 3x^2 - 2x^3, x and the result clamped to [0, 1].
float EasedFraction(double elapsed, float duration);

engine::Routine SmoothMovement(engine::Transform& transform, engine::Vec3 position, float duration);
engine::Routine SmoothLocalMovement(engine::Transform& transform, engine::Vec3 position, float duration);
engine::Routine SmoothLocalScale(engine::Transform& transform, engine::Vec3 localScale, float duration);
engine::Routine SmoothRotation(engine::Transform& transform, engine::Quat rotation, float duration);
// Closes in on the target's current position; ends silently when the target is gone.
engine::Routine SmoothFollow(engine::Transform& transform, engine::Transform* followTarget, float duration);
engine::Routine SmoothMovementAndLocalScale(engine::Transform& transform, engine::Vec3 position,
                                            engine::Vec3 localScale, float duration);
engine::Routine SmoothMovementAndRotation(engine::Transform& transform, engine::Vec3 position, engine::Quat rotation,
                                          float duration);

}  // namespace QenTransformExtensions
