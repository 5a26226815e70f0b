/*
 * Collects a cell's storable components into one list, and fits a board's outside colliders one at
 * a time by index. The collector fills links that are still empty from its own object and its
 * parents.
 */
#include "src/Quenlo.Grid/GridExtras.h"

#include "engine/core/SceneObject.h"
#include "src/Quenlo.Grid/CellTransform.h"
#include "src/Quenlo.Grid/GridBehaviour.h"

namespace Quenlo::Grid {

void CellSave::Awake() {
    if (!cellTransform) cellTransform.Reset(GetComponent<CellTransform>());
    if (!gridBehaviour) gridBehaviour.Reset(GetComponentInParent<GridBehaviour>(true));
    // Inactive children count too, but the list can hold only those that are components.
    for (auto* data : Owner().GetComponentsInChildren<IPersistenceData>(true))
        if (auto* component = dynamic_cast<engine::Component*>(data)) persistent.emplace_back(component);
}

void GridOutsideCollider::UpdateColliderAndTrigger(int index, engine::Vec3 size, engine::Vec3 center) {
    // An index outside the list or a slot without a live collider is ignored.
    if (index < 0 || static_cast<size_t>(index) >= colliders.size()) return;
    auto* collider = colliders[static_cast<size_t>(index)].Get();
    if (!collider) return;
    auto& t = collider->Owner().GetTransform();
    // The size becomes the scale of the collider's object, not a field of the collider, so
    // children of that object scale with it.
    t.SetLocalScale(size);
    t.SetLocalPosition(center);
}

void GridOutsideCollider::Describe(engine::Schema<GridOutsideCollider>& s) {
    s.Field("gridBehaviour", &GridOutsideCollider::gridBehaviour)
        .Field("grid", &GridOutsideCollider::grid)
        .Field("colliders", &GridOutsideCollider::colliders);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::CellSave, "Quenlo.Grid.CellSave", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Grid::GridOutsideCollider, "Quenlo.Grid.GridOutsideCollider", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Grid::GridXPValues, "Quenlo.Grid.GridXPValues", engine::DataAsset)
