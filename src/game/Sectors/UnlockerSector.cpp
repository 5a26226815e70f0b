/*
 * Keeps a list of objects active or inactive to match the lock state of one sector. Awake settles
 * which sector that is, and both triggers, enabling and an unlock event, end in UpdateUnlocks.
 */
#include "src/game/Sectors/UnlockerSector.h"

#include "engine/core/Types.h"
#include "src/game/Interactables/ISectorGrid.h"

namespace Quenlo::Market {

using Quenlo::Tillbrook::Interactables::ISectorGrid;

void UnlockerSector::Awake() {
    ISectorGrid::OnSectorUnlock.Add(this, &UnlockerSector::OnUnlockSector);
    Quenlo::Bank::Resource* sector = nullptr;
    // An authored resource stays in place when there is no grid, the lookup fails or it yields
    // null.
    if (auto* grid = ISectorGrid::Current();
        grid && grid->TryGetResourceFromPosition(Owner().GetTransform().Position(), sector) && sector)
        resource.Reset(sector);
}

void UnlockerSector::OnDestroy() { ISectorGrid::OnSectorUnlock.Remove(this, &UnlockerSector::OnUnlockSector); }

engine::Routine UnlockerSector::RefreshNextFrame() {
    // Waiting a frame lets objects created together with this one finish waking before the lock
    // state is read.
    co_await engine::NextFrame{};
    UpdateUnlocks(resource.Get());
}

void UnlockerSector::OnUnlockSector(Quenlo::Bank::Resource* sector) {
    // The event arrives for any sector, so others are filtered out here.
    if (ISectorGrid::Current() && resource && resource.Get() == sector) UpdateUnlocks(sector);
}

void UnlockerSector::UpdateUnlocks(Quenlo::Bank::Resource* sector) {
    if (!ISectorGrid::Current() || !resource) return;
    // The state is asked for, not assumed, so the same pass can also switch objects off.
    const bool open = ISectorGrid::IsSectorUnlock(sector);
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
