/*
 * Moves a staff member over the navigation mesh and reports when it arrives. GoToDestination sets
 * the agent going and starts a watcher routine, which raises OnReachedDestination once the agent
 * has no path left. The walking speed comes from the hire upgrade, while a pause overrides it with
 * 0 and leaves the destination in place. ReturnToSpawnPoint is the same walk to the position noted
 * in Awake, followed by a turn to the original rotation.
 */
#include "src/game/NPC/NpcNavMeshMovement.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/NPC/NpcBehavior.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::NPC {

using Levels::PauseState;
using Levels::ResumeState;

Quenlo::Upgrades::Upgrade* NpcNavMeshMovement::HireUpgrade() {
    auto* root = NpcBehavior();
    return root ? root->Upgrade() : nullptr;
}

void NpcNavMeshMovement::Awake() {
    NpcAspect::Awake();
    rigidbody.Reset(GetComponent<engine::Rigidbody>());
    collider.Reset(GetComponent<engine::Collider>());
    agent.Reset(GetComponent<engine::NavMeshAgent>());
    auto& own = Owner().GetTransform();
    // Read in Awake, before this part sends the agent anywhere, because both serve later as the
    // spawn point.
    startingPosition = own.Position();
    startingRotation = own.EulerAngles();
    if (auto* a = agent.Get()) a->updateRotation = true;
    ApplyAgentParameters();
    PauseState::OnPause.Add(this, &NpcNavMeshMovement::StopMovement);
    ResumeState::OnResume.Add(this, &NpcNavMeshMovement::RestartMovement);
    if (auto* hire = HireUpgrade()) {
        // Remembered so that OnDestroy unsubscribes from the very upgrade used here, without
        // asking the root again.
        subscribedUpgrade.Reset(hire);
        hire->OnIncreaseLevel.Add(this, &NpcNavMeshMovement::UpdateSpeed);
    }
}

void NpcNavMeshMovement::Start() {
    auto* hire = HireUpgrade();
    // OnIncreaseLevel reports only later rises, so the level already reached is applied here once.
    UpdateSpeed(0, hire ? hire->Level() : 0);
    // A member that starts during a pause has missed the OnPause event and would otherwise walk
    // through it.
    if (Quenlo::Utils::States::StateMachineAnchor::IsActive<PauseState>()) StopMovement();
}

void NpcNavMeshMovement::OnDisable() {
    // Deactivation ends the watcher with the object's routines; a stale handle or a pending turn would
    // outlive the walk they belong to.
    checkEndOfRouteRoutine = {};
    OnReachedDestination.Remove(this, &NpcNavMeshMovement::RotateToStart);
}

void NpcNavMeshMovement::OnDestroy() {
    PauseState::OnPause.Remove(this, &NpcNavMeshMovement::StopMovement);
    ResumeState::OnResume.Remove(this, &NpcNavMeshMovement::RestartMovement);
    if (auto* hire = subscribedUpgrade.Get()) hire->OnIncreaseLevel.Remove(this, &NpcNavMeshMovement::UpdateSpeed);
}

void NpcNavMeshMovement::ApplyAgentParameters() {
    auto* a = agent.Get();
    if (!a) return;
    const auto& params = NpcParams();
    // Absolute, never relative: a pause holds the agent at 0 whatever the level did meanwhile.
    a->speed = movementStopped ? 0.f : speed;
    a->acceleration = params.helperAcceleration;
    a->angularSpeed = params.helperRotationSpeed;
}

void NpcNavMeshMovement::UpdateSpeed(int32_t, int32_t newLevel) {
    auto* hire = HireUpgrade();
    auto* attribute = hire ? hire->GetAttribute<Quenlo::Upgrades::FloatAttribute>("Speed") : nullptr;
    // Without the attribute the present speed is kept. The error is logged once per component, not
    // at each level-up, and a member with no hire at all is not reported.
    if (attribute) {
        speed = attribute->GetValue(newLevel);
    } else if (hire && !reportedNoSpeed) {
        reportedNoSpeed = true;
        engine::Log::Error("{}'s hire upgrade {} has no float attribute \"Speed\"; it keeps walking at {}.",
                           Owner().Name(), hire->Name(), speed);
    }
    // Called even if the speed is unchanged, so acceleration and turning rate are refreshed too.
    ApplyAgentParameters();
}

