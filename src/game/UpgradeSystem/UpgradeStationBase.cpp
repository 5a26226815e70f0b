/*
 * Announces stations to the upgrade screen and tells listeners whether a station has something
 * affordable. Money and level changes arrive through class-wide events, are filtered down to those
 * that concern this station's set, and end in one check that raises OnHasMoneyForAnyUpgrade. The
 * trigger and the button differ only in what makes them raise the opened and closed events. SetUp
 * and TearDown hold the subscriptions, so a subclass that overrides Awake or OnDestroy has to call
 * them itself.
 */
#include "src/game/UpgradeSystem/UpgradeStationBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Bank/Currency.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Tillbrook::UpgradeSystem {

void UpgradeStationBase::Describe(engine::Schema<UpgradeStationBase>& s) {
    s.Field("upgradesToShowHere", &UpgradeStationBase::upgradesToShowHere);
    // The check is overloaded, so the cast below is needed to pick the version without arguments.
    s.Method("RaiseOpenedUpgradeStation", &UpgradeStationBase::RaiseOpenedUpgradeStation)
        .Method("RaiseClosedUpgradeStation", &UpgradeStationBase::RaiseClosedUpgradeStation)
        .Method("CheckIfEnoughMoneyForUpgrade",
                static_cast<void (UpgradeStationBase::*)()>(&UpgradeStationBase::CheckIfEnoughMoneyForUpgrade));
}

SetOfUpgrades* UpgradeStationBase::StationUpgrades() const {
    if (SetOfUpgrades* set = upgradesToShowHere.Get()) return set;
    engine::Log::Error("{} upgrade station has a null set of upgrades.", Owner().Name());
    return nullptr;
}

void UpgradeStationBase::CheckIfEnoughMoneyForUpgrade() {
    // Reads the field instead of calling StationUpgrades, which would log an error on each money
    // change for a station without a set.
    SetOfUpgrades* set = upgradesToShowHere.Get();
    if (!set || set->UpgradeList().empty()) return;
    bool any = false;
    for (const auto& entry : set->UpgradeList())
        if (MarketUpgrade* upgrade = entry.Get(); upgrade && upgrade->CanIncreaseLevel()) {
            any = true;
            // One affordable entry settles the answer, so the rest are not asked.
            break;
        }
    // False is reported too; listeners need it to switch off once the money is spent.
    OnHasMoneyForAnyUpgrade.Invoke(any);
}

void UpgradeStationBase::CheckIfEnoughMoneyForUpgrade(int32_t, int32_t) { CheckIfEnoughMoneyForUpgrade(); }

// Ignores currencies that none of the listed upgrades is sold for. The first match runs the check
// and returns, so ten upgrades sharing one currency still cause a single report per change.
void UpgradeStationBase::MoneyChanged(Bank::Resource* resource, int32_t, int32_t) {
    SetOfUpgrades* set = upgradesToShowHere.Get();
    if (!set || !resource) return;
    for (const auto& entry : set->UpgradeList())
        if (MarketUpgrade* upgrade = entry.Get())
            if (Upgrades::Upgrade* sold = upgrade->Upgrade(); sold && sold->Currency() == resource)
                return CheckIfEnoughMoneyForUpgrade();
}

// A new level can change the next cost or max the upgrade out, so affordability may flip without
// any money moving. Levels of upgrades outside this station's set are ignored.
void UpgradeStationBase::LevelChanged(Upgrades::Upgrade* changed, int32_t, int32_t) {
    SetOfUpgrades* set = upgradesToShowHere.Get();
    if (!set || !changed) return;
    for (const auto& entry : set->UpgradeList())
        if (MarketUpgrade* upgrade = entry.Get(); upgrade && upgrade->Upgrade() == changed)
            return CheckIfEnoughMoneyForUpgrade();
}

