// The land board: its cells laid on the layout grid, the player level that opens them and the id that
// keeps its stored state apart from other boards.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Grid {

class GridCell;

class GridBehaviour : public engine::Behaviour {
public:
    engine::Event<int32_t> OnPlayerLevelUpEvent;
    engine::Event<int32_t, int32_t, bool> OnActive;  // declared for listeners; never raised
    // A cell of any board became or was restored active: board, x, z, restored.
    static inline engine::Event<GridBehaviour*, int32_t, int32_t, bool> OnActiveCell;
    int32_t level = 0;
    bool drawPositionLabels = false;
    engine::Ref<Quenlo::Upgrades::Upgrade> levelUpgrade;
    engine::Ref<Quenlo::Upgrades::IntAttribute> idAttribute;

    int32_t ID() const;
    // Every cell below the board, inactive ones included; looked up once.
    const std::vector<engine::Ref<GridCell>>& Cells();
    Quenlo::Upgrades::Upgrade* LevelUpgrade() const { return levelUpgrade.Get(); }
    int32_t PlayerLevel() const { return levelUpgrade ? levelUpgrade->Level() : 0; }
    bool CellIsActive(const glm::ivec3& position);
    int32_t TotalTilesUnlocked();
    void Unlock(int32_t oldValue, int32_t levelUnlocked);
    void SetLevel(int32_t value) { level = value; }

    static void Describe(engine::Schema<GridBehaviour>& s);

private:
    std::vector<engine::Ref<GridCell>> cells;
    bool cellsFound = false;
};

}  // namespace Quenlo::Grid
