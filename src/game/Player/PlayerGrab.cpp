/*
 * Scans for a box near the avatar and, when one can be reached, starts a timed routine that ends
 * with the box on top of the stack. Throws, asked for by the HUD button or by a box that empties,
 * go through TakeForThrow, which takes the box out of the stack before it is released. Counted
 * grab and throw locks, raised by pause, win and lose, gate both paths. The static events tell
 * movement and interaction code when a pickup or throw begins and ends. Awake subscribes and
 * OnDestroy unsubscribes, since those events outlive the component.
 */
#include "src/game/Player/PlayerGrab.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/game/ExtensionMethods.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/HudButtonEvents.h"

namespace Quenlo::Tillbrook::Player {

using Levels::LoseState;
using Levels::PauseState;
using Levels::ResumeState;
using Levels::WinState;

namespace {
// Each typed pointer picks one overload of TossGrabbedObject; the generic `bind` lambda could not
// deduce a type from the bare name.
void (PlayerGrab::*const kTossTop)() = &PlayerGrab::TossGrabbedObject;
void (PlayerGrab::*const kTossEmptied)(Interactables::IGrabbable*) = &PlayerGrab::TossGrabbedObject;

float AngleDegrees(const engine::Vec3& a, const engine::Vec3& b) {
    float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A zero-length vector has no direction, so it counts as an angle of 0 and the division is
    // skipped. The clamp below keeps a rounded cosine just above 1 from making acos return NaN.
    if (lengths < 1e-15f) return 0.f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f)));
}
}  // namespace

// A limit of 0 or less makes the hand full even when empty. Lowering the limit below the current
// count drops nothing; it just stops further grabs.
bool PlayerGrab::HandIsFull() const { return NumberOfItemsOnHand() >= PlayerParams().maxItemsOnHand; }

int32_t PlayerGrab::TotalValueObjectsInHand() const {
    int32_t total = 0;
    for (auto& box : grabbedObjects)
        if (auto* b = box.Get()) total += b->ObjectValue();
    return total;
}

engine::Transform* PlayerGrab::RotateTransform() {
    auto* manager = PlayerManager::Instance();
    return manager ? &manager->RotateTransform() : nullptr;
}

void PlayerGrab::Awake() {
    // The max matters: a negative limit cast to size_t would ask for an enormous reservation.
    grabbedObjects.reserve(static_cast<size_t>(std::max(0, PlayerParams().maxItemsOnHand)));
    Subscribe(true);
}

void PlayerGrab::OnDestroy() {
    Subscribe(false);
    // Boxes still in the stack may outlive this component, so their handlers are taken off one by
    // one.
    for (auto& box : grabbedObjects)
        if (auto* b = box.Get()) b->OnEmptied.Remove(this, kTossEmptied);
}

void PlayerGrab::Subscribe(bool add) {
    auto bind = [this, add](auto& event, auto member) {
        if (add)
            event.Add(this, member);
        else
            event.Remove(this, member);
    };
    bind(PauseState::OnPause, &PlayerGrab::LockBoth);
    bind(ResumeState::OnResume, &PlayerGrab::UnlockBoth);
    bind(WinState::OnWin, &PlayerGrab::LockBoth);
    bind(LoseState::OnLose, &PlayerGrab::LockBoth);
    bind(UI::HudButtonEvents::OnTossButtonPressed, kTossTop);
    bind(Singletons::MarketPhaseManager::OnMarketPhaseChanged, &PlayerGrab::OnMarketPhaseChanged);
    bind(Shelves::Shelf::OnShelfFilled, &PlayerGrab::CheckShouldThrowBox);
    bind(Interactables::DirtClumpBehavior::OnPlayerCleaning, &PlayerGrab::HideGrabbedObjects);
    bind(Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning, &PlayerGrab::ShowGrabbedObjects);
}

// Deactivation ends the grab routine mid-way; what it held is given back so the stack is not stuck.
void PlayerGrab::OnDisable() {
    if (!isGrabbing) return;
    isGrabbing = false;
    if (pickingUp) SetThrowLock(throwLock - 1);
    pickingUp = false;
}

