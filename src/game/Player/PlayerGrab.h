// The player's carried stack of boxes: the grab scan and timer, the pickup, throws and the stack's layout.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Player/PlayerAspect.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace engine {
class Renderer;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::Player {

// Grabbing and throwing exclude each other through `isGrabbing`, and each has a lock count that
// outside code can raise. The stack order is the layout order: a box's index in `grabbedObjects`
// decides its cell, so removals from the middle must be followed by UpdateStackPositions.
class PlayerGrab : public PlayerAspect {
public:
    using BoxBehavior = Interactables::BoxBehavior;
    using IGrabbable = Interactables::IGrabbable;
    using ThrowEvent = engine::Event<bool>;
    // One scan sees at most this many colliders, whether or not they belong to boxes.
    static constexpr size_t kHitBufferSize = 50;

    engine::Vec3 grabOffset{0.f};  // world axes: it does not turn with the avatar
    // Parent of the carried boxes. When empty, boxes attach to this object's own transform and
    // HideGrabbedObjects does nothing.
    engine::Ref<engine::SceneObject> grabbedObjectParent;
    glm::ivec2 stackArea{1, 1};
    bool drawGizmos = false;

    // Raised once the box is counted in the stack but before it is told that it was grabbed.
    static inline engine::Event<> OnAboutToGrab;
    static inline engine::Event<> OnGrabbed;
    // The box is null if it was destroyed during the pickup delay, so listeners must check it.
    static inline engine::Event<BoxBehavior*> OnGrabbedObject;
    static inline ThrowEvent OnAboutToThrow;  // whether boxes remain in the stack
    static inline engine::Event<BoxBehavior*> OnThrownObject;
    // Closes each throw that raised OnAboutToThrow, unless its routine is ended during a wait.
    static inline engine::Event<> OnRecoveredFromThrow;
    static inline engine::Event<float, BoxBehavior*> OnTimeToGrabChanged;  // 0 when the timer is cancelled

    bool IsGrabbing() const { return isGrabbing; }
    // Bottom first; a destroyed box reads as empty until the next re-layout drops it.
    const std::vector<engine::Ref<BoxBehavior>>& GrabbedObjects() const { return grabbedObjects; }
    int32_t GrabLock() const { return grabLock; }
    // Clamped at zero, so a surplus unlock is dropped: the next single lock still takes effect.
    void SetGrabLock(int32_t value) { grabLock = value < 0 ? 0 : value; }
    int32_t ThrowLock() const { return throwLock; }
    void SetThrowLock(int32_t value) { throwLock = value < 0 ? 0 : value; }
    int32_t NumberOfItemsOnHand() const { return static_cast<int32_t>(grabbedObjects.size()); }
    bool HandIsFull() const;
    bool HasAnItemInHand() const { return NumberOfItemsOnHand() > 0; }
    bool HandIsEmpty() const { return NumberOfItemsOnHand() <= 0; }
    bool CanGrab() const { return grabLock <= 0 && !isGrabbing && !HandIsFull(); }
    // False from the first moment of the grab timer, not just during the pickup.
    bool CanThrow() const { return throwLock <= 0 && !isGrabbing && NumberOfItemsOnHand() > 0; }
    int32_t TotalValueObjectsInHand() const;
    static engine::Transform* RotateTransform();
    engine::Vec3 GrabCenter() const { return Owner().GetTransform().Position() + grabOffset; }

    void CheckForGrabInRange();
    void TossGrabbedObject();
    void TossGrabbedObject(IGrabbable* grabbable1);
    void ThrowImmediatly(BoxBehavior* grabbable);
    engine::Vec3 GetResourcePosition(int32_t resourcesCount) const;
    void UpdateStackPositions();
    void CheckShouldThrowBox(Shelves::Shelf* shelfBehavior);
    void OnMarketPhaseChanged(Singletons::EMarketPhase newPhase);
    void LockGrab() { SetGrabLock(grabLock + 1); }
    void UnlockGrab() { SetGrabLock(grabLock - 1); }
    void LockBoth();
    void UnlockBoth();
    void HideGrabbedObjects();
    void ShowGrabbedObjects();

    static void Describe(engine::Schema<PlayerGrab>& s);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override { CheckForGrabInRange(); }
    void Subscribe(bool add);

    engine::Routine GrabRoutine(engine::Ref<engine::Collider> col, engine::Ref<BoxBehavior> grabbable);
    engine::Routine TryAndThrow(engine::Ref<BoxBehavior> grabbable);
    // Steps the throw has in common with ThrowImmediatly, before and after its waits.
    bool TakeForThrow(BoxBehavior* grabbable);
    engine::Vec3 ThrowForce() const;

    // True from the start of the grab timer until the pickup delay is over or the grab is
    // cancelled.
    bool isGrabbing = false;
    // True just for the later part of a grab, after the timer, while the routine holds a throw
    // lock.
    bool pickingUp = false;
    int32_t grabLock = 0;
    int32_t throwLock = 0;
    std::vector<engine::Ref<BoxBehavior>> grabbedObjects;
    std::array<engine::Ref<engine::Collider>, kHitBufferSize> hits;
    // The renderers that HideGrabbedObjects switched off, kept so that exactly those are switched
    // on again.
    std::vector<engine::Ref<engine::Renderer>> hiddenRenderers;
};

}  // namespace Quenlo::Tillbrook::Player
