/*
 * Gives a scene component a level of its own, kept by the component that persistent refers to.
 * Level loads from that store and SetLevel saves to it, so the level field is a working copy that
 * stands in only when no store is set. Increasing and decreasing go through SetLevel and then
 * CheckMaxLevel, which may write once more. SetLevel raises its events on every call, even when
 * the level stays the same.
 */
#include "src/Quenlo.Upgrades/UpgradeBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Amounts.h"
#include "src/Quenlo.Bank/Currency.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Upgrades/Attributes.h"

namespace Quenlo::Upgrades {

using Bank::SaturateToInt32;
using Bank::SaturatingAdd;

void UpgradeBehaviour::Describe(engine::Schema<UpgradeBehaviour>& s) {
    s.Field("OnUpdateLevelEditorEvent", &UpgradeBehaviour::OnUpdateLevelEditorEvent)
        .Field("OnReachMaxLevelEditorEvent", &UpgradeBehaviour::OnReachMaxLevelEditorEvent)
        .Field("clampLevelToMax", &UpgradeBehaviour::clampLevelToMax)
        .Field("persistent", &UpgradeBehaviour::persistent)
        .Field("customName", &UpgradeBehaviour::customName)
        .Field("decreaseMaxLevelWhenReachMax", &UpgradeBehaviour::decreaseMaxLevelWhenReachMax)
        .Field("hasMaxLevel", &UpgradeBehaviour::hasMaxLevel)
        .Field("maxLevel", &UpgradeBehaviour::maxLevel)
        .Field("maxLevelIsAttribute", &UpgradeBehaviour::maxLevelIsAttribute)
        .Field("maxLevelAttribute", &UpgradeBehaviour::maxLevelAttribute)
        .Field("initialLevel", &UpgradeBehaviour::initialLevel)
        .Field("hasAttributes", &UpgradeBehaviour::hasAttributes)
        .Field("attributes", &UpgradeBehaviour::attributes)
        .Field("buyableUpgrade", &UpgradeBehaviour::buyableUpgrade)
        .Field("costAttribute", &UpgradeBehaviour::costAttribute)
        .Field("currency", &UpgradeBehaviour::currency);
    // IncreaseLevel, DecreaseLevel and SetLevel are overloaded, so each needs a cast to say which
    // version is meant.
    s.Method("IncreaseLevel", static_cast<void (UpgradeBehaviour::*)()>(&UpgradeBehaviour::IncreaseLevel))
        .Method("DecreaseLevel", static_cast<void (UpgradeBehaviour::*)()>(&UpgradeBehaviour::DecreaseLevel))
        .Method("SetLevel", static_cast<void (UpgradeBehaviour::*)(int32_t)>(&UpgradeBehaviour::SetLevel))
        .Method("SetMax", &UpgradeBehaviour::SetMax)
        .Method("ResetLevel", &UpgradeBehaviour::ResetLevel)
        .Method("CheckMaxLevel", &UpgradeBehaviour::CheckMaxLevel);
}

std::string UpgradeBehaviour::UpgradeName() const { return Owner().Name(); }

// Without a store, the field holds what SetLevel last wrote, so the component still works, but
// each read logs the error again. With a store, the loaded value overwrites the field.
int32_t UpgradeBehaviour::Level() const {
    SaveSystem::PersistentIntegerBehaviour* store = persistent.Get();
    if (!store) {
        engine::Log::Error("{}: no persistent component is set; its level is kept for this run only", UpgradeName());
        return level;
    }
    level = store->Load();
    return level;
}

int32_t UpgradeBehaviour::NextLevel() const { return SaturatingAdd(Level(), 1); }

int32_t UpgradeBehaviour::MaxLevel() const {
    if (!maxLevelIsAttribute) return maxLevel;
    if (IntAttribute* attribute = maxLevelAttribute.Get()) return attribute->Value();
    engine::Log::Error("{}: its maximum is an attribute, but no maxLevelAttribute is set; using maxLevel {}",
                       UpgradeName(), maxLevel);
    return maxLevel;
}

// Counts levels from 0: with a maximum of 5, level 4 is the last one. If hasMaxLevel is off, the
// answer is false without loading the level.
bool UpgradeBehaviour::IsMaxedOut() const { return hasMaxLevel && static_cast<int64_t>(Level()) + 1 >= MaxLevel(); }

// Null covers a bad index, an empty entry and an attribute that is not an IntAttribute.
IntAttribute* UpgradeBehaviour::CostAttribute() const {
    if (costAttribute < 0 || static_cast<size_t>(costAttribute) >= attributes.size()) return nullptr;
    return dynamic_cast<IntAttribute*>(attributes[static_cast<size_t>(costAttribute)].Get());
}

bool UpgradeBehaviour::HasCurrencyToBuyNextLevel() const {
    IntAttribute* cost = CostAttribute();
    if (!cost) return false;
    const Bank::Currency* paidWith = currency.Get();
    if (!paidWith) {
        engine::Log::Error("{}: no currency is set to pay its next level with", UpgradeName());
        return false;
    }
    // Having exactly the cost is enough.
    return paidWith->CurrentValue() >= cost->Value();
}

// Loads the old level before saving, then loads again so that listeners are given what the store
// returns and not just the requested value. Values below initialLevel are raised to it. Listeners
// run in a fixed order: this component's own, the editor-wired ones, then those listening to all
// such components.
void UpgradeBehaviour::SetLevel(int32_t value) {
    const int32_t old = Level();
    level = std::max(value, initialLevel);
    if (SaveSystem::PersistentIntegerBehaviour* store = persistent.Get()) store->Save(level);
    const int32_t now = Level();
    OnUpdateLevel.Invoke(old, now);
    OnUpdateLevelEditorEvent.Invoke(this);
    OnAnyUpdateLevel.Invoke(old, now);
}

void UpgradeBehaviour::SetLevel(int32_t value, int32_t max) {
    SetLevel(value);
    // Set last, so the level listeners above still run with the previous maximum.
    maxLevel = max;
}

void UpgradeBehaviour::IncreaseLevel(int32_t count) {
    SetLevel(SaturatingAdd(Level(), count));
    CheckMaxLevel();
}

void UpgradeBehaviour::DecreaseLevel(int32_t count) {
    // Negated in 64 bits, so even the smallest int32_t count cannot overflow before the addition.
    SetLevel(SaturatingAdd(Level(), -static_cast<int64_t>(count)));
    CheckMaxLevel();
}

// A null attribute is logged and leaves the level untouched, with no events raised.
void UpgradeBehaviour::IncreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) return engine::Log::Error("{}: IncreaseLevelWithAttribute without an attribute", UpgradeName());
    IncreaseLevel(value->Value());
}

