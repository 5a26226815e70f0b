// The formula assets: a value computed from the level, in single precision as authored.
#pragma once

#include <cstdint>

#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/ListAttribute.h"

namespace Quenlo::Upgrades::Attributes {

// additionalValue + multiplierPerLevel × (level + 1)
class MultipleFloatAttributeValue : public CalculateAttributeValue<float> {
public:
    float multiplierPerLevel = 2.f;
    float additionalValue = 16.f;

    float GetValue(int32_t level) override;
    static void Describe(engine::Schema<MultipleFloatAttributeValue>& s);
};

// additionalValue + the product multiplierPerLevel × (level + 1), truncated toward zero
class MultipleIntAttributeValue : public CalculateAttributeValue<int32_t> {
public:
    float multiplierPerLevel = 2.f;
    int32_t additionalValue = 16;

    int32_t GetValue(int32_t level) override;
    static void Describe(engine::Schema<MultipleIntAttributeValue>& s);
};

// additionalValue + (level + 1) ^ powerPerLevel
class PowerFloatAttributeValue : public CalculateAttributeValue<float> {
public:
    float powerPerLevel = 1.25f;
    float additionalValue = 16.f;

    float GetValue(int32_t level) override;
    static void Describe(engine::Schema<PowerFloatAttributeValue>& s);
};

// additionalValue + (level + 1) ^ powerPerLevel, the power truncated toward zero
class PowerIntAttributeValue : public CalculateAttributeValue<int32_t> {
public:
    float powerPerLevel = 1.25f;
    int32_t additionalValue = 16;

    int32_t GetValue(int32_t level) override;
    static void Describe(engine::Schema<PowerIntAttributeValue>& s);
};

}  // namespace Quenlo::Upgrades::Attributes
