// A place (a trigger the player walks into) or a screen button that opens the upgrade screen on its own set
// of upgrades. Its class-wide events say that a station was opened or closed, and whether any upgrade of a
// station is affordable; the affordability is checked at start and whenever the money or a listed level
// changes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"

namespace Quenlo::Bank {
class Resource;
}
namespace Quenlo::Upgrades {
class Upgrade;
}

namespace engine {
class Collider;
}

namespace Quenlo::Tillbrook::UpgradeSystem {

class UpgradeStationBase : public engine::Behaviour {
public:
    using StationEvent = engine::Event<UpgradeStationBase*>;

    engine::Ref<SetOfUpgrades> upgradesToShowHere;

    static inline StationEvent OnOpenedStation;
    static inline StationEvent OnClosedStation;
    static inline engine::Event<bool> OnHasMoneyForAnyUpgrade;

    // The set, or none with an error line when the station has none.
    SetOfUpgrades* StationUpgrades() const;
    void RaiseOpenedUpgradeStation() { OnOpenedStation.Invoke(this); }
    void RaiseClosedUpgradeStation() { OnClosedStation.Invoke(this); }
    // Raises OnHasMoneyForAnyUpgrade: true when an entry of the set can be bought now. Nothing without
    // entries.
    void CheckIfEnoughMoneyForUpgrade();
    void CheckIfEnoughMoneyForUpgrade(int32_t oldValue, int32_t newValue);

    void SetUp();
    void TearDown();

    static void Describe(engine::Schema<UpgradeStationBase>& s);

protected:
    void Awake() override { SetUp(); }
    void Start() override { CheckIfEnoughMoneyForUpgrade(); }
    void OnDestroy() override { TearDown(); }

private:
    void MoneyChanged(Bank::Resource* resource, int32_t oldValue, int32_t newValue);
    void LevelChanged(Upgrades::Upgrade* upgrade, int32_t oldValue, int32_t newValue);
    bool subscribed_ = false;
};

class UpgradeStationTrigger : public UpgradeStationBase {
public:
    std::string comparesAgainstTag = "Player";

    static void Describe(engine::Schema<UpgradeStationTrigger>& s);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class UpgradeScreenButton : public UpgradeStationBase {
public:
    engine::Ref<engine::ui::Button> button;

    void OpenUpgradeScreen() { RaiseOpenedUpgradeStation(); }
    static void Describe(engine::Schema<UpgradeScreenButton>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Button> listenedTo_;
};

}  // namespace Quenlo::Tillbrook::UpgradeSystem