void PlayerGrab::CheckForGrabInRange() {
    if (grabLock > 0 || isGrabbing || HandIsFull()) return;
    auto& params = PlayerParams();
    const engine::Vec3 center = GrabCenter();
    int count = engine::Physics::OverlapSphereNonAlloc(center, params.grabRange, std::span(hits),
                                                       params.grabCollisionLayers, engine::QueryTriggers::Collide);
    for (int i = 0; i < count; ++i) {
        auto* col = hits[static_cast<size_t>(i)].Get();
        if (!col) continue;
        auto* box = col->Owner().GetComponent<BoxBehavior>();
        if (!box || box->CannotBeGrabbed()) continue;
        // A box behind an obstacle is skipped instead of ending the scan, so a later hit can still
        // be taken. The break below keeps it to one grab per scan.
        if (engine::Physics::Linecast(center, box->GrabbableCenter(), params.grabBlockingLayers,
                                      engine::QueryTriggers::Collide))
            continue;
        StartRoutine(GrabRoutine(engine::Ref<engine::Collider>(col), engine::Ref<BoxBehavior>(box)));
        break;
    }
    // Refs hold no object alive, but the buffer is cleared so a later reader never mistakes old entries.
    std::fill(hits.begin(), hits.begin() + count, engine::Ref<engine::Collider>());
}

engine::Routine PlayerGrab::GrabRoutine(engine::Ref<engine::Collider> col, engine::Ref<BoxBehavior> grabbable) {
    isGrabbing = true;
    float elapsed = 0.f;
    // With timeToGrab 0.5 and frames of 0.2 seconds, the timer reports 0.2, 0.4 and 0.6, then the
    // box is taken: the last value can pass the limit. A time of 0 skips the loop and its range
    // checks altogether.
    while (elapsed < PlayerParams().timeToGrab) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
        auto& params = PlayerParams();
        auto* collider = col.Get();
        bool cancel = !collider;
        if (!cancel) {
            const engine::Vec3 center = GrabCenter();
            const engine::Vec3 offset = collider->ClosestPoint(center) - center;
            auto* turn = RotateTransform();
            const engine::Vec3 forward = turn ? turn->Forward() : Owner().GetTransform().Forward();
            // Measured to the nearest point of the collider, not its centre, so a large box counts
            // as soon as its edge is in range. `grabAngle` is the full cone: 90 allows 45 degrees
            // to either side. A centre that lies on the nearest point gives an offset of zero and
            // passes both tests.
            cancel = glm::length(offset) > params.grabRange || AngleDegrees(offset, forward) > params.grabAngle * 0.5f;
        }
        if (cancel) {
            isGrabbing = false;
            OnTimeToGrabChanged.Invoke(0.f, grabbable.Get());
            co_return;
        }
        OnTimeToGrabChanged.Invoke(elapsed, grabbable.Get());
    }

    auto* box = grabbable.Get();
    if (!box) {
        isGrabbing = false;
        co_return;
    }
    // The box is added before its cell is worked out, so its index is the new count minus one: the
    // third box gets index 2.
    grabbedObjects.emplace_back(box);
    SetThrowLock(throwLock + 1);
    // Marks that this routine now holds one throw lock. OnDisable relies on it to give the lock
    // back if the routine is ended during the pickup delay.
    pickingUp = true;
    OnAboutToGrab.Invoke();
    const engine::Vec3 cell = GetResourcePosition(NumberOfItemsOnHand() - 1);
    auto* parent = grabbedObjectParent.Get();
    box->HandleBeingGrabbed(parent ? parent->GetTransform() : Owner().GetTransform(), cell,
                            PlayerParams().grabPickupDelay);
    box->OnEmptied.Add(this, kTossEmptied);

    const float pickupDelay = PlayerParams().grabPickupDelay;
    if (pickupDelay > 0.f) co_await ExtensionMethods::WaitForSecondsLite(this, pickupDelay);

    // The flags and the lock are released before the events, so a listener of OnGrabbed that asks
    // for a throw is not refused because of this pickup.
    isGrabbing = false;
    pickingUp = false;
    SetThrowLock(throwLock - 1);
    OnGrabbed.Invoke();
    OnGrabbedObject.Invoke(grabbable.Get());
}

