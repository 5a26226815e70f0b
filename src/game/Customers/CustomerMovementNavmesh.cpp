/*
 * Walks a customer over the nav mesh to the targets its sibling parts announce: a shelf, a queue
 * slot and finally its spawn point. Awake subscribes to the announcements, and each leads to
 * ChangeDestination, which sets the target and starts a routine that raises OnReachedDestination
 * once the path has run out. While queued it also listens for departures from the queue and moves
 * up. Pauses and stuns halt it through the agent's speed, while ordinary stops use the agent's
 * stop flag.
 */
#include "src/game/Customers/CustomerMovementNavmesh.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/navigation/NavMeshAgent.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/ExtensionMethods.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Customers {

using Quenlo::Levels::PauseState;
using Quenlo::Levels::ResumeState;

bool CustomerMovementNavmesh::IsMoving() const {
    auto* agent = navmeshAgent.Get();
    // Both ways of halting have to be tested: ToggleAgentMovement sets isStopped, while
    // StopMovement leaves that alone and sets the speed to 0.
    return agent && agent->hasPath() && !agent->isStopped && agent->speed > 0.f;
}

float CustomerMovementNavmesh::MovingSpeed() const {
    auto& waves = CustomerSpawnWaves();
    // Returning here also protects the clamp below, whose upper bound would be -1 for an empty
    // list.
    if (waves.spawnDelayPresets.empty()) return Singletons::CustomerFlowSpeed{}.movingSpeed;
    // Without a tutorial there is nothing to wait for.
    auto* t = tutorial.Get();
    // Until the tutorial is done the first preset applies, whatever is selected.
    int32_t index = !t || t->IsDone() ? waves.selectedSpawnDelayPreset : 0;
    // With three presets, a selected 5 becomes 2 and a -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int32_t>(waves.spawnDelayPresets.size()) - 1);
    return waves.spawnDelayPresets[static_cast<size_t>(index)].movingSpeed;
}

void CustomerMovementNavmesh::UpdateAgentParameters() {
    auto* agent = navmeshAgent.Get();
    if (!agent) return;
    // Written without regard to isStunned, so calling this during a stun gives the agent its
    // walking speed back.
    agent->speed = MovingSpeed();
    agent->acceleration = acceleration;
    agent->angularSpeed = rotationSpeed;
}

void CustomerMovementNavmesh::Awake() {
    // Taken before the customer moves, since OnLeaving walks it back to this point.
    spawnPosition = GetTransform().Position();
    if (auto* agent = navmeshAgent.Get()) agent->updateRotation = true;
    UpdateAgentParameters();
    if (auto* routing = GetComponent<CustomerRoutingAndInteraction>()) {
        routing->OnLookingForShelf.Add(this, &CustomerMovementNavmesh::OnLookingForShelf);
        if (auto* customer = Customer())
            customer->OnGoingToCashier.Add(this, &CustomerMovementNavmesh::OnGoingToCashier);
        routing->OnLeaving.Add(this, &CustomerMovementNavmesh::OnLeaving);
    }
    // These two events are not owned by the customer, so OnDestroy has to take the handlers off
    // again.
    PauseState::OnPause.Add(this, &CustomerMovementNavmesh::StopMovement);
    ResumeState::OnResume.Add(this, &CustomerMovementNavmesh::RestartMovement);
}

void CustomerMovementNavmesh::Start() {
    // A customer spawned during a pause has missed OnPause, so the state is checked once here.
    if (Quenlo::Utils::States::StateMachineAnchor::IsActive<PauseState>()) StopMovement();
}