void UpgradeStationBase::SetUp() {
    // Makes a repeated call harmless: a second subscription would run each check twice per change.
    if (subscribed_) return;
    subscribed_ = true;
    // The legacy currency event, kept for currencies that still raise it; the game's money is a resource,
    // whose changes only its own event reports.
    Bank::Currencies::OnAnyCurrencyUpdate.Add(this, static_cast<void (UpgradeStationBase::*)(int32_t, int32_t)>(
                                                        &UpgradeStationBase::CheckIfEnoughMoneyForUpgrade));
    // This event covers all resources, so MoneyChanged has to filter by currency itself.
    Bank::Resource::OnAnyUpdateResource.Add(this, &UpgradeStationBase::MoneyChanged);
    Upgrades::Upgrade::OnAnyUpdateLevel.Add(this, &UpgradeStationBase::LevelChanged);
}

// The events are class-wide and outlive the station, so handlers left behind would be called on a
// destroyed object. Each removal names the same overload that SetUp added.
void UpgradeStationBase::TearDown() {
    if (!subscribed_) return;
    subscribed_ = false;
    Bank::Currencies::OnAnyCurrencyUpdate.Remove(this, static_cast<void (UpgradeStationBase::*)(int32_t, int32_t)>(
                                                           &UpgradeStationBase::CheckIfEnoughMoneyForUpgrade));
    Bank::Resource::OnAnyUpdateResource.Remove(this, &UpgradeStationBase::MoneyChanged);
    Upgrades::Upgrade::OnAnyUpdateLevel.Remove(this, &UpgradeStationBase::LevelChanged);
}

void UpgradeStationTrigger::Describe(engine::Schema<UpgradeStationTrigger>& s) {
    s.Field("comparesAgainstTag", &UpgradeStationTrigger::comparesAgainstTag);
}

void UpgradeStationTrigger::OnTriggerEnter(engine::Collider& other) {
    // Colliders with another tag are ignored, so by default only objects tagged "Player" open the
    // station.
    if (other.Owner().CompareTag(comparesAgainstTag)) RaiseOpenedUpgradeStation();
}

void UpgradeStationTrigger::OnTriggerExit(engine::Collider& other) {
    // Uses the same tag test as entering, so an object that could not open the station cannot
    // close it either.
    if (other.Owner().CompareTag(comparesAgainstTag)) RaiseClosedUpgradeStation();
}

void UpgradeScreenButton::Describe(engine::Schema<UpgradeScreenButton>& s) {
    s.Field("button", &UpgradeScreenButton::button);
    s.Method("OpenUpgradeScreen", &UpgradeScreenButton::OpenUpgradeScreen);
}

void UpgradeScreenButton::Awake() {
    // This override replaces the base Awake, so the subscriptions must be made here. Start is not
    // overridden and still runs the first affordability check.
    SetUp();
    if (auto* clicked = button.Get()) {
        clicked->onClick.AddListener(this, &UpgradeScreenButton::OpenUpgradeScreen);
        // Remembers the button that got the listener, because the public field may name another
        // one by the time of OnDestroy.
        listenedTo_.Reset(clicked);
    }
}

void UpgradeScreenButton::OnDestroy() {
    // Null when no button was set at Awake, in which case there is no listener to remove.
    if (auto* clicked = listenedTo_.Get())
        clicked->onClick.RemoveListener(this, &UpgradeScreenButton::OpenUpgradeScreen);
    listenedTo_.Reset(nullptr);
    // Stands in for the base OnDestroy, which this override replaces.
    TearDown();
}

}  // namespace Quenlo::Tillbrook::UpgradeSystem

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UpgradeSystem::UpgradeStationBase,
                     "Quenlo.Tillbrook.UpgradeSystem.UpgradeStationBase", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UpgradeSystem::UpgradeStationTrigger,
                     "Quenlo.Tillbrook.UpgradeSystem.UpgradeStationTrigger",
                     Quenlo::Tillbrook::UpgradeSystem::UpgradeStationBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UpgradeSystem::UpgradeScreenButton,
                     "Quenlo.Tillbrook.UpgradeSystem.UpgradeScreenButton",
                     Quenlo::Tillbrook::UpgradeSystem::UpgradeStationBase)