void PlayerGrab::TossGrabbedObject() {
    // back() on an empty vector is undefined. The locks are checked later, in TakeForThrow.
    if (grabbedObjects.empty()) return;
    auto* top = grabbedObjects.back().Get();
    if (Owner().ActiveInHierarchy())
        StartRoutine(TryAndThrow(engine::Ref<BoxBehavior>(top)));
    else
        ThrowImmediatly(top);
}

void PlayerGrab::TossGrabbedObject(IGrabbable* grabbable1) {
    auto* box = dynamic_cast<BoxBehavior*>(grabbable1);
    if (!box || box->IsDestroying()) return;
    if (!CanThrow()) {
        // A refused throw would leave an emptied box counted in the hand until it vanished.
        auto it = std::find(grabbedObjects.begin(), grabbedObjects.end(), engine::Ref<BoxBehavior>(box));
        // A box that is not in the stack is left alone, handler included.
        if (it == grabbedObjects.end()) return;
        grabbedObjects.erase(it);
        box->OnEmptied.Remove(this, kTossEmptied);
        UpdateStackPositions();
        return;
    }
    if (Owner().ActiveInHierarchy())
        StartRoutine(TryAndThrow(engine::Ref<BoxBehavior>(box)));
    else
        ThrowImmediatly(box);
}

// Common first half of both throws; a false result means nothing was changed. The box leaves the
// stack before OnAboutToThrow, so the flag sent there describes what remains. Callers that get
// true must later raise OnRecoveredFromThrow, because PlayerJoystickMovement takes a movement lock
// on the first event and drops it on the second.
bool PlayerGrab::TakeForThrow(BoxBehavior* grabbable) {
    if (!CanThrow()) return false;
    auto it = std::find(grabbedObjects.begin(), grabbedObjects.end(), engine::Ref<BoxBehavior>(grabbable));
    if (it != grabbedObjects.end()) grabbedObjects.erase(it);
    if (grabbable) grabbable->OnEmptied.Remove(this, kTossEmptied);
    OnAboutToThrow.Invoke(HasAnItemInHand());
    UpdateStackPositions();
    return true;
}

engine::Vec3 PlayerGrab::ThrowForce() const {
    auto& params = PlayerParams();
    auto* turn = RotateTransform();
    const engine::Vec3 forward = turn ? turn->Forward() : Owner().GetTransform().Forward();
    // With throwForce 10 and throwUpwardsModifier 0.5 the box gets 10 forward and 5 upward.
    return forward * params.throwForce + engine::kUp * (params.throwForce * params.throwUpwardsModifier);
}

engine::Routine PlayerGrab::TryAndThrow(engine::Ref<BoxBehavior> grabbable) {
    if (!TakeForThrow(grabbable.Get())) co_return;
    const float throwDelay = PlayerParams().throwDelay;
    if (throwDelay > 0.f) co_await ExtensionMethods::WaitForSecondsLite(this, throwDelay);
    // The force is computed after the delay, so the box flies where the avatar faces at release,
    // not where it faced when the throw was asked for. A box destroyed meanwhile is not thrown,
    // but the events are still raised, with a null box.
    if (auto* box = grabbable.Get()) box->HandleBeingThrown(ThrowForce(), 0.f);
    OnThrownObject.Invoke(grabbable.Get());
    const float recovery = PlayerParams().throwRecoveryTime;
    if (recovery > 0.f) co_await ExtensionMethods::WaitForSecondsLite(this, recovery);
    OnRecoveredFromThrow.Invoke();
}

