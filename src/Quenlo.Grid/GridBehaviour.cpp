/*
 * Answers questions about a board from a list of its cells, gathered on first need and then kept.
 * Only the membership is cached: counts and lookups read each cell's current flag. Unlock passes
 * the new level on as an event and drops the old one.
 */
#include "src/Quenlo.Grid/GridBehaviour.h"

#include "engine/core/SceneObject.h"
#include "src/Quenlo.Grid/CellTransform.h"
#include "src/Quenlo.Grid/GridCell.h"

namespace Quenlo::Grid {

int32_t GridBehaviour::ID() const { return idAttribute ? idAttribute->Value() : 0; }

const std::vector<engine::Ref<GridCell>>& GridBehaviour::Cells() {
    // A flag marks the search as done, so a board without cells is not searched again; cells added
    // later stay out.
    if (!cellsFound) {
        for (auto* cell : Owner().GetComponentsInChildren<GridCell>(true)) cells.emplace_back(cell);
        cellsFound = true;
    }
    return cells;
}

bool GridBehaviour::CellIsActive(const glm::ivec3& position) {
    // The whole vector is compared, so the caller's y must match too; it is 0 after SetPosition.
    for (auto& ref : Cells())
        if (auto* cell = ref.Get();
            cell && cell->Active() && cell->CellTransformOf() && cell->CellTransformOf()->Position() == position)
            return true;
    return false;
}

int32_t GridBehaviour::TotalTilesUnlocked() {
    int32_t count = 0;
    for (auto& ref : Cells())
        if (auto* cell = ref.Get(); cell && cell->Active()) ++count;
    return count;
}

void GridBehaviour::Unlock(int32_t, int32_t levelUnlocked) { OnPlayerLevelUpEvent.Invoke(levelUnlocked); }

void GridBehaviour::Describe(engine::Schema<GridBehaviour>& s) {
    s.Field("level", &GridBehaviour::level)
        .Field("drawPositionLabels", &GridBehaviour::drawPositionLabels)
        .Field("levelUpgrade", &GridBehaviour::levelUpgrade)
        .Field("idAttribute", &GridBehaviour::idAttribute);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::GridBehaviour, "Quenlo.Grid.GridBehaviour", engine::Behaviour)
