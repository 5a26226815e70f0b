/*
 * Computes attribute values from a level by a linear or a power formula, each in a float and an
 * integer form. Both start from LevelCount, so level 0 already counts as one step. The integer
 * forms truncate only the computed part and then add the integer offset with saturation.
 */
#include "src/Quenlo.Upgrades/CalculatedAttributeValues.h"

#include <cmath>
#include <limits>

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Amounts.h"

namespace Quenlo::Upgrades::Attributes {

namespace {
// Widened to 64 bits before adding 1, since the highest int32_t level would otherwise overflow.
// Above 2^24 the float no longer holds every whole number.
float LevelCount(int32_t level) { return static_cast<float>(static_cast<int64_t>(level) + 1); }

// Toward zero; values past the 32-bit range stay at its ends, and NaN reads 0.
int64_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    // Lies below 2^63, so the cast further down stays within int64_t, where an out-of-range float
    // would be undefined behaviour. A value such as 3e9 passes through whole and is left to the
    // saturating add.
    constexpr float limit = 4.0e18f;
    if (value >= limit) return std::numeric_limits<int32_t>::max();
    if (value <= -limit) return std::numeric_limits<int32_t>::min();
    return static_cast<int64_t>(value);
}
}  // namespace

// With the defaults, level 0 gives 16 + 2 × 1 = 18 and level 3 gives 16 + 2 × 4 = 24.
float MultipleFloatAttributeValue::GetValue(int32_t level) {
    return additionalValue + multiplierPerLevel * LevelCount(level);
}

// With a multiplier of 1.5 and an offset of 16, level 2 gives 4.5, cut to 4, and so 20.
int32_t MultipleIntAttributeValue::GetValue(int32_t level) {
    return Bank::SaturatingAdd(additionalValue, Truncate(multiplierPerLevel * LevelCount(level)));
}

// Level 0 adds exactly 1 whatever the power; with the defaults, level 15 gives 16 + 16^1.25 = 48.
float PowerFloatAttributeValue::GetValue(int32_t level) {
    return additionalValue + std::pow(LevelCount(level), powerPerLevel);
}

// With the defaults, level 1 gives 2^1.25, about 2.38, cut to 2, and so 18. A direct call with
// level -2 has a base of -1, whose fractional power is NaN and counts as 0.
int32_t PowerIntAttributeValue::GetValue(int32_t level) {
    return Bank::SaturatingAdd(additionalValue, Truncate(std::pow(LevelCount(level), powerPerLevel)));
}

void MultipleFloatAttributeValue::Describe(engine::Schema<MultipleFloatAttributeValue>& s) {
    s.Field("multiplierPerLevel", &MultipleFloatAttributeValue::multiplierPerLevel)
        .Field("additionalValue", &MultipleFloatAttributeValue::additionalValue);
}

void MultipleIntAttributeValue::Describe(engine::Schema<MultipleIntAttributeValue>& s) {
    s.Field("multiplierPerLevel", &MultipleIntAttributeValue::multiplierPerLevel)
        .Field("additionalValue", &MultipleIntAttributeValue::additionalValue);
}

void PowerFloatAttributeValue::Describe(engine::Schema<PowerFloatAttributeValue>& s) {
    s.Field("powerPerLevel", &PowerFloatAttributeValue::powerPerLevel)
        .Field("additionalValue", &PowerFloatAttributeValue::additionalValue);
}

void PowerIntAttributeValue::Describe(engine::Schema<PowerIntAttributeValue>& s) {
    s.Field("powerPerLevel", &PowerIntAttributeValue::powerPerLevel)
        .Field("additionalValue", &PowerIntAttributeValue::additionalValue);
}

}  // namespace Quenlo::Upgrades::Attributes

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::Attributes::MultipleFloatAttributeValue,
                     "Quenlo.Upgrades.Attributes.MultipleFloatAttributeValue", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::Attributes::MultipleIntAttributeValue,
                     "Quenlo.Upgrades.Attributes.MultipleIntAttributeValue", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::Attributes::PowerFloatAttributeValue,
                     "Quenlo.Upgrades.Attributes.PowerFloatAttributeValue", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::Attributes::PowerIntAttributeValue,
                     "Quenlo.Upgrades.Attributes.PowerIntAttributeValue", engine::DataAsset)
