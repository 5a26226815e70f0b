/*
 * Decides whether a customer spot is open and lowers its customer count when someone leaves.
 * CheckInteractionArea switches the whole object on or off, and ShelfVisual calls it repeatedly
 * while the scene settles, so a spot that was closed can open again.
 */
#include "src/game/Shelves/ShelfInteractionArea.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Shelves {

void ShelfInteractionArea::Box::Describe(engine::Schema<Box>& s) {
    s.Field("center", &Box::center).Field("extents", &Box::extents);
}

void ShelfInteractionArea::Awake() {
    collider.Reset(GetComponent<engine::Collider>());
    shelf.Reset(Owner().GetComponentInParent<Shelves::Shelf>(true));
}

// The offset is added without the object's rotation or scale, and the query box is not turned
// either, so bounds are read along world axes.
engine::Vec3 ShelfInteractionArea::OverlapCenter() const { return Owner().GetTransform().Position() + bounds.center; }

void ShelfInteractionArea::CheckInteractionArea() {
    auto& object = Owner();
    const engine::Vec3 position = object.GetTransform().Position();
    if (alwaysLocked || !engine::NavMesh::SamplePosition(position, 1.f)) {
        object.SetActive(false);
        return;
    }
    // Covers a call that comes before Awake has filled the reference.
    if (!collider) collider.Reset(GetComponent<engine::Collider>());
    auto hits = engine::Physics::OverlapBox(OverlapCenter(), bounds.extents, engine::Quat(1, 0, 0, 0),
                                            Shelves::Shelf::ShelfParameters().interactionAreaBlockingLayers,
                                            engine::QueryTriggers::Ignore);
    engine::SceneObject* parent = object.ParentObject();
    engine::Collider* parentCollider = parent ? parent->GetComponent<engine::Collider>() : nullptr;
    // The spot's own collider and its parent's may overlap the box and would otherwise keep the
    // spot closed.
    std::erase_if(hits, [&](engine::Collider* hit) { return hit == collider.Get() || hit == parentCollider; });
    object.SetActive(hits.empty());
}

void ShelfInteractionArea::OnTriggerExit(engine::Collider& other) {
    const uint32_t customers = Shelves::Shelf::ShelfParameters().customerLayers;
    // The mask holds one bit per layer: for layer 3 the test is against 1 << 3 = 8. The setter
    // turns a negative count into 0.
    if (customers & (1u << other.Owner().Layer())) SetCustomersInArea(customersInArea - 1);
}

void ShelfInteractionArea::Describe(engine::Schema<ShelfInteractionArea>& s) {
    s.Field("alwaysLocked", &ShelfInteractionArea::alwaysLocked).Field("bounds", &ShelfInteractionArea::bounds);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::ShelfInteractionArea, "Quenlo.Tillbrook.Shelves.ShelfInteractionArea",
                     engine::Behaviour)
