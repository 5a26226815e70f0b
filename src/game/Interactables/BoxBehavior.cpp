/*
 * Takes a product box through being grabbed, stacked, thrown, emptied and destroyed. A grab
 * switches physics off and parents the box to its carrier; a throw undoes both and makes it
 * grabbable again after a pause. Both run as routines because they may start with a delay. Static
 * and per-box events tell carriers and stock areas about each step, and a content of 0 leads to
 * destruction.
 */
#include "src/game/Interactables/BoxBehavior.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Utils/Routines/QenTransformExtensions.h"
#include "src/game/Interactables/ShelfDemand.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Interactables {

Singletons::GrabbableParameters& BoxBehavior::GrabbableParameters() {
    return Singletons::SceneParameters::GetSceneParameters().grabbableParameters;
}

int32_t BoxBehavior::BoxValue() const {
    return customBoxValue > 0 ? customBoxValue : GrabbableParameters().amountOfProductInBoxes;
}

void BoxBehavior::Awake() {
    rigidbody.Reset(GetComponent<engine::Rigidbody>());
    boxCurrentValue = BoxValue();
}

void BoxBehavior::SetObjectValue(int32_t value) {
    // With a box size of 10, a value of 14 is stored as 10 and -3 as 0. The inner max keeps the
    // upper bound at 0 or more, since std::clamp is undefined when its bounds are reversed.
    boxCurrentValue = std::clamp(value, 0, std::max(0, BoxValue()));
    OnObjectValueChanged.Invoke(boxCurrentValue);
    if (boxCurrentValue == 0) HandleBoxEmptied();
}

engine::Vec3 BoxBehavior::GrabbableCenter() const { return Owner().GetTransform().Position(); }

void BoxBehavior::ReduceValue(int32_t changeBy) {
    // When no shelf has room for these products the whole content goes, whatever changeBy is, and
    // the box is destroyed; otherwise 6 reduced by 1 leaves 5.
    if (ShelfDemand::EmptySpaceInShelvesOfTypes(resources) <= 0)
        SetObjectValue(0);
    else
        SetObjectValue(boxCurrentValue - changeBy);
}

void BoxBehavior::HandleBoxEmptied() {
    // Once per box: a destroyed or already emptied box raises nothing more.
    if (emptied || IsDestroying() || Owner().IsDestroying()) return;
    // Set before the event, so a handler that sets the value to 0 again does not start a second
    // emptying.
    emptied = true;
    OnEmptied.Invoke(this);
    GetRuntime().Destroy(&Owner(), destroySecondsAfterEmpty);
}

void BoxBehavior::HandleBeingGrabbed(engine::Transform& newParent, const engine::Vec3& newPosition, float withDelay) {
    if (cannotBeGrabbed) return;
    // Set before the routine waits, so a second grab during withDelay is turned away.
    cannotBeGrabbed = true;
    Owner().SetActive(true);
    StartRoutine(GrabRoutine(engine::Ref<engine::SceneObject>(&newParent.Owner()), newPosition, withDelay));
}

// The arguments are held by value because the routine goes on after the caller's references may
// have ended; the parent is looked up again after the wait.
engine::Routine BoxBehavior::GrabRoutine(engine::Ref<engine::SceneObject> newParent, engine::Vec3 newPosition,
                                         float withDelay) {
    if (withDelay > 0.f) co_await engine::Seconds{withDelay};
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    TogglePhysics(false);
    if (auto* parent = newParent.Get()) Owner().GetTransform().SetParent(&parent->GetTransform());
    // Raised before the flight to newPosition, so listeners meet a box that has its new parent but
    // is not yet in place.
    OnGrabbed.Invoke();
    OnAnyBoxGrabbed.Invoke(this);
    co_await QenTransformExtensions::SmoothLocalMovement(Owner().GetTransform(), newPosition,
                                                         GrabbableParameters().flyToStackAnimationDuration);
}

void BoxBehavior::HandleBeingThrown(const engine::Vec3& throwForce, float withDelay) {
    if (IsDestroying() || Owner().IsDestroying()) return;
    // A stack shift still running would go on moving the box after it has left the stack.
    StopRoutine(stackMove);
    StartRoutine(ThrowRoutine(throwForce, withDelay));
}

engine::Routine BoxBehavior::ThrowRoutine(engine::Vec3 throwForce, float withDelay) {
    if (withDelay > 0.f) co_await engine::Seconds{withDelay};
    Owner().GetTransform().SetParent(nullptr);
    TogglePhysics(true);
    if (auto* body = rigidbody.Get()) body->AddForce(throwForce);
    OnThrown.Invoke();
    // The box stays ungrabbable for this pause too: a delay of 0.5 and a pause of 1 free it 1.5
    // seconds after the call.
    co_await engine::Seconds{timeNotGrabbableAfterThrow};
    cannotBeGrabbed = false;
}

void BoxBehavior::UpdatePositionOnStack(const engine::Vec3& position) {
    if (IsDestroying() || !Owner().ActiveInHierarchy()) return;
    // Only the newest target counts; two shifts at once would both write the local position.
    StopRoutine(stackMove);
    stackMove = StartRoutine(QenTransformExtensions::SmoothLocalMovement(
        Owner().GetTransform(), position, GrabbableParameters().stackReajustAnimationDuration));
}

void BoxBehavior::TogglePhysics(bool activate) {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(activate);
    if (auto* body = rigidbody.Get()) {
        // A held box is kinematic and without gravity, a loose one the reverse; a missing collider
        // or body is skipped.
        body->isKinematic = !activate;
        body->useGravity = activate;
    }
}

void BoxBehavior::OnDestroy() {
    // Comes first, so the listeners called below already see a box that cannot be grabbed.
    cannotBeGrabbed = true;
    StopAllRoutines();
    OnDestroyed.Invoke();
    OnAnyBoxDestroyed.Invoke(this);
}

void BoxBehavior::Describe(engine::Schema<BoxBehavior>& s) {
    s.Field("resources", &BoxBehavior::resources)
        .Field("customBoxValue", &BoxBehavior::customBoxValue)
        .Field("timeNotGrabbableAfterThrow", &BoxBehavior::timeNotGrabbableAfterThrow)
        .Field("destroySecondsAfterEmpty", &BoxBehavior::destroySecondsAfterEmpty);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::BoxBehavior, "Quenlo.Tillbrook.Interactables.BoxBehavior",
                     engine::Behaviour)
