#include "src/game/Customers/CustomersManager.h"

#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Customers {

Singletons::CustomerSpawnWaves& CustomersManager::CustomerSpawnWaves() {
    return Singletons::SceneParameters::GetSceneParameters().customerSpawnWaves;
}

Singletons::TimerAndPhasesParameters& CustomersManager::TimerAndPhasesParameters() {
    return Singletons::SceneParameters::GetSceneParameters().timerAndPhasesParameters;
}

bool CustomersManager::IsInLastWave() const { return currentWave >= CustomerSpawnWaves().WavesPerDay(); }

bool CustomersManager::IsInNextToLastWave() const { return CustomerSpawnWaves().WavesPerDay() == currentWave + 1; }

bool CustomersManager::CanGoToNextWave() const {
    return customersExitedThisWave >= customersSpawnedThisWave && !IsInLastWave();
}

void CustomersManager::Describe(engine::Schema<CustomersManager>&) {}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::CustomersManager, "Quenlo.Tillbrook.Customers.CustomersManager",
                     Quenlo::Utils::SingletonBase)
