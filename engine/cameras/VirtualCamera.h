// A virtual camera: a pose that the real camera's brain takes while this one is live. The live virtual
// camera is the enabled one with the highest priority; among equals, the one enabled most recently.
//
// Each late frame an enabled virtual camera moves its own object: to its follow target plus the follow
// offset (world axes), turned to look at its look-at target plus the look-at offset. A target that carries
// a TargetGroup stands for the group's centre; when the follow target is a group, the camera backs off along
// its offset until the group's bounds fill `groupFramingSize` of the view height (orthographic cameras grow
// their size instead).
//
// Damping (seconds) makes the camera trail its aim instead of snapping: the gap to the followed point, and
// the angle to the look-at direction, shrink by a factor e every `followDamping` / `lookAtDamping` seconds,
// the same at any frame rate. 0 moves at once. The first pose after each enabling is taken at once, so a
// camera never glides in from where it was left.
//
// Registered types: "VirtualCamera".
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace engine {

// What a virtual camera asks the real camera to be.
struct CameraPose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;
    float orthographicSize = 5.f;
};

CameraPose Mix(const CameraPose& a, const CameraPose& b, float t);

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    Vec3 followOffset{0.f, 0.f, -10.f};
    Vec3 lookAtOffset{0.f};
    float fieldOfView = 60.f;
    float orthographicSize = 5.f;
    float groupFramingSize = 0.8f;
    float followDamping = 0.f;
    float lookAtDamping = 0.f;

    static void Describe(Schema<VirtualCamera>& s);

    Transform* Follow() const;
    Transform* LookAt() const;
    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);

    // The pose of its object and lens, as last computed.
    CameraPose State() const;
    // Moves its object after its targets, damped over `dt` seconds (the brains' system calls this each late
    // frame, on the unscaled clock when a brain ignores the time scale).
    void UpdatePose(float dt);

    // Grows each time it is enabled; the most recent wins a priority tie.
    uint64_t ActivationOrder() const { return activation_; }
    // Whether some brain shows it now (alone or as the blend's destination).
    bool IsLive() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activation_ = 0;
    float framedOrthographicSize_ = 5.f;
    bool placed_ = false;  // has taken a pose since it was enabled
};

}  // namespace engine
