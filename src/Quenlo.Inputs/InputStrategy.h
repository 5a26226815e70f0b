// Input strategies: data assets that own an action asset, subscribe to its actions and write an input
// behaviour; and the platform table that picks the strategy for the running platform.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/input/InputAction.h"
#include "engine/services/Application.h"

namespace Quenlo::Inputs {

class InputBehaviour;

class IInput {
public:
    virtual ~IInput() = default;
    virtual void Initialize(InputBehaviour* behaviour) = 0;
    virtual void SubscribeToBindings() = 0;
    virtual void UnsubscribeToBindings() = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

// A strategy asset is shared by identity and keeps its run-time state on itself: it serves the behaviour
// that initialised it last.
class InputStrategy : public engine::DataAsset, public IInput {
public:
    engine::Ref<engine::InputActionAsset> inputActionAsset;

    engine::InputActionAsset* InputAction() const { return inputActionAsset.Get(); }

    void Enable() final;
    void Disable() final;

    static void Describe(engine::Schema<InputStrategy>& s);
};

struct InputStrategyEntry {
    engine::Ref<InputStrategy> inputStrategy;
    std::vector<engine::Platform> runtimePlatforms;

    static void Describe(engine::Schema<InputStrategyEntry>& s);
};

class InputsByPlatformTable : public engine::DataAsset {
public:
    std::vector<InputStrategyEntry> inputStrategies;
    engine::Ref<InputStrategy> activeStrategy;

    const std::vector<InputStrategyEntry>& InputStrategies() const { return inputStrategies; }
    InputStrategy* ActiveStrategy() const { return activeStrategy.Get(); }
    void SetActiveStrategy(InputStrategy* strategy) { activeStrategy.Reset(strategy); }

    bool HasValidInputStrategy() const;
    // The first entry that lists the running platform wins; with none, the earlier choice stays.
    void UpdateByPlatform();

    static void Describe(engine::Schema<InputsByPlatformTable>& s);
};

}  // namespace Quenlo::Inputs
