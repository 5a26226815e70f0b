/*
 * Reduces a list of weighted targets to one centre and one bounding radius, computed afresh on
 * each call from the targets' current positions. Destroyed targets and those without a positive
 * weight stay in the list but are skipped by the geometry.
 */
#include "engine/cameras/TargetGroup.h"
#include "engine/core/Types.h"

#include <algorithm>

ENGINE_REGISTER_TYPE(engine::TargetGroup, "CameraTargetGroup", engine::Behaviour)

namespace engine {

void TargetGroup::Describe(Schema<TargetGroup>& s) { s.Field("members", &TargetGroup::members); }

void TargetGroup::AddMember(Transform& target, float weight, float radius) {
    members.push_back({Ref<SceneObject>(&target.Owner()), weight, radius});
}

void TargetGroup::RemoveMember(Transform& target) {
    std::erase_if(members, [&](const TargetGroupMember& m) { return m.target.Get() == &target.Owner(); });
}

int TargetGroup::FindMember(const Transform& target) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].target.Get() == &target.Owner()) return static_cast<int>(i);
    return -1;
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(members.begin(), members.end(),
                        [](const TargetGroupMember& m) { return m.target && m.weight > 0.f; });
}

Vec3 TargetGroup::Center() const {
    Vec3 sum{0.f};
    float weights = 0.f;
    for (auto& m : members) {
        if (!m.target || m.weight <= 0.f) continue;
        sum += m.target->GetTransform().Position() * m.weight;
        weights += m.weight;
    }
    // Weights need not add up to 1. Weight 1 at x = 0 and weight 3 at x = 4 give 12 / 4 = 3.
    return weights > 0.f ? sum / weights : GetTransform().Position();
}

float TargetGroup::Radius() const {
    const Vec3 c = Center();
    float r = 0.f;
    for (auto& m : members) {
        if (!m.target || m.weight <= 0.f) continue;
        // Weight only decides whether a member counts here, not how much. A member 3 units from
        // the centre with radius 2 needs 5; a negative radius counts as 0.
        r = std::max(r, glm::length(m.target->GetTransform().Position() - c) + std::max(m.radius, 0.f));
    }
    return r;
}

}  // namespace engine