void PlayerGrab::ThrowImmediatly(BoxBehavior* grabbable) {
    // Held as a Ref because listeners called inside TakeForThrow could destroy the box before it
    // is used again.
    engine::Ref<BoxBehavior> box(grabbable);
    if (!TakeForThrow(grabbable)) return;
    if (auto* b = box.Get()) b->HandleBeingThrown(ThrowForce(), 0.f);
    OnThrownObject.Invoke(box.Get());
    OnRecoveredFromThrow.Invoke();
}

// Turns a stack index into a cell: x is the row, y the layer, z the place in the row. With
// stackArea (2, 3) a layer holds 6 boxes, so index 5 gives (2, 0, 1) and index 7 gives (0, 1, 1).
// The default area of (1, 1) makes a single column. Sizes below 1 count as 1, which keeps the
// divisors above zero.
engine::Vec3 PlayerGrab::GetResourcePosition(int32_t resourcesCount) const {
    const float w = static_cast<float>(std::max(1, stackArea.x));
    const float n = w * static_cast<float>(std::max(1, stackArea.y));
    const float i = static_cast<float>(resourcesCount);
    const float inLayer = std::fmod(i, n);
    return {std::floor(inLayer / w), std::floor(i / n), std::fmod(inLayer, w)};
}

void PlayerGrab::UpdateStackPositions() {
    // Destroyed entries go first, so every box left is sent to the cell of its final index.
    std::erase_if(grabbedObjects, [](const engine::Ref<BoxBehavior>& box) { return !box; });
    for (int32_t i = NumberOfItemsOnHand() - 1; i >= 0; --i)
        grabbedObjects[static_cast<size_t>(i)]->UpdatePositionOnStack(GetResourcePosition(i));
}

void PlayerGrab::CheckShouldThrowBox(Shelves::Shelf*) {
    // Emptying a box throws it, which changes the stack: walk a copy.
    const auto carried = grabbedObjects;
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        auto* box = it->Get();
        if (!box) continue;
        if (Shelves::ShelvesManager::EmptySpaceInShelvesOfTypes(box->resources) <= 0)
            box->ReduceValue(std::numeric_limits<int32_t>::max());
    }
}

void PlayerGrab::OnMarketPhaseChanged(Singletons::EMarketPhase newPhase) {
    if (!PlayerParams().canOnlyGrabDuringClosedPhase) return;
    // Open adds a lock and any other phase takes one off. The count is shared with LockBoth, so
    // after a pause during an open market both must be released before grabbing resumes.
    SetGrabLock(newPhase == Singletons::EMarketPhase::Open ? grabLock + 1 : grabLock - 1);
}

void PlayerGrab::LockBoth() {
    SetGrabLock(grabLock + 1);
    SetThrowLock(throwLock + 1);
}

void PlayerGrab::UnlockBoth() {
    SetGrabLock(grabLock - 1);
    SetThrowLock(throwLock - 1);
}

void PlayerGrab::HideGrabbedObjects() {
    auto* parent = grabbedObjectParent.Get();
    if (!parent) return;
    for (auto* renderer : parent->GetComponentsInChildren<engine::Renderer>()) {
        // Renderers that were already off are not recorded, so ShowGrabbedObjects does not switch
        // them on. This also means a repeated hide adds no duplicates.
        if (!renderer->Enabled()) continue;
        renderer->SetEnabled(false);
        hiddenRenderers.emplace_back(renderer);
    }
}

void PlayerGrab::ShowGrabbedObjects() {
    for (auto& renderer : hiddenRenderers)
        if (auto* r = renderer.Get()) r->SetEnabled(true);
    hiddenRenderers.clear();
}

void PlayerGrab::Describe(engine::Schema<PlayerGrab>& s) {
    s.Field("grabOffset", &PlayerGrab::grabOffset)
        .Field("grabbedObjectParent", &PlayerGrab::grabbedObjectParent)
        .Field("stackArea", &PlayerGrab::stackArea)
        .Field("drawGizmos", &PlayerGrab::drawGizmos);
}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerGrab, "Quenlo.Tillbrook.Player.PlayerGrab",
                     Quenlo::Tillbrook::Player::PlayerAspect)
