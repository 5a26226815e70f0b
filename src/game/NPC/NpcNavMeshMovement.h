// A staff member's walk on the navigation mesh: its speed from the hire upgrade, held to 0 while the game
// is paused, an arrival watcher per destination, and the walk back to where it started.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/game/NPC/NpcAspect.h"

namespace Quenlo::Upgrades {
// Only named through a pointer and a Ref here, so the forward declaration is enough; code that
// calls into the upgrade has to include its full header.
class Upgrade;
}

namespace Quenlo::Tillbrook::NPC {

class NpcNavMeshMovement : public NpcAspect {
public:
    static constexpr float MinTimeWaitBeforeCheckEndOfRoute = 1.f;

    float spawnRotateDuration = 0.25f;

    engine::Event<bool> OnToggledMoving;
    engine::Event<> OnReachedDestination;

    void GoToDestination(engine::Vec3 point);
    void ReturnToSpawnPoint();
    // Starting and stopping both go through ToggleAgentMovement, so a change to how movement is
    // switched belongs there and not in these wrappers.
    void StartAgentMovement() { ToggleAgentMovement(true); }
    void StopAgentMovement() { ToggleAgentMovement(false); }
    void ToggleAgentMovement(bool doMove);
    void StopMovement();
    void RestartMovement();
    void UpdateSpeed(int32_t oldLevel, int32_t newLevel);
    bool IsMoving() const;
    float AgentSpeed() const;
    // Returns the stored field as it stands, 0 until something writes it, and recomputes nothing.
    float Speed() const { return speed; }
    bool MovementStopped() const { return movementStopped; }
    // Gives out the raw pointer behind the Ref, which starts empty, so callers have to check it
    // for null.
    engine::NavMeshAgent* Agent() const { return agent.Get(); }
    // Reads as the zero vector until the start has been recorded; before then it is not a usable
    // place to walk back to.
    engine::Vec3 StartingPosition() const { return startingPosition; }

    static void Describe(engine::Schema<NpcNavMeshMovement>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Quenlo::Upgrades::Upgrade* HireUpgrade();
    void ApplyAgentParameters();
    void RotateToStart();
    engine::Routine CheckEndOfRoute();

    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<Quenlo::Upgrades::Upgrade> subscribedUpgrade;
    engine::Vec3 startingPosition{0.f};
    engine::Vec3 startingRotation{0.f};
    bool movementStopped = false;
    bool reportedNoSpeed = false;
    // Keeps hold of the running CheckEndOfRoute routine, so that it can be referred to after it
    // has been started.
    engine::RoutineHandle checkEndOfRouteRoutine;
    float speed = 0.f;
};

}  // namespace Quenlo::Tillbrook::NPC
