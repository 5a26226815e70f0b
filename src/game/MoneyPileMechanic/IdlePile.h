// An upgradable income source shown as a filling money pile: its rate and capacity follow two attributes
// of an upgrade, and its labels show them.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Generator.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Tillbrook::MoneyPileMechanic {

class IdlePile : public engine::Behaviour {
public:
    engine::Ref<Quenlo::Bank::Generator> generator;
    engine::Ref<Quenlo::Upgrades::IntAttribute> moneyPerMinAttribute;
    engine::Ref<Quenlo::Upgrades::IntAttribute> capacityAttribute;

    void UpdateGeneratorValues();
    // The income of that many seconds; a negative span (a clock set back) earns nothing.
    void ApplyIncomeEarnedOffline(float secondsPassed);

    static void Describe(engine::Schema<IdlePile>& s);

protected:
    void Awake() override { UpdateGeneratorValues(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelChanged(int32_t, int32_t) { UpdateGeneratorValues(); }
    engine::Ref<Quenlo::Upgrades::Upgrade> subscribed_;
};

class IdlePileVisual : public engine::Behaviour {
public:
    engine::Ref<Quenlo::Bank::Generator> generator;
    engine::Ref<engine::ui::Text> moneyPerMinText;
    engine::Ref<engine::ui::Text> capacityText;
    engine::Ref<engine::ui::Image> capacityFillBar;
    std::string moneySpeedSuffix;
    std::string capacityPrefix;
    bool useKiloFormatter = true;

    void UpdatePileVisual(int32_t oldAmount, int32_t newAmount);

    static void Describe(engine::Schema<IdlePileVisual>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string Number(int32_t n) const;
    engine::Ref<Quenlo::Bank::Inventory> subscribed_;
};

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic
