// How a template pool grows: the number of copies it makes at once when its queue runs dry.
#pragma once

#include <cstdint>

#include "engine/core/Types.h"

namespace Corvane::Pools {

struct PoolSettings {
    int32_t IncreaseSize = 1;

    static void Describe(engine::Schema<PoolSettings>& s) { s.Field("IncreaseSize", &PoolSettings::IncreaseSize); }
};

}  // namespace Corvane::Pools
