// The market floor's grid of sectors: cell objects under the grid name the sector product of their cell,
// so anything in the market can ask which sector it stands in; the grid also announces opened sectors.
#pragma once

#include <vector>

#include "engine/core/Grid.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Inputs/Utils/Singleton.h"
#include "src/game/Interactables/ISectorGrid.h"

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook::Grids {

class MarketCell;

class MarketGrid : public Quenlo::Inputs::Utils::Singleton<MarketGrid>, public Interactables::ISectorGrid {
public:
    engine::Ref<engine::Grid> grid;
    std::vector<engine::Ref<MarketCell>> cells;

    // OnSectorUnlock is the stock areas' and sectors' event (ISectorGrid).

    bool TryGetResourceFromPosition(const engine::Vec3& position, Quenlo::Bank::Resource*& resource) const override;
    // Open when its sector expansion is paid off, or when no sector expansion holds that product.
    static bool IsSectorUnlock(const Quenlo::Bank::Resource* resource);
    void UnlockSector(Quenlo::Bank::Resource* resource);
    // Every sector selection in the loaded scenes, inactive ones too, asks this grid again.
    void SendUpdates();
    // The first child of `parent` (or root object of the active scene without one) standing in the cell.
    static engine::SceneObject* GetObjectInCell(const engine::Grid& grid, engine::Transform* parent,
                                                const glm::ivec3& cell, const engine::Vec3& anchor);

    const std::vector<engine::Ref<MarketCell>>& Cells() const { return cells; }

    static void Describe(engine::Schema<MarketGrid>& s);

protected:
    // Replaces the singleton base's creation step: no duplicate check, no keeping across loads.
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleExpansion(Interactables::ExpansionBuyable* expansion);
};

}  // namespace Quenlo::Tillbrook::Grids
