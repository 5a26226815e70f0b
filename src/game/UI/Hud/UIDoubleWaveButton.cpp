/*
 * Offers a rewarded video for a double wave of customers and cleans up after each outcome. Update
 * and the open-market button both lead to TryShowDoubleWaveButton, which tests the conditions and
 * calls Show; Show starts the refusal timer. Timeout, market opening, the open-market button
 * hiding, and the video's success or failure all end in Hide, which clears the offer and restarts
 * the ad's cooldown.
 */
#include "src/game/UI/Hud/UIDoubleWaveButton.h"

#include "engine/core/EventBinding.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/Quenlo.Utils/Timers/Timer.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"
#include "src/game/UI/Hud/UIOpenMarketButton.h"

namespace Quenlo::Tillbrook::UI {

using Button = UIDoubleWaveButton;
using Plain = void (Button::*)();
using ByPhase = void (Button::*)(Singletons::EMarketPhase);

Ads::MonetizationParameters& UIDoubleWaveButton::MonetizationParams() {
    return Ads::MonetizationHelper::MonetizationParams();
}

Singletons::CustomerSpawnWaves& UIDoubleWaveButton::CustomerSpawnWaves() {
    return Singletons::SceneParameters::GetSceneParameters().customerSpawnWaves;
}

void UIDoubleWaveButton::Awake() {
    // ResetTimer draws the random cooldown first, because Hide restarts the cooldown with whatever
    // maxTime is set.
    ResetTimer();
    Hide();
    Subscribe(true);
}

void UIDoubleWaveButton::OnDestroy() {
    if (subscribed) Subscribe(false);
    // This handler is added by Show rather than Subscribe, so it has to be removed separately.
    if (auto* timer = timerToRefused.Get()) timer->OnTimeOut.Remove(this, &Button::ShowOfferTimeout);
}

// One list serves adding and removing, which keeps the two in step. Button is this file's alias
// for UIDoubleWaveButton, and the ByPhase cast picks the Hide overload that takes a phase.
void UIDoubleWaveButton::Subscribe(bool add) {
    subscribed = add;
    engine::Bind(add, UIOpenMarketButton::OnShowButton, this, &Button::TryShowDoubleWaveButton);
    engine::Bind(add, UIOpenMarketButton::OnHideButton, this, &Button::HideOffer);
    engine::Bind(add, Singletons::MarketPhaseManager::OnMarketPhaseChanged, this, static_cast<ByPhase>(&Button::Hide));
    if (auto* button = doubleWaveButton.Get()) {
        if (add)
            button->onClick.AddListener(this, &Button::DoubleWaveButtonClick);
        else
            button->onClick.RemoveListener(this, &Button::DoubleWaveButtonClick);
    }
    if (auto* ad = doubleWaveAd.Get()) {
        engine::Bind(add, ad->OnSuccess, this, &Button::DoubleWaveRewardSuccess);
        engine::Bind(add, ad->OnFail, this, &Button::DoubleWaveRewardFailed);
    }
}

void UIDoubleWaveButton::ResetTimer() {
    auto* ad = doubleWaveAd.Get();
    auto* cooldown = ad ? ad->Timer() : nullptr;
    if (!cooldown) return;
    // Draws a new random length, while RestartCooldown reuses the last one drawn.
    cooldown->maxTime = MonetizationParams().DoubleWaveRandomCooldown();
    cooldown->ResetTimer();
}

void UIDoubleWaveButton::RestartCooldown() {
    auto* ad = doubleWaveAd.Get();
    if (auto* cooldown = ad ? ad->Timer() : nullptr) cooldown->ResetTimer();
}

void UIDoubleWaveButton::Update() {
    auto* ad = doubleWaveAd.Get();
    // The offer has no place when customers come just in the open phase; TryShowDoubleWaveButton
    // tests this again for its other callers.
    if (!CustomerSpawnWaves().onlySpawnCustomersOnOpenPhase && ad && ad->IsAvailable()) TryShowDoubleWaveButton();
}

void UIDoubleWaveButton::TryShowDoubleWaveButton() {
    if (IsShown() || offered) return;
    if (auto* t = tutorial.Get(); t && !t->IsDone()) return;
    auto& waves = CustomerSpawnWaves();
    if (waves.onlySpawnCustomersOnOpenPhase) return;
    // The fill is a fraction and the setting a percentage: a fill of 0.75 becomes 75, which is
    // refused at a setting of 80 and accepted at 75.
    if (Shelves::ShelvesManager::NormalizedFillAcrossAllShelves() * 100.f <
        static_cast<float>(waves.shelvesFullPercentageToShowOffer))
        return;
    // The open-market button's call does not test the placement: an offer of a video that cannot play
    // would only fail on the press.
    auto* ad = doubleWaveAd.Get();
    if (!ad || !ad->IsAvailable()) return;
    ad->Offer();
    Show();
}

void UIDoubleWaveButton::Show() {
    offered = true;
    if (auto* timer = timerToRefused.Get()) {
        timer->Play(CustomerSpawnWaves().doubleWaveOfferTimeout);
        timer->OnTimeOut.Add(this, &Button::ShowOfferTimeout);
    }
    ShowHideChildren::Show();
}

// Runs the same steps whether or not an offer is up, so a call without an offer restarts the
// cooldown too. The timeout handler is removed before the timer stops, so stopping it cannot count
// as a refusal.
void UIDoubleWaveButton::Hide() {
    offered = false;
    if (auto* timer = timerToRefused.Get()) {
        timer->OnTimeOut.Remove(this, &Button::ShowOfferTimeout);
        timer->Stop();
    }
    ShowHideChildren::Hide();
    RestartCooldown();
}

void UIDoubleWaveButton::Hide(Singletons::EMarketPhase phase) {
    // Other phases leave the offer as it is.
    if (phase == Singletons::EMarketPhase::Open) Hide();
}

void UIDoubleWaveButton::ShowOfferTimeout() {
    Hide();  // restarts the cooldown
    // Of the ways an offer can end, just the timeout is reported to the ad as a refusal.
    if (auto* ad = doubleWaveAd.Get()) ad->Refused();
}

// The press does not hide the offer or give the reward; the ad's OnSuccess and OnFail handlers
// take over from TryCall. Both static events are raised even without an ad.
void UIDoubleWaveButton::DoubleWaveButtonClick() {
    OnBeforeDoubleWaveButtonPressed.Invoke();
    if (auto* ad = doubleWaveAd.Get()) {
        ad->Accept();
        ad->TryCall();
    }
    OnDoubleWaveButtonPressed.Invoke();
}

void UIDoubleWaveButton::DoubleWaveRewardSuccess() {
    // The offer is cleared before the reward is given, so whatever reacts to the reward finds it
    // gone and the cooldown restarted.
    Hide();
    Customers::CustomersManager::TriggerDoubleWaveReward();
    if (auto* channel = doubleWaveSuccess.Get()) channel->Raise(this);
}

void UIDoubleWaveButton::Describe(engine::Schema<UIDoubleWaveButton>& s) {
    s.Field("doubleWaveButton", &Button::doubleWaveButton)
        .Field("doubleWaveAd", &Button::doubleWaveAd)
        .Field("tutorial", &Button::tutorial)
        .Field("doubleWaveSuccess", &Button::doubleWaveSuccess)
        .Field("timerToRefused", &Button::timerToRefused);
    // Hide is overloaded, so the cast to Plain names the version without a phase.
    s.Method("DoubleWaveButtonClick", &Button::DoubleWaveButtonClick)
        .Method("TryShowDoubleWaveButton", &Button::TryShowDoubleWaveButton)
        .Method("Hide", static_cast<Plain>(&Button::Hide));
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIDoubleWaveButton, "Quenlo.Tillbrook.UI.UIDoubleWaveButton",
                     Quenlo::Tillbrook::ShowHideChildren)
