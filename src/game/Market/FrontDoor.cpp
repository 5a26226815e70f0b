/*
 * Drives the door's animator flag from a count of people and a lock. Trigger entries and exits on
 * the chosen layers move the count by one, and so does the market phase if openWithMarketInstead
 * is set. All of them go through SetPeopleNearDoor, the one place that computes the flag.
 */
#include "src/game/Market/FrontDoor.h"

#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Utils/QenLayerMaskExtensions.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace Quenlo::Tillbrook {

using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

void FrontDoor::SetUp() {
    AnimatorVisualBase::SetUp();
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &FrontDoor::ToggleWithMarketPhase);
    // Brings the blocking object into line with the lock value loaded from the scene.
    SetLockDoor(lockDoor);
}

void FrontDoor::OnDestroy() {
    // The event is static and outlives the door, so the handler must not stay behind.
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &FrontDoor::ToggleWithMarketPhase);
}

void FrontDoor::SetPeopleNearDoor(int32_t value) {
    // With the clamp an unmatched exit at 0 leaves 0 instead of -1, so the next entry still gives
    // 1 and opens the door.
    peopleNearDoor = value < 0 ? 0 : value;
    if (auto* door = Animator()) door->SetBool(OpenHash, !lockDoor && peopleNearDoor > 0);
}

void FrontDoor::SetLockDoor(bool value) {
    lockDoor = value;
    if (auto* blocker = doorClosedCollider.Get()) blocker->SetActive(value);
}

void FrontDoor::ToggleWithMarketPhase(EMarketPhase phase) {
    if (!openWithMarketInstead) return;
    // Open counts as one more person; another phase takes one away.
    SetPeopleNearDoor(peopleNearDoor + (phase == EMarketPhase::Open ? 1 : -1));
}

bool FrontDoor::OpensFor(const engine::Collider& other) const {
    // Entry and exit share this test, so a collider that keeps its layer is counted in and out
    // alike.
    return QenLayerMaskExtensions::Contains(opensForLayers, other.Owner().Layer());
}

void FrontDoor::OnTriggerEnter(engine::Collider& other) {
    if (OpensFor(other)) SetPeopleNearDoor(peopleNearDoor + 1);
}

void FrontDoor::OnTriggerExit(engine::Collider& other) {
    if (OpensFor(other)) SetPeopleNearDoor(peopleNearDoor - 1);
}

void FrontDoor::Describe(engine::Schema<FrontDoor>& s) {
    s.Field("lockDoor", &FrontDoor::lockDoor)
        .Field("openWithMarketInstead", &FrontDoor::openWithMarketInstead)
        .Field("opensForLayers", &FrontDoor::opensForLayers)
        .Field("doorClosedCollider", &FrontDoor::doorClosedCollider)
        .Field("peopleNearDoor", &FrontDoor::peopleNearDoor);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::FrontDoor, "Quenlo.Tillbrook.FrontDoor", Quenlo::Tillbrook::AnimatorVisualBase)
