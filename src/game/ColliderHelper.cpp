/*
 * Passes the engine's trigger and collision callbacks on as events once the other object's tag
 * clears the filter, and places or sizes this object's collider from another object. The six
 * callbacks share one tag check, and each raises its own event. Placing and sizing go through a
 * cached collider reference that is refreshed on access; placing runs every late update when
 * following is on, and both can be called by name through the schema.
 */
#include "src/game/ColliderHelper.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "src/game/QenColliderExtensions.h"

namespace Quenlo::Tillbrook {

void ColliderHelper::Awake() { collider.Reset(GetComponent<engine::Collider>()); }

engine::Collider* ColliderHelper::Collider() {
    if (!collider) collider.Reset(GetComponent<engine::Collider>());
    return collider.Get();
}

bool ColliderHelper::ColliderEnabled() {
    engine::Collider* c = Collider();
    // An object without a collider reads as disabled.
    return c && c->Enabled();
}

void ColliderHelper::SetColliderEnabled(bool enabled) {
    if (engine::Collider* c = Collider()) c->SetEnabled(enabled);
}

bool ColliderHelper::CheckTagInvalid(std::string_view checkTag) const {
    // With the filter at "Player", a tag of "player" is invalid and "Player" is not.
    if (onlyVsTag.empty()) return false;
    return checkTag != onlyVsTag;
}

std::string_view ColliderHelper::TagOf(const engine::Collision& collision) {
    engine::SceneObject* other = collision.Object();
    // A contact without an object gets the empty tag, which passes when no filter is set and fails
    // against any filter.
    return other ? std::string_view(other->Tag()) : std::string_view();
}

void ColliderHelper::OnTriggerEnter(engine::Collider& other) {
    if (!CheckTagInvalid(other.Owner().Tag())) OnContactEntered.Invoke(&other);
}

void ColliderHelper::OnTriggerStay(engine::Collider& other) {
    if (!CheckTagInvalid(other.Owner().Tag())) OnContactStayed.Invoke(&other);
}

void ColliderHelper::OnTriggerExit(engine::Collider& other) {
    if (!CheckTagInvalid(other.Owner().Tag())) OnContactExited.Invoke(&other);
}

void ColliderHelper::OnCollisionEnter(const engine::Collision& collision) {
    if (!CheckTagInvalid(TagOf(collision))) OnColliderEnter.Invoke(collision);
}

void ColliderHelper::OnCollisionStay(const engine::Collision& collision) {
    if (!CheckTagInvalid(TagOf(collision))) OnColliderStay.Invoke(collision);
}

void ColliderHelper::OnCollisionExit(const engine::Collision& collision) {
    if (!CheckTagInvalid(TagOf(collision))) OnColliderExit.Invoke(collision);
}

void ColliderHelper::LateUpdate() {
    // Only the centre is kept up to date here; the size stays as Resize last left it.
    if (doFollowInRuntime) Follow();
}

void ColliderHelper::Follow() {
    // With the target at (5,0,0), an offset of (0,1,0) and this object unturned and unscaled at
    // (3,0,0), the centre becomes (2,1,0).
    engine::SceneObject* target = followThisObject.Get();
    if (!target) return;
    engine::Collider* c = Collider();
    if (!c) return;
    // In the collider's own space, so a turned or scaled object still puts it on the target.
    const engine::Vec3 center =
        c->GetTransform().InverseTransformPoint(target->GetTransform().Position() + followOffset);
    // A collider of another shape falls through all three casts and is left as it was.
    if (auto* sphere = dynamic_cast<engine::SphereCollider*>(c))
        sphere->SetCenter(center);
    else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c))
        capsule->SetCenter(center);
    else if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
        box->SetCenter(center);
}

void ColliderHelper::Resize() {
    engine::SceneObject* target = followThisObject.Get();
    if (!target) return;
    engine::Collider* c = Collider();
    if (!c) return;
    // Both renderer kinds go into one list, so plain and skinned meshes are fitted together. The
    // list is handed on empty when the target has neither.
    std::vector<engine::Bounds> bounds;
    for (auto* r : target->GetComponentsInChildren<engine::MeshRenderer>()) bounds.push_back(r->GetBounds());
    for (auto* r : target->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) bounds.push_back(r->GetBounds());
    QenColliderExtensions::AutosizeColliderToBounds(*c, bounds);
}

void ColliderHelper::Describe(engine::Schema<ColliderHelper>& s) {
    s.Field("onlyVsTag", &ColliderHelper::onlyVsTag)
        .Field("followThisObject", &ColliderHelper::followThisObject)
        .Field("followOffset", &ColliderHelper::followOffset)
        .Field("doFollowInRuntime", &ColliderHelper::doFollowInRuntime);
    s.Method("Follow", &ColliderHelper::Follow).Method("Resize", &ColliderHelper::Resize);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ColliderHelper, "Quenlo.Tillbrook.ColliderHelper", engine::Behaviour)
