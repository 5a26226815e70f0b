// The market's entrance door: opens while people stand near it (or with the Open phase), unless locked.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/AnimatorVisualBase.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Tillbrook {

class FrontDoor : public AnimatorVisualBase {
public:
    bool lockDoor = false;
    bool openWithMarketInstead = false;
    uint32_t opensForLayers = 0;
    engine::Ref<engine::SceneObject> doorClosedCollider;

    int32_t PeopleNearDoor() const { return peopleNearDoor; }
    // Never below 0; re-evaluates the open flag.
    void SetPeopleNearDoor(int32_t value);
    bool LockDoor() const { return lockDoor; }
    // The open flag follows at the next change of the people near the door.
    void SetLockDoor(bool value);
    void ToggleWithMarketPhase(Singletons::EMarketPhase phase);

    static void Describe(engine::Schema<FrontDoor>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool OpensFor(const engine::Collider& other) const;

    int32_t peopleNearDoor = 0;
};

}  // namespace Quenlo::Tillbrook
