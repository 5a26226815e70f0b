// A level of one upgrade per scene object, kept in the save store under the object's name or per-scene id
// followed by the upgrade's name (or only in memory), never below its starting level. Raises no events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/IPersistable.h"

namespace Quenlo::Upgrades {

class InstanceUpgrade {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;
    int32_t startingLevel = 0;
    int32_t currentLevelNonPersistent = 0;

    static void Describe(engine::Schema<InstanceUpgrade>& s);

    Quenlo::Upgrades::Upgrade* Upgrade() const { return upgrade.Get(); }
    int32_t StartingLevel() const { return startingLevel; }
    void SetStartingLevel(int32_t value) { startingLevel = value; }
    bool IsValid() const { return upgrade.Get() != nullptr; }
    int32_t MaxLevel() const;
    IntAttribute* CostAttribute() const;

    int32_t GetCurrentLevel(const Quenlo::Utils::IPersistable& state);
    void SetCurrentLevel(const Quenlo::Utils::IPersistable& state, int32_t level);
    void IncreaseLevel(const Quenlo::Utils::IPersistable& state, int32_t byLevels);

    // The cost attribute's value at `level`; 0 with an error line when the upgrade has none.
    int32_t GetCost(int32_t level) const;
    // The upgrade's "Value" attribute at `level`; one of another value type is a content error, reported,
    // and gives the type's default.
    template <class T>
    T GetValue(int32_t level) const {
        auto* owner = Checked("GetValue");
        if (!owner) return detail::DefaultAttributeValue<T>();
        auto* attribute = dynamic_cast<ListAttribute<T>*>(owner->ValueAttribute());
        if (!attribute) {
            engine::Log::Error("{}: its \"Value\" attribute is missing or does not hold values of the asked type",
                               owner->Name());
            return detail::DefaultAttributeValue<T>();
        }
        return attribute->GetValue(level);
    }
    template <class T>
    T GetOther(int32_t level, std::string_view attributeName) const {
        auto* owner = Checked("GetOther");
        if (!owner) return detail::DefaultAttributeValue<T>();
        auto* attribute = owner->template GetAttribute<ListAttribute<T>>(attributeName);
        if (!attribute) {
            engine::Log::Error("{}: no attribute \"{}\" of the asked type", owner->Name(), attributeName);
            return detail::DefaultAttributeValue<T>();
        }
        return attribute->GetValue(level);
    }
    template <class T>
    T GetCurrentValue(const Quenlo::Utils::IPersistable& state) {
        return GetValue<T>(GetCurrentLevel(state));
    }
    template <class T>
    T GetCurrentOther(const Quenlo::Utils::IPersistable& state, std::string_view attributeName) {
        return GetOther<T>(GetCurrentLevel(state), attributeName);
    }

private:
    // The upgrade, or nothing with an error line naming the call.
    Quenlo::Upgrades::Upgrade* Checked(std::string_view call) const;
    // The save key, or nothing (with an error line) when the level cannot be kept per object.
    std::optional<std::string> Key(const Quenlo::Utils::IPersistable& state) const;
};

}  // namespace Quenlo::Upgrades
