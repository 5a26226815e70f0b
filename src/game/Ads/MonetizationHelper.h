// The game's ad policy singleton; for now only the class-wide event raised when the rewarded-interstitial
// offer shows, which the close-up camera hears.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::Ads {

class MonetizationHelper {
public:
    static inline engine::Event<> OnShowRewardablePopup;
};

}  // namespace Quenlo::Tillbrook::Ads
