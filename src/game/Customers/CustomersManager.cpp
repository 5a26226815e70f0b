/*
 * Keeps the market filled with customers, wave by wave. A routine wakes after random delays and
 * spawns a customer if the pause, tutorial, phase and cap checks allow; reward spawns go around
 * those checks. Spawns and exits update shared counters for the wave and the day, which decide
 * when a wave may follow and, if the open phase ignores its timer, when that phase ends. A phase
 * change sets the counters to zero and, unless the market closes, starts the first wave. The
 * tuning lives in the scene parameters, which this code both reads and writes.
 */
#include "src/game/Customers/CustomersManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/Customers/Customer.h"
#include "src/game/ExtensionMethods.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"
#include "src/game/UI/HudButtonEvents.h"

namespace Quenlo::Tillbrook::Customers {

using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

Singletons::CustomerSpawnWaves& CustomersManager::CustomerSpawnWaves() {
    return Singletons::SceneParameters::GetSceneParameters().customerSpawnWaves;
}

Singletons::TimerAndPhasesParameters& CustomersManager::TimerAndPhasesParameters() {
    return Singletons::SceneParameters::GetSceneParameters().timerAndPhasesParameters;
}

bool CustomersManager::SetUp() {
    // If the base refuses, nothing is attached and subscribed stays false, so OnDestroy leaves the
    // static events alone.
    if (!Singleton::SetUp()) return false;
    Customer::OnAnyCustomerDespawn.Add(this, &CustomersManager::RemoveCustomer);
    Customer::OnAnyCustomerDestroyed.Add(this, &CustomersManager::RemoveCustomer);
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &CustomersManager::OnMarketPhaseChanged);
    UI::HudButtonEvents::OnNextWaveButtonPressed.Add(this, &CustomersManager::TryGoToNextWave);
    subscribed = true;
    return true;
}

void CustomersManager::Start() { StartRoutine(CustomerSpawnLoop()); }

void CustomersManager::OnDestroy() {
    StopAllRoutines();
    if (!subscribed) return;
    Customer::OnAnyCustomerDespawn.Remove(this, &CustomersManager::RemoveCustomer);
    Customer::OnAnyCustomerDestroyed.Remove(this, &CustomersManager::RemoveCustomer);
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &CustomersManager::OnMarketPhaseChanged);
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &CustomersManager::DoubleWaveRewardEnds);
    UI::HudButtonEvents::OnNextWaveButtonPressed.Remove(this, &CustomersManager::TryGoToNextWave);
}

int32_t CustomersManager::NumberOfActiveCustomers() const { return static_cast<int32_t>(listOfActiveCustomers.size()); }

bool CustomersManager::EnoughCustomersSpawned() {
    // Counts customers inside now, not those spawned so far, so every exit frees a place.
    return NumberOfActiveCustomers() >= CustomerSpawnWaves().MaxAmountCustomers();
}

engine::Bounds CustomersManager::SpawnArea() const {
    auto* area = spawnAreaCollider.Get();
    return area ? area->Bounds() : engine::Bounds{};
}

// currentWave is 0 until the first wave starts, then counts from 1: with three waves a day this
// turns true at 3, and IsInNextToLastWave is true at 2.
bool CustomersManager::IsInLastWave() const { return currentWave >= CustomerSpawnWaves().WavesPerDay(); }

bool CustomersManager::IsInNextToLastWave() const { return CustomerSpawnWaves().WavesPerDay() == currentWave + 1; }

bool CustomersManager::CanGoToNextWave() const {
    return customersExitedThisWave >= customersSpawnedThisWave && !IsInLastWave();
}

// Asked only by the regular loop; ManualCustomerSpawn does not check it, so extra customers can
// exceed the cap.
bool CustomersManager::SpawnGatesOpen() {
    using Quenlo::Utils::States::StateMachineAnchor;
    if (StateMachineAnchor::IsActive<Quenlo::Levels::PauseState>()) return false;
    // Without a tutorial there is nothing to wait for.
    if (auto* t = tutorial.Get(); t && !t->IsDone()) return false;
    auto& waves = CustomerSpawnWaves();
    if (waves.onlySpawnCustomersOnOpenPhase && !MarketPhaseManager::IsInPhase(EMarketPhase::Open)) return false;
    // When the Open phase ends only once the day's customers have left, a loop that kept refilling the
    // market at every exit would keep it open for ever: the regular loop stops at the wave's size.
    if (TimerAndPhasesParameters().openPhaseIgnoresTimer && EnoughCustomersSpawnedThisWave()) return false;
    return !EnoughCustomersSpawned();
}

