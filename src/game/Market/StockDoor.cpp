/*
 * Keeps a blocking object in step with the lock, from the value loaded at Awake until the linked
 * sector's OnExpansion releases it.
 */
#include "src/game/Market/StockDoor.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

void StockDoor::SetLockDoor(bool value) {
    lockDoor = value;
    if (auto* blocker = doorClosedCollider.Get()) blocker->SetActive(value);
}

void StockDoor::Awake() {
    // Applied before subscribing, so an expansion that comes later has the last word.
    SetLockDoor(lockDoor);
    // Without a sector the door keeps its starting state until SetLockDoor or UnlockDoor is
    // called.
    if (auto* sector = unlockWithThisSector.Get()) sector->OnExpansion.Add(this, &StockDoor::UnlockDoor);
}

void StockDoor::OnDestroy() {
    if (auto* sector = unlockWithThisSector.Get()) sector->OnExpansion.Remove(this, &StockDoor::UnlockDoor);
}

void StockDoor::Describe(engine::Schema<StockDoor>& s) {
    s.Field("lockDoor", &StockDoor::lockDoor)
        .Field("doorClosedCollider", &StockDoor::doorClosedCollider)
        .Field("unlockWithThisSector", &StockDoor::unlockWithThisSector);
    s.Method("UnlockDoor", &StockDoor::UnlockDoor);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::StockDoor, "Quenlo.Tillbrook.StockDoor", engine::Behaviour)
