// A group of weighted targets that virtual cameras follow and frame as one: its centre and bounding radius.
//
// Registered types: "CameraTargetGroup".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace engine {

struct TargetGroupMember {
    Ref<SceneObject> target;
    float weight = 1.f;
    float radius = 0.f;

    static void Describe(Schema<TargetGroupMember>& s) {
        s.Field("target", &TargetGroupMember::target)
            .Field("weight", &TargetGroupMember::weight)
            .Field("radius", &TargetGroupMember::radius);
    }
};

class TargetGroup : public Behaviour {
public:
    std::vector<TargetGroupMember> members;

    static void Describe(Schema<TargetGroup>& s);

    void AddMember(Transform& target, float weight, float radius);
    // Removes every entry for that target.
    void RemoveMember(Transform& target);
    void Clear() { members.clear(); }
    // Index of the target's first entry, or -1.
    int FindMember(const Transform& target) const;

    // No live member with a weight above zero.
    bool IsEmpty() const;
    // The weighted average of the live members' positions; the group's own position when empty.
    Vec3 Center() const;
    // The radius around Center() that holds every live member's sphere.
    float Radius() const;
};

}  // namespace engine
