#include "engine/navigation/NavMeshAgent.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Types.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

ENGINE_REGISTER_TYPE(engine::NavMeshAgent, "NavMeshAgent", engine::Behaviour)

namespace engine {

namespace {

const dtCrowdAgent* CrowdAgentOf(const NavMeshSurface* s, int index) {
    if (!s || !s->Data() || index < 0) return nullptr;
    const dtCrowdAgent* ag = s->Data()->Crowd()->getAgent(index);
    return ag && ag->active ? ag : nullptr;
}

}  // namespace

void NavMeshAgent::Describe(Schema<NavMeshAgent>& s) {
    s.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnable() { GetRuntime().Service<NavigationSystem>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (auto* system = GetRuntime().FindService<NavigationSystem>()) system->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Going with its object: the surfaces may already have left in the same teardown.
    if (IsDestroying() || Owner().IsDestroying()) return false;
    auto& system = GetRuntime().Service<NavigationSystem>();
    system.Flush();
    return system.RequestDestination(*this, target);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    auto& system = GetRuntime().Service<NavigationSystem>();
    system.Flush();
    if (!IsActiveAndEnabled()) return false;
    system.RemoveAgent(*this);
    warnedOffMesh_ = false;
    if (system.Place(*this, position, true)) return true;
    system.unplaced_.emplace_back(this);
    return false;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    if (CrowdAgentOf(surface_.Get(), crowdIndex_)) surface_->Data()->Crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = CrowdAgentOf(surface_.Get(), crowdIndex_);
    if (!ag || !hasPath_) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = CrowdAgentOf(surface_.Get(), crowdIndex_);
    if (!ag || !hasPath_) return 0.f;
    Vec3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(from, destination_);
    float total = 0.f;
    bool reachedEnd = false;
    for (int c = 0; c < ag->ncorners; ++c) {
        Vec3 to(ag->cornerVerts[c * 3], ag->cornerVerts[c * 3 + 1], ag->cornerVerts[c * 3 + 2]);
        total += glm::distance(from, to);
        from = to;
        reachedEnd = (ag->cornerFlags[c] & DT_STRAIGHTPATH_END) != 0;
    }
    if (!reachedEnd) {
        const float* end = ag->corridor.getTarget();
        total += glm::distance(from, Vec3(end[0], end[1], end[2]));
    }
    return total;
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdAgentOf(surface_.Get(), crowdIndex_);
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0.f);
}

bool NavMeshAgent::isOnNavMesh() const {
    if (auto* system = GetRuntime().FindService<NavigationSystem>()) system->Flush();
    return CrowdAgentOf(surface_.Get(), crowdIndex_) != nullptr;
}

}  // namespace engine
