// An agent that walks the navigation mesh of a surface, steered by that surface's crowd. It moves its
// transform on the scaled clock in the frame's navigation phase and turns towards where it is going.
//
// Registered type: "NavMeshAgent".
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class NavMeshSurface;
class NavigationSystem;

class NavMeshAgent : public Behaviour {
public:
    // Authored.
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;  // degrees per second
    float radius = 0.5f;
    float height = 2.f;
    float stoppingDistance = 0.f;
    int32_t avoidancePriority = 50;  // 0 most important; kept for content, the crowd's avoidance has no ranks
    bool updateRotation = true;      // turn the object towards the velocity

    // Run time: a stopped agent keeps its path and brakes to a halt; clearing it walks on along that path.
    bool isStopped = false;

    // Plans a path to the nearest mesh point of `target`; false (and no path) when it is off the mesh or
    // cannot be reached.
    bool SetDestination(const Vec3& target);
    // Moves the agent to the mesh point nearest `position`, dropping its path. False when that is off the mesh.
    bool Warp(const Vec3& position);
    void ResetPath();

    bool hasPath() const { return hasPath_; }
    // The crowd has the request but has not planned it yet.
    bool pathPending() const;
    // Along the path to the destination; 0 without a path.
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const;
    const Vec3& destination() const { return destination_; }

    static void Describe(Schema<NavMeshAgent>& s);

    // The crowd brakes towards the goal and never quite reaches it; this close counts as there.
    static constexpr float kArrivalTolerance = 0.05f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    Ref<NavMeshSurface> surface_;
    int crowdIndex_ = -1;
    bool hasPath_ = false;
    bool warnedOffMesh_ = false;
    Vec3 destination_{0.f};
    uint64_t writtenVersion_ = 0;                 // the transform's version after the agent last moved it
    float pushed_[4] = {-1.f, -1.f, -1.f, -1.f};  // radius, height, acceleration, speed last given to the crowd
};

}  // namespace engine
