/*
 * Moves a virtual camera's own object after its targets and reports the result as a pose for the
 * brains. UpdatePose places the object, then turns it from its new position, and leaves the framed
 * orthographic size for State to return. Enabling resets placed_, which makes the next update skip
 * damping, and takes a fresh activation number for priority ties.
 */
#include "engine/cameras/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/CameraSystem.h"
#include "engine/cameras/TargetGroup.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::VirtualCamera, "VirtualCamera", engine::Behaviour)

namespace engine {

namespace {
struct TargetPoint {
    Vec3 point;
    const TargetGroup* group;
};

TargetPoint Resolve(SceneObject& target) {
    // A disabled group is treated as an ordinary target, at its object's position and without
    // framing.
    if (auto* g = target.GetComponent<TargetGroup>(); g && g->Enabled()) return {g->Center(), g};
    return {target.GetTransform().Position(), nullptr};
}

// The share of the remaining gap closed in `dt` seconds, for a gap that shrinks by e every `damping` seconds.
float DampedShare(float damping, float dt) {
    // Written as negated tests so that NaN also lands here. For damping 0.5 and dt 0.5 the share
    // is 1 - 1/e, about 0.63.
    if (!(damping > 0.f)) return 1.f;
    if (!(dt > 0.f)) return 0.f;
    return 1.f - std::exp(-dt / damping);
}
}  // namespace

CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
    // A custom blend curve may return a share outside 0 to 1; position and lens then run past the
    // two ends.
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t,
            a.orthographicSize + (b.orthographicSize - a.orthographicSize) * t};
}

void VirtualCamera::Describe(Schema<VirtualCamera>& s) {
    s.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("orthographicSize", &VirtualCamera::orthographicSize)
        .Field("groupFramingSize", &VirtualCamera::groupFramingSize)
        .Field("followDamping", &VirtualCamera::followDamping)
        .Field("lookAtDamping", &VirtualCamera::lookAtDamping);
}

Transform* VirtualCamera::Follow() const { return follow ? &follow->GetTransform() : nullptr; }
Transform* VirtualCamera::LookAt() const { return lookAt ? &lookAt->GetTransform() : nullptr; }
void VirtualCamera::SetFollow(Transform* target) { follow.Reset(target ? &target->Owner() : nullptr); }
void VirtualCamera::SetLookAt(Transform* target) { lookAt.Reset(target ? &target->Owner() : nullptr); }

void VirtualCamera::UpdatePose(float dt) {
    Transform& t = GetTransform();
    const bool snap = !placed_;
    // The first update uses up the snap even without targets, so a target assigned later is
    // approached with damping.
    placed_ = true;
    // Starts again from the plain size each frame, so the framed size shrinks back when the group
    // does or is no longer followed.
    framedOrthographicSize_ = orthographicSize;
    if (follow) {
        TargetPoint target = Resolve(*follow);
        Vec3 offset = followOffset;
        if (target.group && !target.group->IsEmpty()) {
            const float share = std::clamp(groupFramingSize, 0.05f, 1.f);
            const float radius = target.group->Radius();
            const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f);
            // Distance at which the radius fills the chosen share of half the view height. With
            // radius 8, share 0.8 and 60 degrees it is 8 / (0.8 * 0.577), about 17.3, so an offset
            // of length 10 is scaled by 1.73.
            const float needed = radius / (share * tanHalf);
            const float length = glm::length(offset);
            // Only lengthens the offset: a small group never pulls the camera closer than
            // followOffset. A zero offset has no direction to back off along.
            if (length > 0.f && needed > length) offset *= needed / length;
            framedOrthographicSize_ = std::max(orthographicSize, radius / share);
        }
        const Vec3 aim = target.point + offset;
        t.SetPosition(snap ? aim : glm::mix(t.Position(), aim, DampedShare(followDamping, dt)));
    }
    if (lookAt) {
        // LookAt overwrites the rotation, so the old one is saved to blend from.
        const Quat before = t.Rotation();
        t.LookAt(Resolve(*lookAt).point + lookAtOffset);
        if (!snap) t.SetRotation(glm::slerp(before, t.Rotation(), DampedShare(lookAtDamping, dt)));
    }
}

CameraPose VirtualCamera::State() const {
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation(), fieldOfView, framedOrthographicSize_};
}

bool VirtualCamera::IsLive() const {
    auto* system = CameraSystem::Find();
    if (!system) return false;
    for (auto* b : system->Brains())
        if (b->ActiveVirtualCamera() == this) return true;
    return false;
}

void VirtualCamera::OnEnable() {
    auto& system = CameraSystem::Of(GetRuntime());
    activation_ = system.NextActivation();
    framedOrthographicSize_ = orthographicSize;
    // Makes the next UpdatePose jump to its aim.
    placed_ = false;
    system.Add(this);
}

void VirtualCamera::OnDisable() {
    if (auto* system = CameraSystem::Find()) system->Remove(this);
}

}  // namespace engine
