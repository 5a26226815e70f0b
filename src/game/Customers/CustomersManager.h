// Brings customers into the market: a spawn loop up to a live cap that grows with well-stocked shelves,
// and the day and wave counts that end the Open phase.
#pragma once

#include <cstdint>

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace engine {
class Collider;
}
namespace Quenlo::Tutorials {
class Tutorial;
}

namespace Quenlo::Tillbrook::Singletons {
struct CustomerSpawnWaves;
struct TimerAndPhasesParameters;
}  // namespace Quenlo::Tillbrook::Singletons

namespace Quenlo::Tillbrook::Customers {

class Customer;

// Progress is tracked by paired day and wave counters of customers spawned and customers exited.
// The getters derive what remains by subtracting these from the two saved targets, so the counters
// and targets must be updated together for the Enough checks to mean anything.
class CustomersManager : public Quenlo::Utils::Singleton<CustomersManager> {
public:
    static constexpr const char* SpawnAreaTag = "SpawnArea";

    engine::Ref<engine::SceneObject> customersParent;
    engine::Ref<engine::Collider> spawnAreaCollider;
    std::vector<engine::Ref<engine::SceneObject>> customerTemplates;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    bool showLogs = false;

    // Customers spawned today, left to spawn this wave, left today.
    static inline engine::Event<int32_t, int32_t, int32_t> OnCustomersChanged;
    // Static like the other events here, so they belong to the class and not to one manager. A
    // listener that goes away has to remove itself, because the event can outlive both it and the
    // manager.
    static inline engine::Event<Customer*> OnCustomerSpawn;
    static inline engine::Event<int32_t> OnCurrentWaveEnded;
    static inline engine::Event<int32_t> OnAboutToCallNextWave;

    static Singletons::CustomerSpawnWaves& CustomerSpawnWaves();
    static Singletons::TimerAndPhasesParameters& TimerAndPhasesParameters();

    int32_t NumberOfActiveCustomers() const;
    // Hands out the manager's own vector, not a copy. An iterator kept across a change to the list
    // can go stale, so copy the list first if the loop body may add or remove customers.
    const std::vector<engine::Ref<Customer>>& ListOfActiveCustomers() const { return listOfActiveCustomers; }
    bool EnoughCustomersSpawned();
    engine::Bounds SpawnArea() const;
    int32_t CurrentWave() const { return currentWave; }
    bool IsInDoubleWave() const { return isInDoubleWave; }
    int32_t CustomersSpawnedThisDay() const { return customersSpawnedThisDay; }
    int32_t CustomersSpawnedThisWave() const { return customersSpawnedThisWave; }
    int32_t CustomersExitedThisDay() const { return customersExitedThisDay; }
    int32_t CustomersExitedThisWave() const { return customersExitedThisWave; }
    // Goes negative when more customers spawn than the wave planned: a target of 10 with 12
    // spawned gives -2. That is why the matching check tests for <= 0 and not == 0.
    int32_t CustomersLeftToSpawnThisWave() const { return savedCustomersToSpawnThisWave - customersSpawnedThisWave; }
    // Subtracts the customers who have exited, not those who have spawned. With 20 planned, 15
    // spawned and 12 gone, it returns 8.
    int32_t CustomersLeftToSpawnThisDay() const { return savedTotalCustomersPerDay - customersExitedThisDay; }
    bool EnoughCustomersSpawnedThisWave() const { return CustomersLeftToSpawnThisWave() <= 0; }
    // Turns true when the exits reach the day's target, so customers still inside the market hold
    // it at false.
    bool EnoughCustomersSpawnedToday() const { return CustomersLeftToSpawnThisDay() <= 0; }
    bool IsInLastWave() const;
    bool IsInNextToLastWave() const;
    bool CanGoToNextWave() const;
    void TryGoToNextWave();
    Customer* SpawnNewCustomer();
    static void SpawnExtraCustomers(int32_t numberOfCustomers, float customDelay);
    static void TriggerDoubleWaveReward();
    void DoubleWaveRewardStarts();
    void DoubleWaveRewardEnds(Singletons::EMarketPhase phase);
    // Authoring check: takes the collider of the object tagged as the spawn area, or tags the one set.
    void ValidateInEditor();

    static void Describe(engine::Schema<CustomersManager>& s);

protected:
    bool SetUp() override;
    void Start() override;
    void OnDestroy() override;

    int32_t currentWave = 0;
    int32_t customersSpawnedThisDay = 0;
    int32_t customersExitedThisDay = 0;
    int32_t customersSpawnedThisWave = 0;
    int32_t customersExitedThisWave = 0;
    // Both saved targets start at 0, as do the counters, so the two Enough getters return true
    // until a target above 0 is stored.
    int32_t savedCustomersToSpawnThisWave = 0;
    int32_t savedTotalCustomersPerDay = 0;
    bool isInDoubleWave = false;

private:
    engine::Routine CustomerSpawnLoop();
    engine::Routine ManualCustomerSpawn(int32_t numberOfCustomers, float customDelay);
    bool SpawnGatesOpen();
    void RemoveCustomer(Customer* customer);
    void OnMarketPhaseChanged(Singletons::EMarketPhase phase);
    void RaiseCustomersChanged();

    std::vector<engine::Ref<Customer>> listOfActiveCustomers;
    bool subscribed = false;
};

}  // namespace Quenlo::Tillbrook::Customers
