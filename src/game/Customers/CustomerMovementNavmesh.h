// Walks one customer over the navigation mesh: to a shelf's spot, into and up a cashier queue, and back
// out to where it was spawned. It reports arrival, holds still while the game is paused, and can remove
// a customer left without a path for too long.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/game/Customers/CustomerAspect.h"
#include "src/game/Customers/ICheckout.h"

namespace engine {
class NavMeshAgent;
}
namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::Customers {

class CustomerMovementNavmesh : public CustomerAspect {
public:
    using CashierBehavior = Cashier::CashierBehavior;

    static constexpr float EndOfRouteWait = 1.f;

    bool usePathTimeout = false;
    float noPathTimeout = 15.f;
    float acceleration = 20.f;
    float rotationSpeed = 360.f;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<engine::NavMeshAgent> navmeshAgent;

    engine::Event<bool> OnToggledMoving;
    engine::Event<> OnReachedDestination;

    bool IsMoving() const;
    float MovingSpeed() const;
    void UpdateAgentParameters();
    void ChangeDestination(const engine::Vec3& point);
    void ToggleAgentMovement(bool doMove);
    void StartAgentMovement() { ToggleAgentMovement(true); }
    void StopAgentMovement() { ToggleAgentMovement(false); }
    void StopMovement();
    void RestartMovement();
    void StopMovementForSeconds(float seconds);
    void OnCustomerStunned();
    void Leave() { OnLeaving(); }
    // Authoring check: the agent gets the walking parameters.
    void ValidateInEditor() { UpdateAgentParameters(); }

    CashierBehavior* Cashier() const { return cashier ? cashier->Counter() : nullptr; }
    const engine::Vec3& SpawnPosition() const { return spawnPosition; }
    const engine::Vec3& TargetPosition() const { return targetPosition; }
    bool IsLeaving() const { return isLeaving; }
    bool IsStunned() const { return isStunned; }
    bool IsOnCashier() const { return isOnCashier; }
    float TimeWithoutPath() const { return timeWithoutPath; }

    static void Describe(engine::Schema<CustomerMovementNavmesh>& s);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLookingForShelf(Shelves::Shelf* shelf);
    void OnGoingToCashier(CashierBehavior* newCashier);
    void UpdateQueuePosition();
    void OnLeaving();
    void ForgetCashier();
    engine::Routine CheckForEndOfRouteRoutine();
    engine::Routine RestartMovementAfter(float seconds);

    engine::Ref<ICheckout> cashier;
    engine::Vec3 spawnPosition{0.f};
    engine::Vec3 targetPosition{0.f};
    bool isLeaving = false;
    bool isStunned = false;
    bool isOnCashier = false;
    float timeWithoutPath = 0.f;
    engine::RoutineHandle checkEndRouteRoutine;
};

}  // namespace Quenlo::Tillbrook::Customers
