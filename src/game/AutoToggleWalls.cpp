/*
 * Decides for each listed wall whether it is active, by casting a box from the centre collider's
 * position and looking for other colliders. A pass over the walls starts from Awake when
 * tryRaycastAtCreation is set, from RaycastIfTransformChanged when the object has moved, or from a
 * direct call. RaycastDirection gives the answer for one wall and its result goes straight into
 * SetActive.
 */
#include "src/game/AutoToggleWalls.h"

#include "engine/core/Types.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Physics.h"
#include "src/Quenlo.Utils/QenCollectionExtensions.h"

namespace Quenlo::Tillbrook {

void AutoToggleWalls::Awake() {
    if (tryRaycastAtCreation) TryRaycastingForAdjacentWalls();
}

void AutoToggleWalls::TryRaycastingForAdjacentWalls() {
    if (QenICollectionExtensions::IsInvalidOrEmpty(walls)) return;
    for (auto& entry : walls) {
        engine::SceneObject* wall = entry.Get();
        if (!wall) continue;
        // A wall whose forward is (0, 0, 1) is tested along (0, 0, -1). Hidden walls are tested
        // too, so a later pass can show them again.
        wall->SetActive(RaycastDirection(-wall->GetTransform().Forward()));
    }
}

bool AutoToggleWalls::RaycastDirection(const engine::Vec3& direction) {
    // Checked before the centre, so this flag hides the walls even when no centre is set.
    if (disableAllWalls) return false;
    engine::Collider* center = raycastCenter.Get();
    // Without a centre there is nothing to cast from: the wall stays shown.
    if (!center) return true;
    const engine::Vec3 origin = center->GetTransform().Position();
    // All hits are gathered because the cast starts at the centre collider, which may itself be
    // among them. The identity rotation keeps the box aligned to the world axes however the object
    // is turned, and trigger colliders count as hits.
    const auto hits =
        engine::Physics::BoxCastAll(origin, engine::Vec3(boxcastExtents), direction, engine::Quat(1.f, 0.f, 0.f, 0.f),
                                    maxDistance, raycastLayers, engine::QueryTriggers::Collide);
    bool found = false;
    // Only the centre collider is exempt. Another collider of the same building, if its layer is
    // in raycastLayers, counts as a neighbour.
    for (auto& hit : hits)
        if (hit.collider.Get() && hit.collider.Get() != center) found = true;
    // Green means a neighbour was found and the wall hides, red means the way is free. The line
    // marks the path of the box's centre, not its width.
    if (debug)
        engine::DebugDraw::Line(origin, origin + direction * maxDistance,
                                found ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1}, 1.f);
    return !found;
}

void AutoToggleWalls::RaycastIfTransformChanged() {
    // Watches this object's own pose with an exact comparison, so a neighbour that moves does not
    // trigger a new pass.
    const engine::Vec3 position = GetTransform().Position();
    const engine::Quat rotation = GetTransform().Rotation();
    if (position == lastPosition && rotation == lastRotation) return;
    lastPosition = position;
    lastRotation = rotation;
    TryRaycastingForAdjacentWalls();
}

// lastPosition and lastRotation are left out, being values that RaycastIfTransformChanged fills in
// at run time.
void AutoToggleWalls::Describe(engine::Schema<AutoToggleWalls>& s) {
    s.Field("disableAllWalls", &AutoToggleWalls::disableAllWalls)
        .Field("tryRaycastAtCreation", &AutoToggleWalls::tryRaycastAtCreation)
        .Field("onlyRaycastIfTransformChanged", &AutoToggleWalls::onlyRaycastIfTransformChanged)
        .Field("boxcastExtents", &AutoToggleWalls::boxcastExtents)
        .Field("maxDistance", &AutoToggleWalls::maxDistance)
        .Field("raycastLayers", &AutoToggleWalls::raycastLayers)
        .Field("raycastCenter", &AutoToggleWalls::raycastCenter)
        .Field("walls", &AutoToggleWalls::walls)
        .Field("debug", &AutoToggleWalls::debug);
    s.Method("TryRaycastingForAdjacentWalls", &AutoToggleWalls::TryRaycastingForAdjacentWalls)
        .Method("RaycastIfTransformChanged", &AutoToggleWalls::RaycastIfTransformChanged);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::AutoToggleWalls, "Quenlo.Tillbrook.AutoToggleWalls", engine::Behaviour)