void UpgradeBehaviour::DecreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) return engine::Log::Error("{}: DecreaseLevelWithAttribute without an attribute", UpgradeName());
    DecreaseLevel(value->Value());
}

// Asks for 0, but the floor in SetLevel still applies: with an initialLevel of 2 the level becomes
// 2, and with -1 it becomes 0. The reset events come after the level events.
void UpgradeBehaviour::ResetLevel() {
    SetLevel(0);
    OnResetLevel.Invoke();
    OnAnyResetLevel.Invoke();
}

// Does nothing below the maximum. From there on it reports the excess, and clampLevelToMax then
// makes that excess the new level instead of holding it at the maximum: level 7 with maxLevel 5
// reports 2 and becomes 2.
void UpgradeBehaviour::CheckMaxLevel() {
    const int32_t current = Level();
    if (current < maxLevel) return;
    // Subtracted in 64 bits, since a negative maxLevel could push the difference past int32_t.
    const int32_t overflow = SaturateToInt32(static_cast<int64_t>(current) - maxLevel);
    OnReachMaxLevel.Invoke(overflow);
    OnAnyReachMaxLevel.Invoke(overflow);
    OnReachMaxLevelEditorEvent.Invoke(this);
    if (clampLevelToMax) SetLevel(overflow);
}

}  // namespace Quenlo::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::UpgradeBehaviour, "Quenlo.Upgrades.UpgradeBehaviour", engine::Behaviour)
