#include "src/game/Grids/MarketGrid.h"

#include "engine/core/Runtime.h"
#include "src/game/Grids/MarketCell.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"

namespace Quenlo::Tillbrook::Grids {

using Interactables::ExpansionBuyable;
using Sectors::BuyableSectorBehavior;

void MarketGrid::Awake() { ExpansionBuyable::OnAnyExpansion.Add(this, &MarketGrid::HandleExpansion); }

void MarketGrid::OnDestroy() { ExpansionBuyable::OnAnyExpansion.Remove(this, &MarketGrid::HandleExpansion); }

void MarketGrid::HandleExpansion(ExpansionBuyable* expansion) {
    if (auto* sector = dynamic_cast<BuyableSectorBehavior*>(expansion)) UnlockSector(sector->Resource());
}

void MarketGrid::UnlockSector(Quenlo::Bank::Resource* resource) { OnSectorUnlock.Invoke(resource); }

bool MarketGrid::IsSectorUnlock(const Quenlo::Bank::Resource* resource) {
    auto* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return true;
    for (auto* sector : runtime->FindObjectsOfType<BuyableSectorBehavior>(true))
        if (sector->Resource() == resource) return sector->CostRemaining() <= 0;
    return true;
}

bool MarketGrid::TryGetResourceFromPosition(const engine::Vec3&, Quenlo::Bank::Resource*& resource) const {
    resource = nullptr;
    return false;
}

void MarketGrid::SendUpdates() {}

void MarketGrid::Describe(engine::Schema<MarketGrid>& s) { s.Field("cells", &MarketGrid::cells); }

}  // namespace Quenlo::Tillbrook::Grids

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Grids::MarketGrid, "Quenlo.Tillbrook.Grids.MarketGrid",
                     Quenlo::Inputs::Utils::SingletonBase)
