// The new-sector tutorial step; for now only its class-wide start and end notifications, which the
// open-market button hears.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook {

class BuyNewSectorStepBehaviour {
public:
    static inline engine::Event<> OnStartNewSectorTutorial;
    static inline engine::Event<> OnEndedNewSectorTutorial;
};

}  // namespace Quenlo::Tillbrook
