// Position, rotation and scale of a scene object within the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ChildList.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Transform;

// A system that keeps its own copy of some poses: told of a change instead of polling every transform.
class TransformObserver {
public:
    virtual void TransformChanged(Transform& t) = 0;

protected:
    ~TransformObserver() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner_; }

    Transform* Parent() const { return parent_; }
    Transform* Root();
    // Keeps the world pose by default, as re-parenting in an editor does.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* Child(size_t index) const { return children_.At(index); }
    const std::vector<Transform*>& Children() const { return children_.Items(); }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // Finds a descendant by a '/'-separated path of names.
    Transform* Find(std::string_view path) const;

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    void SetForward(const Vec3& forward);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta) { SetPosition(Position() + delta); }
    void Rotate(const Vec3& eulerDegrees);  // in local space
    void LookAt(const Vec3& target, const Vec3& up = kUp);

    // Bumped on every change of this transform or an ancestor; lets systems skip unchanged poses.
    uint64_t Version() const { return version_; }
    // Tells the observer once, at the next change of this transform or an ancestor (pose or parent); it
    // asks again to hear of the one after, so a transform moved many times between reads is reported once.
    // nullptr cancels. One observer per transform.
    void NotifyNextChange(TransformObserver* observer) { observer_ = observer; }

private:
    friend class SceneObject;
    friend class Runtime;
    friend class ChildList;
    void MarkDirty();
    void Detach();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    ChildList children_;
    size_t listSlot_ = 0;  // position in the parent's or the scene's list
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    mutable Mat4 world_{1.f};
    mutable bool dirty_ = true;
    uint64_t version_ = 0;
    TransformObserver* observer_ = nullptr;
};

}  // namespace engine
