// The two phases of the market day, and None before a scene's first change.
#pragma once

#include <cstdint>

#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::Singletons {

enum class EMarketPhase : int32_t { None = 0, Open = 1, Closed = 2 };

inline engine::EnumNames<EMarketPhase> DescribeEnum(EMarketPhase) {
    return {{EMarketPhase::None, "None"}, {EMarketPhase::Open, "Open"}, {EMarketPhase::Closed, "Closed"}};
}

// When the phase timer advances.
enum class EUpdateMethod : int32_t { PerFrame = 0, PerFrameLate = 1, PerPhysicsStep = 2, Manual = 3 };

inline engine::EnumNames<EUpdateMethod> DescribeEnum(EUpdateMethod) {
    return {{EUpdateMethod::PerFrame, "PerFrame"},
            {EUpdateMethod::PerFrameLate, "PerFrameLate"},
            {EUpdateMethod::PerPhysicsStep, "PerPhysicsStep"},
            {EUpdateMethod::Manual, "Manual"}};
}

}  // namespace Quenlo::Tillbrook::Singletons
