// Applies a few A/B-test overrides one frame after the market scene starts, and hands the staff cashier
// its A/B-dependent multipliers.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.ABVariables/ABFields.h"
#include "src/Quenlo.ABVariables/ABImplementationBase.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Market/MarketLevelSceneChanger.h"

namespace Quenlo::Tillbrook {

// Only ApplyOverrides acts on other objects; the cashier attributes are just handed out to whoever
// asks.
class ABSetter : public Quenlo::Utils::Singleton<ABSetter> {
public:
    // Passed to the publisher SDK as it stands: 180 seconds, or three minutes.
    static constexpr float InterstitialIntervalSeconds = 180.f;

    // On by default, so the overrides apply only where this is cleared. The cashier accessors
    // ignore it.
    bool disableABSetter = true;
    engine::Ref<Quenlo::ABVariables::ABImplementationBase> abBase;
    engine::Ref<Quenlo::Inputs::JoystickMovementInputStrategy> joystickMovementInputStrategy;
    engine::Ref<Quenlo::Market::MarketLevelSceneChanger> levelSceneChanger;
    // Read once, when the overrides are applied, into the plain bool of the same name on
    // levelSceneChanger.
    engine::Ref<Quenlo::ABVariables::BoolAB> IsFranchiseActive;
    engine::Ref<Quenlo::Upgrades::FloatAttribute> cashierSpeedIsHard;
    engine::Ref<Quenlo::Upgrades::FloatAttribute> cashierEarningsIsHard;

    // Null when the reference is empty, so callers have to check; the same goes for
    // CashierEarnings.
    Quenlo::Upgrades::FloatAttribute* CashierSpeed() const { return cashierSpeedIsHard.Get(); }
    Quenlo::Upgrades::FloatAttribute* CashierEarnings() const { return cashierEarningsIsHard.Get(); }
    void UpdateRichCustomer(bool) {}

    static void Describe(engine::Schema<ABSetter>& s);

protected:
    void Start() override { StartRoutine(ApplyOverrides()); }

private:
    engine::Routine ApplyOverrides();
};

}  // namespace Quenlo::Tillbrook
