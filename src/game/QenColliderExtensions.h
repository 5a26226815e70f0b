// Fits a box, sphere, capsule or character controller to the bounds of an object's meshes or colliders.
#pragma once

#include <vector>

#include "engine/core/Bounds.h"

namespace engine {
class Collider;
}

namespace QenColliderExtensions {

// Fits the collider to the union of the bounds; an empty list changes nothing.
void AutosizeColliderToBounds(engine::Collider& collider, const std::vector<engine::Bounds>& bounds);
// Mesh renderers, then skinned mesh renderers, then colliders (this one included) on its object and below.
void AutosizeCollider(engine::Collider& collider);
void AutosizeColliderOnlyMeshes(engine::Collider& collider);
// The colliders on its object and below other than this one; none left changes nothing.
void AutosizeColliderOnlyColliders(engine::Collider& collider);

}  // namespace QenColliderExtensions