void NpcNavMeshMovement::StopMovement() {
    // A repeated pause is ignored, so listeners are not told twice.
    if (movementStopped) return;
    movementStopped = true;
    ApplyAgentParameters();
    OnToggledMoving.Invoke(false);
}

void NpcNavMeshMovement::RestartMovement() {
    if (!movementStopped) return;
    movementStopped = false;
    ApplyAgentParameters();
    // IsMoving reads the agent's speed, so it must come after the parameters are applied; before
    // that the speed is still 0 and the answer would be false.
    OnToggledMoving.Invoke(IsMoving());
}

void NpcNavMeshMovement::ToggleAgentMovement(bool doMove) {
    // This stop is separate from the pause, which works through the speed: resuming from a pause
    // does not start an agent that has been stopped here.
    if (auto* a = agent.Get()) a->isStopped = !doMove;
    OnToggledMoving.Invoke(doMove);
}

void NpcNavMeshMovement::GoToDestination(engine::Vec3 point) {
    if (auto* a = agent.Get()) a->SetDestination(point);
    ToggleAgentMovement(true);
    // The previous walk's watcher must end first, or it could report an arrival for a destination
    // that has been replaced.
    StopRoutine(checkEndOfRouteRoutine);
    // On an inactive object the destination is set but no watcher starts, so that walk reports no
    // arrival.
    if (Owner().ActiveInHierarchy()) checkEndOfRouteRoutine = StartRoutine(CheckEndOfRoute());
}

engine::Routine NpcNavMeshMovement::CheckEndOfRoute() {
    // The path is first tested after this wait; if none were ready straight after the request, the
    // walk would count as finished at once.
    co_await engine::Seconds{MinTimeWaitBeforeCheckEndOfRoute};
    while (agent && agent->hasPath()) co_await engine::NextFrame{};
    StopAgentMovement();
    // Forgotten before the arrival is told: a listener that walks on at once starts the next watcher.
    checkEndOfRouteRoutine = {};
    OnReachedDestination.Invoke();
}

void NpcNavMeshMovement::ReturnToSpawnPoint() {
    GoToDestination(startingPosition);
    // Removing before adding keeps a single subscription when the return is ordered twice in a
    // row.
    OnReachedDestination.Remove(this, &NpcNavMeshMovement::RotateToStart);
    OnReachedDestination.Add(this, &NpcNavMeshMovement::RotateToStart);
}

void NpcNavMeshMovement::RotateToStart() {
    // The turn belongs to one arrival only, so the listener takes itself off before starting it.
    OnReachedDestination.Remove(this, &NpcNavMeshMovement::RotateToStart);
    engine::Tweens::Rotate(Owner().GetTransform(), startingRotation, spawnRotateDuration);
}

// False during a pause even with a path in hand, because the agent's speed is then 0.
bool NpcNavMeshMovement::IsMoving() const {
    const auto* a = agent.Get();
    return a && a->hasPath() && !a->isStopped && a->speed > 0.f;
}

// This is the speed set on the agent, not its measured motion: it can be above 0 while the agent
// stands still.
float NpcNavMeshMovement::AgentSpeed() const {
    const auto* a = agent.Get();
    return a ? a->speed : 0.f;
}

void NpcNavMeshMovement::Describe(engine::Schema<NpcNavMeshMovement>& s) {
    s.Field("spawnRotateDuration", &NpcNavMeshMovement::spawnRotateDuration);
}

}  // namespace Quenlo::Tillbrook::NPC

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NPC::NpcNavMeshMovement, "Quenlo.Tillbrook.NPC.NpcNavMeshMovement",
                     Quenlo::Tillbrook::NPC::NpcAspect)
