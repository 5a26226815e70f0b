/*
 * Switches a strategy's action asset on and off and picks the strategy for the running platform. A
 * caller checks HasValidInputStrategy and then calls UpdateByPlatform, which keeps its choice in
 * activeStrategy for later reads.
 */
#include "src/Quenlo.Inputs/InputStrategy.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"

namespace Quenlo::Inputs {

// Without an asset this does nothing, and Disable likewise.
void InputStrategy::Enable() {
    if (auto* asset = InputAction()) asset->Enable();
}

void InputStrategy::Disable() {
    if (auto* asset = InputAction()) asset->Disable();
}

void InputStrategy::Describe(engine::Schema<InputStrategy>& s) {
    s.Field("inputActionAsset", &InputStrategy::inputActionAsset);
}

void InputStrategyEntry::Describe(engine::Schema<InputStrategyEntry>& s) {
    s.Field("inputStrategy", &InputStrategyEntry::inputStrategy)
        .Field("runtimePlatforms", &InputStrategyEntry::runtimePlatforms);
}

// Looks at entries for every platform, so true does not promise a strategy for the running one.
bool InputsByPlatformTable::HasValidInputStrategy() const {
    if (inputStrategies.empty()) return false;
    return std::any_of(inputStrategies.begin(), inputStrategies.end(),
                       [](const InputStrategyEntry& e) { return e.inputStrategy.Get() != nullptr; });
}

void InputsByPlatformTable::UpdateByPlatform() {
    const engine::Platform platform = QenSceneObjectExtensions::CurrentPlatform();
    for (auto& entry : inputStrategies) {
        auto& platforms = entry.runtimePlatforms;
        if (std::find(platforms.begin(), platforms.end(), platform) != platforms.end()) {
            // An entry that lists the platform ends the search even if its own strategy is empty,
            // which leaves nothing active.
            activeStrategy = entry.inputStrategy;
            break;
        }
    }
    // Stays silent when a choice from an earlier call is kept.
    if (!activeStrategy.Get())
        engine::Log::Error("No valid input strategy was found in {0}. Current platform is: {1}", Name(),
                           engine::PlatformName(platform));
}

void InputsByPlatformTable::Describe(engine::Schema<InputsByPlatformTable>& s) {
    s.Field("inputStrategies", &InputsByPlatformTable::inputStrategies)
        .Field("activeStrategy", &InputsByPlatformTable::activeStrategy);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::InputStrategy, "Quenlo.Inputs.InputStrategy", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::InputsByPlatformTable, "Quenlo.Inputs.InputsByPlatformTable", engine::DataAsset)
