/*
 * Reads and changes one object's level of an upgrade, and prices levels from the upgrade's cost
 * attribute. The caller passes the IPersistable that decides where the level lives: in the save
 * store under Key, or in currentLevelNonPersistent when it is not persistent or no key can be
 * made. Reads and writes choose the place by the same test, so they stay in step.
 */
#include "src/Quenlo.Upgrades/InstanceUpgrade.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Amounts.h"
#include "src/Quenlo.SaveSystem/PersistentValues.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"

namespace Quenlo::Upgrades {

using Quenlo::Utils::IPersistable;
using Quenlo::Utils::PersistencyType;

// currentLevelNonPersistent is left out, so it is run-time state and not an authored field.
void InstanceUpgrade::Describe(engine::Schema<InstanceUpgrade>& s) {
    s.Field("upgrade", &InstanceUpgrade::upgrade).Field("startingLevel", &InstanceUpgrade::startingLevel);
}

Quenlo::Upgrades::Upgrade* InstanceUpgrade::Checked(std::string_view call) const {
    auto* owner = upgrade.Get();
    if (!owner) engine::Log::Error("InstanceUpgrade: {} without an upgrade", call);
    return owner;
}

int32_t InstanceUpgrade::MaxLevel() const {
    auto* owner = Checked("MaxLevel");
    return owner ? owner->MaxLevel() : 0;
}

IntAttribute* InstanceUpgrade::CostAttribute() const {
    auto* owner = Checked("CostAttribute");
    return owner ? owner->CostAttribute() : nullptr;
}

std::optional<std::string> InstanceUpgrade::Key(const IPersistable& state) const {
    auto* owner = Checked("a level read or write");
    if (!owner) return std::nullopt;
    const engine::SceneObject* object = state.GetSceneObject();
    if (!object) {
        engine::Log::Error("InstanceUpgrade: a level of {} has no scene object to be kept for; it is kept for this run",
                           owner->Name());
        return std::nullopt;
    }
    // FullPersistent objects are known by name alone, so objects of the same name share one level;
    // others use their unique id.
    const std::string id = state.GetPersistencyType() == PersistencyType::FullPersistent
                               ? object->Name()
                               : QenSceneObjectExtensions::GetUniqueID(*object);
    // Joined without a separator: object "Door" and upgrade "Speed" give "DoorSpeed". Renaming the
    // upgrade leaves the level stored under the old key behind.
    return id + owner->Name();
}

// A read can also write: with 1 stored and a startingLevel of 3, it stores and returns 3.
int32_t InstanceUpgrade::GetCurrentLevel(const IPersistable& state) {
    if (state.GetPersistencyType() != PersistencyType::NonPersistent)
        if (auto key = Key(state)) {
            SaveSystem::PersistentInt stored(*key, startingLevel);
            const int32_t value = std::max(stored.Value(), startingLevel);
            stored.SetValue(value);
            return value;
        }
    currentLevelNonPersistent = std::max(currentLevelNonPersistent, startingLevel);
    return currentLevelNonPersistent;
}

void InstanceUpgrade::SetCurrentLevel(const IPersistable& state, int32_t level) {
    if (state.GetPersistencyType() != PersistencyType::NonPersistent)
        if (auto key = Key(state)) {
            // The default of 0 does not matter, as the value is written at once.
            SaveSystem::PersistentInt(*key, 0).SetValue(std::max(level, startingLevel));
            return;
        }
    currentLevelNonPersistent = std::max(level, startingLevel);
}

// MaxLevel is not applied here, so a caller that wants the cap must check it first. A negative
// byLevels lowers the level, but no further than startingLevel.
void InstanceUpgrade::IncreaseLevel(const IPersistable& state, int32_t byLevels) {
    SetCurrentLevel(state, Bank::SaturatingAdd(GetCurrentLevel(state), byLevels));
}

int32_t InstanceUpgrade::GetCost(int32_t level) const {
    auto* owner = Checked("GetCost");
    if (!owner) return 0;
    IntAttribute* cost = owner->CostAttribute();
    if (!cost) {
        engine::Log::Error("{}: no cost attribute at index {}", owner->Name(), owner->costAttribute);
        return 0;
    }
    // Asks for the given level directly, because the attribute's Value() would follow the
    // upgrade's own level and not this object's.
    return cost->GetValue(level);
}

}  // namespace Quenlo::Upgrades
