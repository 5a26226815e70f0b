// An interstitial placement; a rewarded one is offered to the player as a reward.
#pragma once

#include "src/Quenlo.Monetizations/Ad.h"

namespace Quenlo::Monetizations {

class InterstitialAd : public Ad {
public:
    bool isRewarded = false;

    bool IsAvailableOnSDK() const override;
    bool Show() override;

    static void Describe(engine::Schema<InterstitialAd>& s);
};

}  // namespace Quenlo::Monetizations
