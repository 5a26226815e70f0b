// A stock-room door that stays locked until its sector expands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"

namespace Quenlo::Tillbrook {

class StockDoor : public engine::Behaviour {
public:
    bool lockDoor = false;
    engine::Ref<engine::SceneObject> doorClosedCollider;
    engine::Ref<Sectors::BuyableSectorBehavior> unlockWithThisSector;

    bool LockDoor() const { return lockDoor; }
    // The blocking collider's object is active exactly while the door is locked.
    void SetLockDoor(bool value);
    void UnlockDoor() { SetLockDoor(false); }

    static void Describe(engine::Schema<StockDoor>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook
