/*
 * Listens to the offer's button, to the request event and to the customers' next-wave event from
 * Awake until OnDestroy. A request leads through the panel, or past it one frame later, to
 * RewardableButtonPressed, which hides the panel and calls the ad. The next-wave event and an
 * optional one-second loop lead to TryCallRewardableInterstitialPopup instead, which calls no ad.
 */
#include "src/game/UI/Hud/UIRewardableInterstitial.h"

#include "engine/core/EventBinding.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/Ad.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Timers/Timer.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/ExtensionMethods.h"

namespace Quenlo::Tillbrook::UI {

using Panel = UIRewardableInterstitial;

Ads::MonetizationParameters& UIRewardableInterstitial::MonetizationParams() {
    return Ads::MonetizationHelper::MonetizationParams();
}

void UIRewardableInterstitial::Awake() {
    // Without a button nothing is bound and no loop starts; subscribed stays false, so OnDestroy
    // has nothing to undo.
    if (!letsGoButton) return;
    Subscribe(true);
    // The setting is read once, here, so changing it later neither starts nor stops the loop.
    if (MonetizationParams().CallRewardableIttOnTimer()) StartRoutine(RewardableIttTimerLoop());
}

void UIRewardableInterstitial::OnDestroy() {
    if (subscribed) Subscribe(false);
}

void UIRewardableInterstitial::Subscribe(bool add) {
    subscribed = add;
    if (auto* button = letsGoButton.Get()) {
        if (add)
            button->onClick.AddListener(this, &Panel::RewardableButtonPressed);
        else
            button->onClick.RemoveListener(this, &Panel::RewardableButtonPressed);
    }
    // Both events are static and outlive the panel, so the same call with add false must take
    // these handlers off again.
    engine::Bind(add, Ads::MonetizationHelper::OnShowRewardablePopup, this, &Panel::TryShowRewardablePopup);
    // The method is overloaded; the cast picks the form that takes the wave number.
    engine::Bind(add, Customers::CustomersManager::OnAboutToCallNextWave, this,
                 static_cast<void (Panel::*)(int32_t)>(&Panel::TryCallRewardableInterstitialPopup));
}

void UIRewardableInterstitial::TryShowRewardablePopup() {
    // The flag is set before the panel opens, so a second request goes to the automatic press even
    // if the first was never answered.
    if (!hasPlayedThisSession) {
        hasPlayedThisSession = true;
        Show();
        return;
    }
    StartRoutine(AutoPressButtonAfterOneFrame());
}

engine::Routine UIRewardableInterstitial::AutoPressButtonAfterOneFrame() {
    co_await engine::NextFrame{};
    RewardableButtonPressed();
}

void UIRewardableInterstitial::RewardableButtonPressed() {
    Hide();
    // Listeners hear the press before the ad is called, and also when there is no ad to call.
    OnRewardableButtonPressed.Invoke();
    if (auto* ad = rewardedInterstitial.Get()) ad->TryCall();
}

void UIRewardableInterstitial::TryCallRewardableInterstitialPopup() {
    // A missing tutorial does not block the check; one still running does.
    if (auto* t = tutorial.Get(); t && !t->IsDone()) return;
    auto& params = MonetizationParams();
    if (!params.RewardedInterstitialTrigger()) return;
    auto* ad = rewardedInterstitial.Get();
    if (!ad || !ad->IsAvailable() || !params.RewardableBypassesAdShow()) return;
    if (auto* cooldown = ad->Timer()) cooldown->ResetTimer();
}

engine::Routine UIRewardableInterstitial::RewardableIttTimerLoop() {
    for (;;) {
        co_await ExtensionMethods::WaitForSecondsLite(this, 1.f);
        TryCallRewardableInterstitialPopup();
    }
}

void UIRewardableInterstitial::Describe(engine::Schema<UIRewardableInterstitial>& s) {
    s.Field("letsGoButton", &Panel::letsGoButton)
        .Field("hasPlayedThisSession", &Panel::hasPlayedThisSession)
        .Field("rewardedInterstitial", &Panel::rewardedInterstitial)
        .Field("tutorial", &Panel::tutorial);
    s.Method("RewardableButtonPressed", &Panel::RewardableButtonPressed);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIRewardableInterstitial, "Quenlo.Tillbrook.UI.UIRewardableInterstitial",
                     Quenlo::Tillbrook::ShowHideChildren)