engine::Routine CustomersManager::CustomerSpawnLoop() {
    // The multiplier sits in the shared parameters, so a raised value could otherwise carry over
    // into this loop.
    CustomerSpawnWaves().SetCustomerWaveMultiplier(1.f);
    for (;;) {
        co_await ExtensionMethods::WaitForSecondsLite(this, CustomerSpawnWaves().RandomSpawnDelay());
        if (SpawnGatesOpen()) SpawnNewCustomer();
    }
}

Customer* CustomersManager::SpawnNewCustomer() {
    if (customerTemplates.empty()) return nullptr;
    auto* original = customerTemplates[engine::Random::Index(customerTemplates.size())].Get();
    if (!original) return nullptr;
    const engine::Vec3 position = ExtensionMethods::RandomPointInBounds(SpawnArea(), true);
    auto* area = spawnAreaCollider.Get();
    const engine::Quat rotation = area ? area->GetTransform().Rotation() : engine::Quat(1.f, 0.f, 0.f, 0.f);
    auto* parent = customersParent.Get();
    auto& runtime = GetRuntime();
    auto* object = runtime.Instantiate(*original, position, rotation, parent ? &parent->GetTransform() : nullptr);
    auto* customer = object ? object->GetComponent<Customer>() : nullptr;
    // A copy without a Customer component is destroyed again, so it does not stay in the scene
    // uncounted.
    if (!customer) {
        engine::Log::Error("{} was set as customer prafab, but had no CustomerBehavior.", original->Name());
        if (object) runtime.Destroy(object);
        return nullptr;
    }
    // Uses the count before it goes up, so names start at #0 and repeat after each phase change.
    object->SetName("Customer #" + std::to_string(customersSpawnedThisDay));
    listOfActiveCustomers.emplace_back(customer);
    ++customersSpawnedThisDay;
    ++customersSpawnedThisWave;
    OnCustomerSpawn.Invoke(customer);
    RaiseCustomersChanged();
    return customer;
}

void CustomersManager::RaiseCustomersChanged() {
    // With 10 per wave and three waves, 4 spawned and 1 gone give 4, 6 and 29. Extra customers are
    // counted too and can push the last two below zero.
    OnCustomersChanged.Invoke(customersSpawnedThisDay, savedCustomersToSpawnThisWave - customersSpawnedThisWave,
                              savedTotalCustomersPerDay - customersExitedThisDay);
}

void CustomersManager::SpawnExtraCustomers(int32_t numberOfCustomers, float customDelay) {
    if (auto* manager = Instance()) manager->StartRoutine(manager->ManualCustomerSpawn(numberOfCustomers, customDelay));
}

engine::Routine CustomersManager::ManualCustomerSpawn(int32_t numberOfCustomers, float customDelay) {
    for (int32_t remaining = numberOfCustomers; remaining > 0; --remaining) {
        SpawnNewCustomer();
        // A negative customDelay asks for a fresh random delay after each spawn; 0 is used as
        // given.
        const float delay = customDelay >= 0.f ? customDelay : CustomerSpawnWaves().RandomSpawnDelay();
        co_await ExtensionMethods::WaitForSecondsLite(this, delay);
    }
}

void CustomersManager::RemoveCustomer(Customer* customer) {
    if (!customer || listOfActiveCustomers.empty()) return;
    auto it = std::find(listOfActiveCustomers.begin(), listOfActiveCustomers.end(), customer);
    // Despawn and destruction both lead here, so a second call for the same customer finds no
    // entry and must not count another exit.
    if (it == listOfActiveCustomers.end()) return;
    listOfActiveCustomers.erase(it);
    ++customersExitedThisDay;
    ++customersExitedThisWave;
    RaiseCustomersChanged();
    if (customersExitedThisWave >= customersSpawnedThisWave && !IsInLastWave()) OnCurrentWaveEnded.Invoke(currentWave);
    // Moves on from the phase only when the last wave is running, the market is empty and the
    // day's total is used up. The test is <= 0 because extra customers can take the exits beyond
    // the planned total.
    if (TimerAndPhasesParameters().openPhaseIgnoresTimer && listOfActiveCustomers.empty() &&
        savedTotalCustomersPerDay - customersExitedThisDay <= 0 && IsInLastWave())
        MarketPhaseManager::ChangePhaseNow();
}

