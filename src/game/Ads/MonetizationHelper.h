// The game's ad policy singleton: decides when interstitials are requested. So far the market's opening
// requests the open-market placement; the class-wide event for the rewarded-interstitial offer is heard by
// the close-up camera.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Monetizations/Ad.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Ads/MonetizationParameters.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Tillbrook::Ads {

class MonetizationHelper : public Quenlo::Utils::Singleton<MonetizationHelper> {
public:
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<Quenlo::Monetizations::Ad> rewardedInterstitial;
    engine::Ref<Quenlo::Monetizations::Ad> openMarketStart;

    static inline engine::Event<> OnShowRewardablePopup;

    // The current scene's record, read at every call.
    static MonetizationParameters& MonetizationParams();

    // Heard on the phase about to change: the phase being left.
    void MarketOpenInterstitial(Singletons::EMarketPhase previousPhase);

    static void Describe(engine::Schema<MonetizationHelper>& s);

protected:
    bool SetUp() override;
    void OnDestroy() override;

private:
    // No main tutorial set: nothing to wait for.
    bool TutorialDone() const { return !tutorial || tutorial->IsDone(); }
};

}  // namespace Quenlo::Tillbrook::Ads
