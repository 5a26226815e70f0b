// Everything that grows by steps: one level in the stored settings under "Quenlo.Upgrade.Level" + the
// asset's name (-1 locked, 0 the first unlocked level), an optional maximum with wrap-around, a cost
// attribute and the resource it is paid with, and level events in three layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"
#include "src/Quenlo.Upgrades/UpgradeProfile.h"

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Upgrades {

class IntAttribute;

class Upgrade : public UpgradeProfile, public IUpgradeable {
public:
    using UpgradeLevelEvent = engine::Event<Upgrade*, int32_t, int32_t>;  // upgrade, old, new

    static inline UpgradeLevelEvent OnAnyUpdateLevel;
    static inline UpgradeLevelEvent OnAnyIncreaseLevel;
    static inline ResetValueEvent OnAnyResetLevel;
    static inline ReachMaxValueEvent OnAnyReachMaxLevel;
    UpdateValueEvent OnIncreaseLevel;
    UpdateValueEvent OnUpdateLevel;
    ResetValueEvent OnResetLevel;
    ReachMaxValueEvent OnReachMaxLevel;
    static inline engine::Event<Upgrade*> OnAnyUnlock;
    static inline engine::Event<> OnUnlock;
    engine::AuthoredEvent<> onUnlockEvent;
    engine::AuthoredEvent<Upgrade*> OnUpdateLevelEditorEvent;
    engine::AuthoredEvent<Upgrade*> OnReachMaxLevelEditorEvent;
    bool hasAttributes = false;
    int32_t costAttribute = 0;
    engine::Ref<Bank::Resource> currency;
    std::string customName = "Custom Name";
    bool decreaseMaxLevelWhenReachMax = false;
    bool hasMaxLevel = false;
    int32_t maxLevel = 0;
    bool maxLevelIsAttribute = false;
    engine::Ref<IntAttribute> maxLevelAttribute;
    mutable int32_t level = 0;  // the last level read or written; the stored settings are the truth
    int32_t initialLevel = 0;
    std::vector<engine::Ref<UpgradeProfile>> profiles;
    bool eventsTrigger = true;

    static void Describe(engine::Schema<Upgrade>& s);

    std::string LevelKey() const { return "Quenlo.Upgrade.Level" + Name(); }

    // Read from the stored settings on every call; `initialLevel` while nothing is stored.
    int32_t Level() const override;
    int32_t NextLevel() const;
    bool IsUnlocked() const { return Level() >= 0; }
    int32_t MaxLevel() const override;
    void SetMaxLevel(int32_t value) { SetMax(value); }
    bool IsMaxedOut() const;
    // The attribute at index `costAttribute` when it is an IntAttribute.
    IntAttribute* CostAttribute() const;
    bool HasCurrencyToBuyNextLevel() const;
    // The first own attribute named "Value".
    Attribute* ValueAttribute() const { return GetAttribute("Value"); }
    std::string UpgradeName() const override { return Name(); }
    std::string CustomName() const override { return customName; }
    Bank::Resource* Currency() const { return currency.Get(); }
    bool HasAttributes() const { return hasAttributes; }

    // Stores max(value, initialLevel) without flushing and raises the write events; the old level they
    // report is the one stored before the write.
    void SetLevel(int32_t value) override;
    void SetLevel(int32_t value, int32_t max) override;
    void IncreaseLevel() override { IncreaseLevel(1); }
    void IncreaseLevel(int32_t count) override;
    void DecreaseLevel() override { DecreaseLevel(1); }
    void DecreaseLevel(int32_t count) override;
    void IncreaseLevelWithAttribute(IntAttribute* value) override;
    void DecreaseLevelWithAttribute(IntAttribute* value) override;
    void ResetLevel() override;
    void SetLevelWithAttribute(IntAttribute* value) override;
    // Does nothing.
    void SetLevelWithAttribute(IntAttribute* value, IntAttribute* max) override;
    void SetMax(int32_t max) override;
    void SetMaxWithAttribute(IntAttribute* max) override;
    // Writes 0 when locked; otherwise nothing.
    void Unlock();
    void CheckMaxLevel();
    void SetActiveEventsTrigger(bool trigger) { eventsTrigger = trigger; }

    Attribute* FindAttributeFromProfile(const AttributeMatch& match) const override;
    bool TryFindAttribute(const AttributeMatch& match, Attribute*& attribute) const override;

private:
    // Set while this upgrade's linked profiles are searched, so profiles that link back end the search.
    mutable bool searchingProfiles_ = false;
};

}  // namespace Quenlo::Upgrades
