/*
 * Links a boost shelf's near and left events to a button shown through a canvas indicator. Start
 * finds the indicator's button and subscribes, Show and Hide switch visibility, and a press either
 * spends the free boost at once or runs the rewarded video. The choice rests on the saved flag
 * behind UseFreeFirstBoost, which is true once the free boost has been used.
 */
#include "src/game/Shelves/BoostShelfRvButton.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/game/BoostShelfButton.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace Quenlo::Tillbrook::Shelves {

void BoostShelfRvButton::Start() {
    if (ShelfBoost* boost = ParentComponent()) {
        boost->OnPlayerNearBoostShelf.Add(this, &BoostShelfRvButton::Show);
        boost->OnPlayerLeftBoostShelf.Add(this, &BoostShelfRvButton::Hide);
        // Remembered so OnDestroy unsubscribes from the very object subscribed to here, without
        // another parent lookup.
        subscribedBoost.Reset(boost);
    }
    indicatorSpawn.Reset(GetComponent<UI::SpawnIndicatorInCanvas>());
    auto* spawn = indicatorSpawn.Get();
    // Without an indicator there is no button to hook; Show and BoostButtonPressed return early on
    // the same test.
    if (!spawn || !spawn->Indicator()) return;
    indicatorButton.Reset(spawn->Indicator()->Owner().GetComponent<BoostShelfButton>());
    if (auto* button = indicatorButton ? indicatorButton->Button() : nullptr) {
        button->onClick.AddListener(this, &BoostShelfRvButton::BoostButtonPressed);
        clickButton.Reset(button);
    }
}

void BoostShelfRvButton::OnDestroy() {
    if (auto* boost = subscribedBoost.Get()) {
        boost->OnPlayerNearBoostShelf.Remove(this, &BoostShelfRvButton::Show);
        boost->OnPlayerLeftBoostShelf.Remove(this, &BoostShelfRvButton::Hide);
    }
    if (auto* button = clickButton.Get()) button->onClick.RemoveListener(this, &BoostShelfRvButton::BoostButtonPressed);
    if (auto* ad = rewardVideoAd.Get()) ad->OnEnd.Remove(this, &BoostShelfRvButton::Hide);
}

void BoostShelfRvButton::Show() {
    auto* spawn = indicatorSpawn.Get();
    if (!spawn || !spawn->Indicator()) return;
    spawn->SetShouldBeVisible(true);
    if (auto* ad = rewardVideoAd.Get()) ad->Offer();
    // The flag is false until the free boost is spent, so the first showing passes false and later
    // ones pass true.
    if (auto* button = indicatorButton.Get()) button->SetActiveWatchAd(ShelfBoost::UseFreeFirstBoost());
}

void BoostShelfRvButton::Hide() {
    // Drops the listener a press may have added, so a later end of the ad does not call Hide
    // again.
    if (auto* ad = rewardVideoAd.Get()) ad->OnEnd.Remove(this, &BoostShelfRvButton::Hide);
    if (auto* spawn = indicatorSpawn.Get()) spawn->SetShouldBeVisible(false);
}

void BoostShelfRvButton::BoostButtonPressed() {
    auto* spawn = indicatorSpawn.Get();
    if (!spawn || !spawn->Indicator()) return;
    if (ShelfBoost::UseFreeFirstBoost()) {
        if (auto* ad = rewardVideoAd.Get()) {
            // Attached before the ad is called, so an end reported during TryCall still hides the
            // button.
            ad->OnEnd.Add(this, &BoostShelfRvButton::Hide);
            ad->Accept();
            ad->TryCall();
        }
    } else {
        // Marked as spent before the boost starts, so anything that reads the flag during
        // activation already sees the free boost gone.
        ShelfBoost::SetUseFreeFirstBoost(true);
        if (ShelfBoost* boost = ParentComponent()) boost->ActivateBoostEffect();
        Hide();
    }
    OnBoostShelfButtonPressed.Invoke();
}

void BoostShelfRvButton::Describe(engine::Schema<BoostShelfRvButton>& s) {
    s.Field("rewardVideoAd", &BoostShelfRvButton::rewardVideoAd);
    s.Method("Show", &BoostShelfRvButton::Show)
        .Method("Hide", &BoostShelfRvButton::Hide)
        .Method("BoostButtonPressed", &BoostShelfRvButton::BoostButtonPressed);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::BoostShelfRvButton, "Quenlo.Tillbrook.Shelves.BoostShelfRvButton",
                     engine::Behaviour)
