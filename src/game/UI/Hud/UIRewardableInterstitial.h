// The rewarded-interstitial offer: a confirmation panel shown the first time the policy asks for it and
// pressed by itself on later requests, and a timed check that, when the ad is to be bypassed, only restarts
// the placement's cooldown. The player's movement hears its button.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "src/game/ShowHideChildren.h"
#include "src/game/UI/HudButtonEvents.h"

namespace Quenlo::Monetizations {
class Ad;
}
namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Tillbrook::Ads {
struct MonetizationParameters;
}

namespace Quenlo::Tillbrook::UI {

class UIRewardableInterstitial : public ShowHideChildren {
public:
    engine::Ref<engine::ui::Button> letsGoButton;
    bool hasPlayedThisSession = false;
    engine::Ref<Quenlo::Monetizations::Ad> rewardedInterstitial;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;

    static inline engine::Event<>& OnRewardableButtonPressed = HudButtonEvents::OnRewardableButtonPressed;

    static Ads::MonetizationParameters& MonetizationParams();

    void RewardableButtonPressed();
    void TryShowRewardablePopup();
    virtual void TryCallRewardableInterstitialPopup();
    void TryCallRewardableInterstitialPopup(int32_t wave) {
        (void)wave;
        TryCallRewardableInterstitialPopup();
    }

    static void Describe(engine::Schema<UIRewardableInterstitial>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RewardableIttTimerLoop();
    engine::Routine AutoPressButtonAfterOneFrame();
    void Subscribe(bool add);

    bool subscribed = false;
};

}  // namespace Quenlo::Tillbrook::UI