void CustomersManager::OnMarketPhaseChanged(EMarketPhase phase) {
    // Reset first: TryGoToNextWave refuses while exits trail spawns, so leftover counts would
    // block the new phase's first wave. The active list is kept, as customers still inside count
    // toward the cap.
    currentWave = 0;
    customersSpawnedThisDay = customersExitedThisDay = 0;
    customersSpawnedThisWave = customersExitedThisWave = 0;
    if (phase != EMarketPhase::Closed) TryGoToNextWave();
}

void CustomersManager::TryGoToNextWave() {
    if (customersExitedThisWave < customersSpawnedThisWave || IsInLastWave()) return;
    auto& waves = CustomerSpawnWaves();
    // Fixed for the length of the wave, so a later change of multiplier or shelves does not shift
    // the numbers passed to OnCustomersChanged.
    savedCustomersToSpawnThisWave = waves.CustomersPerWave();
    savedTotalCustomersPerDay = savedCustomersToSpawnThisWave * waves.WavesPerDay();
    waves.totalCustomersPerDay = savedTotalCustomersPerDay;
    ++currentWave;
    // Handlers get the new wave number while the spawned and exited counts still hold the old
    // wave's values.
    OnAboutToCallNextWave.Invoke(currentWave);
    customersSpawnedThisWave = customersExitedThisWave = 0;
}

void CustomersManager::TriggerDoubleWaveReward() {
    auto* manager = Instance();
    if (!manager) return;
    auto& waves = CustomerSpawnWaves();
    // A multiplier of 1.5 with a cap of 10 gives 15 extra customers. The delay is drawn once, so
    // all of them share it.
    const int32_t n =
        engine::RoundToInt(static_cast<double>(waves.extraCustomersMultiplier) * waves.MaxAmountCustomers());
    SpawnExtraCustomers(n, waves.RandomSpawnDelayDoubleWave());
    if (manager->showLogs) engine::Log::Info("Double wave: {} customers.", n);
}

void CustomersManager::DoubleWaveRewardStarts() {
    auto& waves = CustomerSpawnWaves();
    if (!waves.onlySpawnCustomersOnOpenPhase) return;
    isInDoubleWave = true;
    // Set before the phase opens, because opening it can start a wave whose size uses the
    // multiplier. The lower limit of 1 keeps a factor such as 0.5 from shrinking the wave.
    waves.SetCustomerWaveMultiplier(std::max(1.f, waves.extraCustomersMultiplier));
    if (auto* phases = MarketPhaseManager::Instance()) phases->SetCurrentMarketPhase(EMarketPhase::Open);
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &CustomersManager::DoubleWaveRewardEnds);
}

void CustomersManager::DoubleWaveRewardEnds(EMarketPhase phase) {
    auto& waves = CustomerSpawnWaves();
    // Phase changes other than Closed leave the double wave running.
    if (phase != EMarketPhase::Closed || !waves.onlySpawnCustomersOnOpenPhase) return;
    waves.SetCustomerWaveMultiplier(1.f);
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &CustomersManager::DoubleWaveRewardEnds);
    isInDoubleWave = false;
}

void CustomersManager::ValidateInEditor() {
    // A chosen collider is given the tag; with none chosen, the first collider found that already
    // has the tag is used.
    if (auto* area = spawnAreaCollider.Get()) {
        if (!area->Owner().CompareTag(SpawnAreaTag)) area->Owner().SetTag(SpawnAreaTag);
        return;
    }
    auto& runtime = GetRuntime();
    for (auto* collider : runtime.FindObjectsOfType<engine::Collider>(true))
        if (collider->Owner().CompareTag(SpawnAreaTag)) {
            spawnAreaCollider.Reset(collider);
            return;
        }
}

void CustomersManager::Describe(engine::Schema<CustomersManager>& s) {
    s.Field("customersParent", &CustomersManager::customersParent)
        .Field("spawnAreaCollider", &CustomersManager::spawnAreaCollider)
        .Field("customerTemplates", &CustomersManager::customerTemplates)
        .Field("tutorial", &CustomersManager::tutorial)
        .Field("showLogs", &CustomersManager::showLogs)
        .Method("TryGoToNextWave", &CustomersManager::TryGoToNextWave)
        .Method("DoubleWaveRewardStarts", &CustomersManager::DoubleWaveRewardStarts);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::CustomersManager, "Quenlo.Tillbrook.Customers.CustomersManager",
                     Quenlo::Utils::SingletonBase)
