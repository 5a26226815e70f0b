// The new-market tutorial step; for now only its class-wide start and end notifications, which the
// warning arrow hears.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook {

class NewMarketStepBehaviour {
public:
    static inline engine::Event<> OnNewMarketTutorialStarted;
    static inline engine::Event<> OnNewMarketTutorialEnded;
};

}  // namespace Quenlo::Tillbrook