void CustomerMovementNavmesh::OnDestroy() {
    if (auto* routing = GetComponent<CustomerRoutingAndInteraction>()) {
        routing->OnLookingForShelf.Remove(this, &CustomerMovementNavmesh::OnLookingForShelf);
        routing->OnLeaving.Remove(this, &CustomerMovementNavmesh::OnLeaving);
    }
    if (auto* customer = Customer())
        customer->OnGoingToCashier.Remove(this, &CustomerMovementNavmesh::OnGoingToCashier);
    PauseState::OnPause.Remove(this, &CustomerMovementNavmesh::StopMovement);
    ResumeState::OnResume.Remove(this, &CustomerMovementNavmesh::RestartMovement);
    // The reference is set only between joining a queue and ForgetCashier, so there is often
    // nothing to remove.
    if (auto* c = cashier.Get()) c->CustomerLeftQueue().Remove(this, &CustomerMovementNavmesh::UpdateQueuePosition);
}

void CustomerMovementNavmesh::Update() {
    if (!usePathTimeout) return;
    auto* agent = navmeshAgent.Get();
    // Any of these sets the clock back to zero, so the timeout needs one unbroken stretch without
    // a path. Standing at a shelf counts towards it, so noPathTimeout has to be longer than such a
    // stop.
    if ((agent && agent->hasPath()) || isStunned || isOnCashier) {
        timeWithoutPath = 0.f;
        return;
    }
    timeWithoutPath += engine::Time::DeltaTime();
    if (timeWithoutPath < noPathTimeout) return;
    engine::Log::Error("{} has been without a path for more than {} seconds. Since it must be stuck, we'll destroy it.",
                       Owner().Name(), noPathTimeout);
    GetRuntime().Destroy(&Owner());
}

void CustomerMovementNavmesh::ChangeDestination(const engine::Vec3& point) {
    // Once the customer is on its way out, no later shelf or queue slot can turn it round.
    if (isLeaving) return;
    targetPosition = point;
    if (auto* agent = navmeshAgent.Get()) agent->SetDestination(point);
    ToggleAgentMovement(true);
    // The routine of the previous trip must end first, or it could report an arrival for a target
    // that has been replaced.
    StopRoutine(checkEndRouteRoutine);
    checkEndRouteRoutine = StartRoutine(CheckForEndOfRouteRoutine());
}

engine::Routine CustomerMovementNavmesh::CheckForEndOfRouteRoutine() {
    // Gives the agent time to get its path; without the wait, a path not yet there would read as
    // an arrival. A target that never gets a path ends the loop the same way and is reported as
    // reached.
    co_await ExtensionMethods::WaitForSecondsLite(this, EndOfRouteWait);
    while (navmeshAgent && navmeshAgent->hasPath()) co_await engine::NextFrame{};
    StopAgentMovement();
    OnReachedDestination.Invoke();
    checkEndRouteRoutine = {};
}

void CustomerMovementNavmesh::ToggleAgentMovement(bool doMove) {
    if (auto* agent = navmeshAgent.Get()) agent->isStopped = !doMove;
    OnToggledMoving.Invoke(doMove);
}

void CustomerMovementNavmesh::StopMovement() {
    // Pauses and stuns share this flag, which also keeps the path timeout from counting.
    isStunned = true;
    OnToggledMoving.Invoke(false);
    // The path and isStopped are left alone, so RestartMovement only has to give the speed back.
    if (auto* agent = navmeshAgent.Get()) agent->speed = 0.f;
}

void CustomerMovementNavmesh::RestartMovement() {
    isStunned = false;
    if (auto* agent = navmeshAgent.Get()) agent->speed = MovingSpeed();
    // Reports the real state instead of plain true, so a customer that was standing at its target
    // does not start to walk on the spot. The speed must be restored first, because IsMoving reads
    // it.
    OnToggledMoving.Invoke(IsMoving());
}

void CustomerMovementNavmesh::StopMovementForSeconds(float seconds) {
    StopMovement();
    StartRoutine(RestartMovementAfter(seconds));
}

engine::Routine CustomerMovementNavmesh::RestartMovementAfter(float seconds) {
    co_await ExtensionMethods::WaitForSecondsLite(this, seconds);
    RestartMovement();
}

void CustomerMovementNavmesh::OnCustomerStunned() {
    if (auto* customer = Customer()) StopMovementForSeconds(customer->TimeStunnedOnDirtyArea());
}

