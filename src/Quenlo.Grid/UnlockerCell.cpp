/*
 * Passes an animated unlock on to the GridCell found on the same object; Awake looks it up only if
 * none is set yet, and without one AnimationUnlock does nothing.
 */
#include "src/Quenlo.Grid/UnlockerCell.h"

#include "engine/core/SceneObject.h"
#include "src/Quenlo.Grid/GridCell.h"

namespace Quenlo::Grid {

void UnlockerCell::Awake() {
    if (!gridCell) gridCell.Reset(GetComponent<GridCell>());
}

void UnlockerCell::AnimationUnlock() {
    if (auto* cell = gridCell.Get()) cell->UpdateWithData(false);
}

void UnlockerCell::Describe(engine::Schema<UnlockerCell>& s) {
    s.Field("cameraOrder", &UnlockerCell::cameraOrder).Field("level", &UnlockerCell::level);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::UnlockerCell, "Quenlo.Grid.UnlockerCell", engine::Behaviour)
