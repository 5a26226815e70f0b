// The suitcase events the ad policy counts. The policy sits below the suitcase library, so the events are
// declared here; `SuitcaseSpawner::OnSpawn` and `Suitcase::OnDespawn` are these same events.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::Ads {

struct SuitcaseEvents {
    // A spawn point placed a suitcase.
    static inline engine::Event<> OnSuitcasePlaced;
    // A suitcase was destroyed.
    static inline engine::Event<> OnSuitcaseRemoved;
};

}  // namespace Quenlo::Tillbrook::Ads
