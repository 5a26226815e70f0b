// The component twin of Upgrade: a level stored through a persistent integer component, with its own
// write, reset and maximum events (no increase or unlock events) and a legacy currency to pay with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"

namespace Quenlo::Bank {
class Currency;
}
namespace Quenlo::SaveSystem {
class PersistentIntegerBehaviour;
}

namespace Quenlo::Upgrades {

class Attribute;
class IntAttribute;

class UpgradeBehaviour : public engine::Behaviour, public IUpgradeable {
public:
    static inline UpdateValueEvent OnAnyUpdateLevel;  // old, new
    static inline ResetValueEvent OnAnyResetLevel;
    static inline ReachMaxValueEvent OnAnyReachMaxLevel;
    UpdateValueEvent OnUpdateLevel;
    ResetValueEvent OnResetLevel;
    ReachMaxValueEvent OnReachMaxLevel;
    engine::AuthoredEvent<UpgradeBehaviour*> OnUpdateLevelEditorEvent;
    engine::AuthoredEvent<UpgradeBehaviour*> OnReachMaxLevelEditorEvent;
    bool clampLevelToMax = false;
    engine::Ref<SaveSystem::PersistentIntegerBehaviour> persistent;
    std::string customName = "Custom Name";
    bool decreaseMaxLevelWhenReachMax = false;  // read by no step
    bool hasMaxLevel = false;
    int32_t maxLevel = 0;
    bool maxLevelIsAttribute = false;
    engine::Ref<IntAttribute> maxLevelAttribute;
    mutable int32_t level = 0;  // the last level read or written; the level itself without a persistent component
    int32_t initialLevel = 0;
    bool hasAttributes = false;
    std::vector<engine::Ref<Attribute>> attributes;
    bool buyableUpgrade = false;
    int32_t costAttribute = 0;
    engine::Ref<Bank::Currency> currency;

    static void Describe(engine::Schema<UpgradeBehaviour>& s);

    std::vector<engine::Ref<Attribute>>& Attributes() { return attributes; }

    // The persistent component's value; without one, an error line and the level kept for this run.
    int32_t Level() const override;
    int32_t NextLevel() const;
    int32_t MaxLevel() const override;
    bool IsMaxedOut() const;
    IntAttribute* CostAttribute() const;
    // The currency's amount against the cost at the current level.
    bool HasCurrencyToBuyNextLevel() const;
    std::string CustomName() const override { return customName; }
    std::string UpgradeName() const override;

    // Stores max(value, initialLevel); the old level reported is the one stored before the write.
    void SetLevel(int32_t value) override;
    void SetLevel(int32_t value, int32_t max) override;
    void IncreaseLevel() override { IncreaseLevel(1); }
    void IncreaseLevel(int32_t count) override;
    void DecreaseLevel() override { DecreaseLevel(1); }
    void DecreaseLevel(int32_t count) override;
    void IncreaseLevelWithAttribute(IntAttribute* value) override;
    void DecreaseLevelWithAttribute(IntAttribute* value) override;
    // Writes 0.
    void ResetLevel() override;
    // These three do nothing.
    void SetLevelWithAttribute(IntAttribute*) override {}
    void SetLevelWithAttribute(IntAttribute*, IntAttribute*) override {}
    void SetMaxWithAttribute(IntAttribute*) override {}
    void SetMax(int32_t max) override { maxLevel = max; }
    void CheckMaxLevel();
};

}  // namespace Quenlo::Upgrades
