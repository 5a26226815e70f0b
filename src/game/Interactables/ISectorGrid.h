// The market grid as the stock areas and the sectors below it see it: the grid raises the unlock event
// and answers the questions once its library is loaded, so nothing here includes the grid.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Tillbrook::Interactables {

class ISectorGrid {
public:
    using CurrentQuery = ISectorGrid* (*)();
    using UnlockQuery = bool (*)(const Quenlo::Bank::Resource* resource);

    virtual ~ISectorGrid() = default;

    // The sector product of the cell under a world position.
    virtual bool TryGetResourceFromPosition(const engine::Vec3& position, Quenlo::Bank::Resource*& resource) const = 0;

    // A sector was opened; MarketGrid::OnSectorUnlock names this event.
    static inline engine::Event<Quenlo::Bank::Resource*> OnSectorUnlock;

    // The scene's grid, or nothing (also before the grid's library is loaded).
    static ISectorGrid* Current() { return currentQuery ? currentQuery() : nullptr; }
    // As MarketGrid::IsSectorUnlock; open while no grid library answers, as with no scene loaded.
    static bool IsSectorUnlock(const Quenlo::Bank::Resource* resource) {
        return unlockQuery ? unlockQuery(resource) : true;
    }
    static void SetQueries(CurrentQuery current, UnlockQuery unlock) {
        currentQuery = current;
        unlockQuery = unlock;
    }

private:
    static inline CurrentQuery currentQuery = nullptr;
    static inline UnlockQuery unlockQuery = nullptr;
};

}  // namespace Quenlo::Tillbrook::Interactables
