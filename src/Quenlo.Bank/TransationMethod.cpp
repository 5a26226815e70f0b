/*
 * Works out how much one tick moves and how long the pause after it lasts. The base returns the
 * suggested amount and a constant pause, while the shrinking and growing kinds keep their progress
 * in fields that EnterInteraction resets. In those kinds the question itself advances the pacing,
 * so a caller should ask once per tick and keep the answer.
 */
#include "src/Quenlo.Bank/TransationMethod.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Bank {

int32_t TransationMethod::GetValueSpentPerInteraction(int32_t amountSpentIdeallyEachInteraction, int32_t) {
    return amountSpentIdeallyEachInteraction;
}

float TransationMethod::GetCooldownTime(int32_t) { return cooldownForBuy; }

void TransationMethod::Describe(engine::Schema<TransationMethod>& s) {
    s.Field("cooldownForBuy", &TransationMethod::cooldownForBuy);
}

float DecreaseCooldownTransationMethod::GetCooldownTime(int32_t) {
    // The limit is tested before the division, so the last step may land just below it: 0.105 with
    // limit 0.1 and factor 1.1 becomes about 0.095 and then stays. The first call already shortens
    // the pause if it is above the limit.
    if (actualTimerPerInteraction > limit) actualTimerPerInteraction /= rebuyCooldownTimeFactor;
    return actualTimerPerInteraction;
}

void DecreaseCooldownTransationMethod::Describe(engine::Schema<DecreaseCooldownTransationMethod>& s) {
    s.Field("rebuyCooldownTimeFactor", &DecreaseCooldownTransationMethod::rebuyCooldownTimeFactor)
        .Field("limit", &DecreaseCooldownTransationMethod::limit)
        .Field("actualTimerPerInteraction", &DecreaseCooldownTransationMethod::actualTimerPerInteraction);
}

void DecreaseCooldownWithIncreaseValueTransationMethod::EnterInteraction() {
    // Both are reset together, as a multiplier left from the last visit would start the next one
    // at the grown amount.
    actualTimerPerInteraction = cooldownForBuy;
    actualValueMultiplier = 1.f;
}

int32_t DecreaseCooldownWithIncreaseValueTransationMethod::GetValueSpentPerInteraction(int32_t value, int32_t) {
    // Growth waits for GetCooldownTime to bring the pause down to its minimum; until then the
    // multiplier stays at 1. With the default values that takes 19 calls, from 0.1 to about
    // 0.0164.
    if (actualTimerPerInteraction <= actualTimerMinLimit) actualValueMultiplier *= rebuyValueFactor;
    return static_cast<int32_t>(actualValueMultiplier * static_cast<float>(value));
}

float DecreaseCooldownWithIncreaseValueTransationMethod::GetCooldownTime(int32_t) {
    if (actualTimerPerInteraction > actualTimerMinLimit) actualTimerPerInteraction /= rebuyCooldownTimeFactor;
    return actualTimerPerInteraction;
}

void DecreaseCooldownWithIncreaseValueTransationMethod::Describe(
    engine::Schema<DecreaseCooldownWithIncreaseValueTransationMethod>& s) {
    using M = DecreaseCooldownWithIncreaseValueTransationMethod;
    s.Field("rebuyCooldownTimeFactor", &M::rebuyCooldownTimeFactor)
        .Field("rebuyValueFactor", &M::rebuyValueFactor)
        .Field("actualTimerPerInteraction", &M::actualTimerPerInteraction)
        .Field("actualValueMultiplier", &M::actualValueMultiplier)
        .Field("actualTimerMinLimit", &M::actualTimerMinLimit);
}

int32_t FixedTimeTransationMethod::GetValueSpentPerInteraction(int32_t, int32_t totalCost) {
    // No length to spread over: the whole cost at once.
    if (time <= 0.f) return std::max(1, totalCost);
    // Cost per second times the length of this frame: 600 over 2 seconds in a frame of 0.025 gives
    // 7.5, which is cut to 7.
    const float share = static_cast<float>(totalCost) / time * engine::Time::DeltaTime();
    // The floor of 1 keeps small costs moving, as 10 over 1 second at 0.02 a frame would otherwise
    // be cut to 0.
    return std::max(1, static_cast<int32_t>(share));
}

void FixedTimeTransationMethod::Describe(engine::Schema<FixedTimeTransationMethod>& s) {
    s.Field("time", &FixedTimeTransationMethod::time);
}

int32_t IncreaseValueTransationMethod::GetValueSpentPerInteraction(int32_t value, int32_t) {
    // Fractions are dropped from the result but not from the multiplier, so small values grow
    // late: with factor 1.1 a value of 1 stays 1 for seven ticks and becomes 2 on the eighth.
    actualValueMultiplier *= rebuyValueFactor;
    return static_cast<int32_t>(actualValueMultiplier * static_cast<float>(value));
}

void IncreaseValueTransationMethod::Describe(engine::Schema<IncreaseValueTransationMethod>& s) {
    s.Field("rebuyValueFactor", &IncreaseValueTransationMethod::rebuyValueFactor)
        .Field("actualValueMultiplier", &IncreaseValueTransationMethod::actualValueMultiplier);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::TransationMethod, "Quenlo.Bank.TransationMethod", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Bank::BasicTransationMethod, "Quenlo.Bank.BasicTransationMethod",
                     Quenlo::Bank::TransationMethod)
ENGINE_REGISTER_TYPE(Quenlo::Bank::DecreaseCooldownTransationMethod, "Quenlo.Bank.DecreaseCooldownTransationMethod",
                     Quenlo::Bank::TransationMethod)
ENGINE_REGISTER_TYPE(Quenlo::Bank::DecreaseCooldownWithIncreaseValueTransationMethod,
                     "Quenlo.Bank.DecreaseCooldownWithIncreaseValueTransationMethod", Quenlo::Bank::TransationMethod)
ENGINE_REGISTER_TYPE(Quenlo::Bank::FixedTimeTransationMethod, "Quenlo.Bank.FixedTimeTransationMethod",
                     Quenlo::Bank::TransationMethod)
ENGINE_REGISTER_TYPE(Quenlo::Bank::IncreaseValueTransationMethod, "Quenlo.Bank.IncreaseValueTransationMethod",
                     Quenlo::Bank::TransationMethod)
