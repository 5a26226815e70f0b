/*
 * Finds out whether a box stands on the spot by testing the space of the spot's own collider
 * against the box layers. Each IsOccupied call queries physics anew and stores the answer, which
 * LastResult returns without a query.
 */
#include "src/game/Interactables/BoxSpawnSpot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Interactables {

void BoxSpawnSpot::Awake() { collider.Reset(GetComponent<engine::Collider>()); }

bool BoxSpawnSpot::IsOccupied() {
    for (auto& hit : hits) hit.Reset();
    auto* own = collider.Get();
    // A spot without a collider has no space to test and counts as free.
    if (!own) {
        isOccupied = false;
        return false;
    }
    const engine::Bounds bounds = own->Bounds();
    const uint32_t layers = Singletons::SceneParameters::GetSceneParameters().boxesSpawnInfo.boxLayers;
    const int found = engine::Physics::OverlapBoxNonAlloc(
        bounds.center, bounds.extents, hits, Owner().GetTransform().Rotation(), layers, engine::QueryTriggers::Collide);
    // Only the number of hits matters, so one overlap is enough.
    isOccupied = found > 0;
    return isOccupied;
}

void BoxSpawnSpot::Describe(engine::Schema<BoxSpawnSpot>&) {}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::BoxSpawnSpot, "Quenlo.Tillbrook.Interactables.BoxSpawnSpot",
                     engine::Behaviour)
