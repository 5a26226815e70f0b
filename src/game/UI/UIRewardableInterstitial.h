// The rewarded-interstitial offer; for now only its button's class-wide event, which the player's movement
// hears.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::UI {

class UIRewardableInterstitial {
public:
    static inline engine::Event<> OnRewardableButtonPressed;
};

}  // namespace Quenlo::Tillbrook::UI