void CustomerMovementNavmesh::OnLookingForShelf(Shelves::Shelf* shelf) {
    if (!shelf) return;
    // The area is chosen from where the customer stands now, not from where it will be on the way.
    ChangeDestination(shelf->GetClosestInteractionArea(GetTransform().Position()));
}

// The counter named is the one the customer picked; its queue is reached through the customer's checkout.
void CustomerMovementNavmesh::OnGoingToCashier(CashierBehavior* newCashier) {
    auto* customer = Customer();
    auto* checkout = customer ? customer->PickedCheckout() : nullptr;
    if (!newCashier || !checkout || checkout->Counter() != newCashier) return;
    // Set before the queue is entered, so waiting in line without a path does not run into the
    // timeout.
    isOnCashier = true;
    cashier.Reset(checkout);
    engine::Vec3 slot;
    // Entering takes the place and fills in the spot to stand on; only a customer that got one
    // listens for the queue moving up.
    if (checkout->EnterCustomerOnQueue(customer, slot)) {
        ChangeDestination(slot);
        checkout->CustomerLeftQueue().Add(this, &CustomerMovementNavmesh::UpdateQueuePosition);
    } else {
        engine::Log::Error(Owner().Name() + " tried to reach " + checkout->CounterName() +
                           " cashier, but received a null position.");
    }
}

void CustomerMovementNavmesh::UpdateQueuePosition() {
    auto* c = cashier.Get();
    engine::Vec3 slot;
    // Still being queued means walking to the slot now held, which may be the same one. No longer
    // being queued means the customer itself was taken out, so it goes.
    if (c && c->GetCustomersPositionOnQueue(Customer(), slot))
        ChangeDestination(slot);
    else
        OnLeaving();
}

void CustomerMovementNavmesh::ForgetCashier() {
    isOnCashier = false;
    auto* c = cashier.Get();
    cashier.Reset();
    if (!c) return;
    // Unsubscribed before the removal below, so that a CustomerLeftQueue raised by it cannot come
    // back into UpdateQueuePosition and start OnLeaving again.
    c->CustomerLeftQueue().Remove(this, &CustomerMovementNavmesh::UpdateQueuePosition);
    // Walking out of a queue (the market closing, say) frees the place for those behind.
    engine::Vec3 slot;
    if (auto* customer = Customer(); customer && c->GetCustomersPositionOnQueue(customer, slot))
        c->RemoveCustomerFromQueue(customer);
}

void CustomerMovementNavmesh::OnLeaving() {
    ForgetCashier();
    ChangeDestination(spawnPosition);
    // Set last, because ChangeDestination returns at once when it is true and the way out would
    // never be set. A second call finds no counter and changes no target.
    isLeaving = true;
}

void CustomerMovementNavmesh::Describe(engine::Schema<CustomerMovementNavmesh>& s) {
    // The agent and the tutorial are filled in through these fields and not looked up in Awake, so
    // either may be null.
    s.Field("usePathTimeout", &CustomerMovementNavmesh::usePathTimeout)
        .Field("noPathTimeout", &CustomerMovementNavmesh::noPathTimeout)
        .Field("acceleration", &CustomerMovementNavmesh::acceleration)
        .Field("rotationSpeed", &CustomerMovementNavmesh::rotationSpeed)
        .Field("tutorial", &CustomerMovementNavmesh::tutorial)
        .Field("navmeshAgent", &CustomerMovementNavmesh::navmeshAgent)
        .Method("StopMovement", &CustomerMovementNavmesh::StopMovement)
        .Method("RestartMovement", &CustomerMovementNavmesh::RestartMovement)
        .Method("OnCustomerStunned", &CustomerMovementNavmesh::OnCustomerStunned);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::CustomerMovementNavmesh,
                     "Quenlo.Tillbrook.Customers.CustomerMovementNavmesh", Quenlo::Tillbrook::Customers::CustomerAspect)
