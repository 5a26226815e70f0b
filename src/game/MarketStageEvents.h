// The market-stage events, declared below the stage manager so the shared visuals (the transition mask)
// hear them without linking the stages' library. `MarketStageManager` exposes them under its own name.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::NewMarkets {

struct MarketStageEvents {
    static inline engine::Event<> OnProgressReset;
    static inline engine::Event<> OnTransitionStart;
};

}  // namespace Quenlo::Tillbrook::NewMarkets
