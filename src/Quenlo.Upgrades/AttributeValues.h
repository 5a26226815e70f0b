// A plain record holding one float value.
#pragma once

#include "engine/core/Types.h"

namespace Quenlo::Upgrades {

struct AttributeValues {
    float value = 0.f;

    float Value() const { return value; }
    static void Describe(engine::Schema<AttributeValues>& s) { s.Field("value", &AttributeValues::value); }
};

}  // namespace Quenlo::Upgrades
