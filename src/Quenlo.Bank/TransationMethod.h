// Pacing of money moved through a trigger: how much one tick moves and how long until the next. The running
// state lives in the asset, so everything that shares an asset shares its pacing; entering resets it.
#pragma once

#include <cstdint>

#include "engine/core/DataAsset.h"
#include "engine/core/Schema.h"

namespace Quenlo::Bank {

class TransationMethod : public engine::DataAsset {
public:
    float cooldownForBuy = 0.1f;

    float CooldownForBuy() const { return cooldownForBuy; }

    virtual int32_t GetValueSpentPerInteraction(int32_t amountSpentIdeallyEachInteraction, int32_t totalCost);
    virtual void EnterInteraction() {}
    virtual void ExitInteraction() {}
    virtual float GetCooldownTime(int32_t totalCost);

    static void Describe(engine::Schema<TransationMethod>& s);
};

class BasicTransationMethod : public TransationMethod {};

// The pause shrinks by a factor each tick, down to a limit.
class DecreaseCooldownTransationMethod : public TransationMethod {
public:
    float rebuyCooldownTimeFactor = 1.1f;
    float limit = 0.1f;
    float actualTimerPerInteraction = 0.f;

    void EnterInteraction() override { actualTimerPerInteraction = cooldownForBuy; }
    float GetCooldownTime(int32_t totalCost) override;

    static void Describe(engine::Schema<DecreaseCooldownTransationMethod>& s);
};

// The pause shrinks to a minimum, then the amount grows by a factor each tick.
class DecreaseCooldownWithIncreaseValueTransationMethod : public TransationMethod {
public:
    float rebuyCooldownTimeFactor = 1.1f;
    float rebuyValueFactor = 1.1f;
    float actualTimerPerInteraction = 0.f;
    float actualValueMultiplier = 1.f;
    float actualTimerMinLimit = 0.016666668f;

    void EnterInteraction() override;
    int32_t GetValueSpentPerInteraction(int32_t amountSpentIdeallyEachInteraction, int32_t totalCost) override;
    float GetCooldownTime(int32_t totalCost) override;

    static void Describe(engine::Schema<DecreaseCooldownWithIncreaseValueTransationMethod>& s);
};

// Pays the whole cost over `time` seconds, at least 1 a tick.
class FixedTimeTransationMethod : public TransationMethod {
public:
    float time = 1.f;

    int32_t GetValueSpentPerInteraction(int32_t amountSpentIdeallyEachInteraction, int32_t totalCost) override;

    static void Describe(engine::Schema<FixedTimeTransationMethod>& s);
};

// The amount grows by a factor each tick, from the first one on.
class IncreaseValueTransationMethod : public TransationMethod {
public:
    float rebuyValueFactor = 1.1f;
    float actualValueMultiplier = 1.f;

    void EnterInteraction() override { actualValueMultiplier = 1.f; }
    int32_t GetValueSpentPerInteraction(int32_t amountSpentIdeallyEachInteraction, int32_t totalCost) override;

    static void Describe(engine::Schema<IncreaseValueTransationMethod>& s);
};

}  // namespace Quenlo::Bank
