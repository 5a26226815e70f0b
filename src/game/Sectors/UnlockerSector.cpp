#include "src/game/Sectors/UnlockerSector.h"

#include "engine/core/Types.h"
#include "src/game/Grids/MarketGrid.h"

namespace Quenlo::Market {

using Quenlo::Tillbrook::Grids::MarketGrid;

void UnlockerSector::Awake() {
    MarketGrid::OnSectorUnlock.Add(this, &UnlockerSector::OnUnlockSector);
    Quenlo::Bank::Resource* sector = nullptr;
    if (auto* grid = MarketGrid::Instance();
        grid && grid->TryGetResourceFromPosition(Owner().GetTransform().Position(), sector) && sector)
        resource.Reset(sector);
}

void UnlockerSector::OnDestroy() { MarketGrid::OnSectorUnlock.Remove(this, &UnlockerSector::OnUnlockSector); }

engine::Routine UnlockerSector::RefreshNextFrame() {
    co_await engine::NextFrame{};
    UpdateUnlocks(resource.Get());
}

void UnlockerSector::OnUnlockSector(Quenlo::Bank::Resource* sector) {
    if (MarketGrid::Instance() && resource && resource.Get() == sector) UpdateUnlocks(sector);
}

void UnlockerSector::UpdateUnlocks(Quenlo::Bank::Resource* sector) {
    if (!MarketGrid::Instance() || !resource) return;
    const bool open = MarketGrid::IsSectorUnlock(sector);
    for (auto& object : enableOnUnlock)
        if (auto* o = object.Get()) o->SetActive(open);
    onUpdateUnlock.Invoke();
}

void UnlockerSector::Describe(engine::Schema<UnlockerSector>& s) {
    s.Field("enableOnUnlock", &UnlockerSector::enableOnUnlock)
        .Field("resource", &UnlockerSector::resource)
        .Field("onUpdateUnlock", &UnlockerSector::onUpdateUnlock);
}

}  // namespace Quenlo::Market

ENGINE_REGISTER_TYPE(Quenlo::Market::UnlockerSector, "Quenlo.Market.UnlockerSector", engine::Behaviour)
