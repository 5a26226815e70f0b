/*
 * Reacts when the cell an object stands on becomes active. Awake gathers the unlockables below the
 * object and listens to the event shared by all GridCells; a report for its own coordinates leads
 * to LoadUnlock when restored and to AnimationUnlock when changed in play. LockState passes a lock
 * or unlock on to the gathered list.
 */
#include "src/Quenlo.Grid/UnlockerBehaviour.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "src/Quenlo.Grid/CellTransform.h"
#include "src/Quenlo.Grid/GridBehaviour.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"

namespace Quenlo::Grid {

using Quenlo::Upgrades::IUnlockable;

void UnlockerBehaviour::Awake() {
    for (auto* unlockable : Owner().GetComponentsInChildren<IUnlockable>(true))
        if (auto* component = dynamic_cast<engine::Component*>(unlockable)) unlockables.emplace_back(component);
    if (!cellTransform) cellTransform.Reset(GetComponent<CellTransform>());
    // The search covers the scene, not the parents, and takes the first board found.
    if (!gridBehaviour) gridBehaviour.Reset(GetRuntime().FindFirstObjectOfType<GridBehaviour>(true));
    GridCell::OnActiveOnPositionEvent.Add(this, &UnlockerBehaviour::ActiveOnPositionEvent);
}

void UnlockerBehaviour::OnDestroy() {
    GridCell::OnActiveOnPositionEvent.Remove(this, &UnlockerBehaviour::ActiveOnPositionEvent);
}

bool UnlockerBehaviour::CellIsActive() {
    auto* board = gridBehaviour.Get();
    auto* place = cellTransform.Get();
    // A missing board or place counts as not active.
    return board && place && board->CellIsActive(place->Position());
}

void UnlockerBehaviour::ActiveOnPositionEvent(int32_t x, int32_t y, bool isStart) {
    auto* place = cellTransform.Get();
    // The event's second number is the grid's z, though the parameter is called y.
    if (!place || x != place->X() || y != place->Z()) return;
    if (isStart)
        LoadUnlock();
    else
        AnimationUnlock();
}

void UnlockerBehaviour::LockState(bool unlock) {
    // The loop runs over a copy, so an unlockable may change the list while it is being told.
    auto list = unlockables;
    for (auto& ref : list) {
        auto* unlockable = dynamic_cast<IUnlockable*>(ref.Get());
        if (!unlockable) continue;
        if (unlock) {
            unlockable->Unlock();
            OnUnlock.Invoke();
        } else {
            unlockable->Lock();
        }
    }
}

void UnlockerBehaviour::Describe(engine::Schema<UnlockerBehaviour>& s) {
    s.Field("cellTransform", &UnlockerBehaviour::cellTransform)
        .Field("gridBehaviour", &UnlockerBehaviour::gridBehaviour)
        .Field("cameraOrder", &UnlockerBehaviour::cameraOrder);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::UnlockerBehaviour, "Quenlo.Grid.UnlockerBehaviour", engine::Behaviour)
