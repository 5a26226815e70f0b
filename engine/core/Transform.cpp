/*
 * Treats the local position, rotation and scale as the source of truth and derives world poses
 * from them. The local setters end in MarkDirty, which flags the subtree, and LocalToWorld
 * rebuilds the cached matrix at the next read. World setters convert into the parent's space and
 * then go through the local ones. Parent and sibling changes are handed to the owning SceneObject.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <utility>

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    owner_.Reparent(parent ? &parent->owner_ : nullptr, keepWorldPose);
}

size_t Transform::SiblingIndex() const {
    // A root has no parent list, so its order comes from its owner's root list; with neither, the
    // index is 0.
    const ChildList* list = parent_ ? &parent_->children_ : owner_.RootSiblings();
    return list ? list->IndexOf(*this) : 0;
}

void Transform::SetSiblingIndex(size_t index) { owner_.MoveToSiblingIndex(index); }
void Transform::SetAsLastSibling() { owner_.MoveToSiblingIndex(SIZE_MAX); }
void Transform::SetAsFirstSibling() { owner_.MoveToSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Takes the first child with a matching name at each level and does not backtrack: for "a/b" with
// two children named "a", just the first is searched for "b". An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->owner_.Name() == name) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

void Transform::MarkDirty() {
    ++version_;
    // The observer is cleared before the call, so it can ask for the next change from inside
    // TransformChanged.
    if (observer_) std::exchange(observer_, nullptr)->TransformChanged(*this);
    // Only a dirty leaf can stop here. A dirty parent must still go on, since its descendants need
    // their versions bumped and observers told.
    if (dirty_ && children_.empty()) return;
    dirty_ = true;
    for (auto* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.f), localScale_);
        // The recursion also refreshes any dirty ancestors, so a clean transform has clean
        // ancestors.
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

// With a parent at (10, 0, 0), unrotated and scaled by 2, world (14, 0, 0) is stored as local (2,
// 0, 0).
void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const Vec3& forward) {
    if (glm::dot(forward, forward) < 1e-12f) return;
    LookAt(Position() + forward);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.f)); }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0.f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(WorldToLocal() * Vec4(v, 0.f)); }

void Transform::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * QuatFromEuler(eulerDegrees)); }

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // An up vector nearly parallel to the view direction gives no usable sideways axis, so +Z
    // replaces it.
    Vec3 u = std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? Vec3(0, 0, 1) : up;
    // glm::quatLookAt looks down -Z; this engine's forward is +Z.
    SetRotation(glm::quatLookAtLH(dir, u));
}

void Transform::Detach() {
    if (!parent_) return;
    parent_->children_.Remove(*this);
    parent_ = nullptr;
}

}  // namespace engine
