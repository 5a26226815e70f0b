/*
 * Drives the avatar's animator from events raised by movement, grabbing, swimming, counters,
 * puddles, level results and ads. SetUp subscribes to the static events, Start adds the end event
 * of each rewarded interstitial, and OnDestroy undoes both. Handlers mostly write one bool and
 * keep no state; the exceptions are the counter, which remembers whether the player is inside so
 * that waves can be filtered, and swimming, which also moves the transform. Walking speed isn't
 * event driven: FixedUpdate writes it at every physics step.
 */
#include "src/game/Visual/PlayerVisual.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Player/PlayerManager.h"

namespace Quenlo::Tillbrook::Visual {

using Cashier::CashierBehavior;
using Interactables::DirtClumpBehavior;
using Player::PlayerGrab;
using Player::PlayerJoystickMovement;
using Player::PlayerManager;

// Apart from the movement lookup this is a list of static subscriptions, and each needs its twin
// in OnDestroy, because the events outlive the avatar.
void PlayerVisual::SetUp() {
    AnimatorVisualBase::SetUp();
    playerMovement.Reset(PlayerManager::PlayerJoystickMovement());
    // With no movement component there is no speed to read, so the authored setting is overridden
    // and FixedUpdate keeps writing 1.
    if (!playerMovement) updateSpeed = false;
    PlayerJoystickMovement::OnToggledMoving.Add(this, &PlayerVisual::ToggleMovingAnimation);
    PlayerGrab::OnAboutToGrab.Add(this, &PlayerVisual::StartGrabAnimation);
    PlayerGrab::OnAboutToThrow.Add(this, &PlayerVisual::EndGrabAnimation);
    PlayerManager::OnChangedSwimState.Add(this, &PlayerVisual::ChangedSwimState);
    Quenlo::Levels::WinState::OnWin.Add(this, &PlayerVisual::WinAnimation);
    Quenlo::Levels::LoseState::OnLose.Add(this, &PlayerVisual::LoseAnimation);
    CashierBehavior::OnPlayerInAnyCashier.Add(this, &PlayerVisual::EnterCashier);
    CashierBehavior::OnPlayerLeftAnyCashier.Add(this, &PlayerVisual::LeftCashier);
    CashierBehavior::OnAnyCustomerLeftQueue.Add(this, &PlayerVisual::WaveCustomer);
    DirtClumpBehavior::OnPlayerCleaning.Add(this, &PlayerVisual::StartCleaning);
    DirtClumpBehavior::OnPlayerStoppedCleaning.Add(this, &PlayerVisual::StopCleaning);
    Ads::MonetizationHelper::OnShowRewardablePopup.Add(this, &PlayerVisual::EnableDanceAnimation);
}

// The ads are reached through the monetization hub. Without a hub the list stays empty and the
// loop in OnDestroy has nothing to do.
void PlayerVisual::Start() {
    auto* hub = Quenlo::Monetizations::MonetizationAnchor::GetMonetization();
    if (!hub) return;
    for (auto* ad : hub->GetRewardedInterstitialAds()) {
        // Each ad is remembered by reference, so teardown unbinds from exactly these ads without
        // asking the hub again and skips those already destroyed.
        rewardedInterstitialAds.emplace_back(ad);
        ad->OnEnd.Add(this, &PlayerVisual::DisableDanceAnimation);
    }
}

void PlayerVisual::OnDestroy() {
    PlayerJoystickMovement::OnToggledMoving.Remove(this, &PlayerVisual::ToggleMovingAnimation);
    PlayerGrab::OnAboutToGrab.Remove(this, &PlayerVisual::StartGrabAnimation);
    PlayerGrab::OnAboutToThrow.Remove(this, &PlayerVisual::EndGrabAnimation);
    PlayerManager::OnChangedSwimState.Remove(this, &PlayerVisual::ChangedSwimState);
    Quenlo::Levels::WinState::OnWin.Remove(this, &PlayerVisual::WinAnimation);
    Quenlo::Levels::LoseState::OnLose.Remove(this, &PlayerVisual::LoseAnimation);
    CashierBehavior::OnPlayerInAnyCashier.Remove(this, &PlayerVisual::EnterCashier);
    CashierBehavior::OnPlayerLeftAnyCashier.Remove(this, &PlayerVisual::LeftCashier);
    CashierBehavior::OnAnyCustomerLeftQueue.Remove(this, &PlayerVisual::WaveCustomer);
    DirtClumpBehavior::OnPlayerCleaning.Remove(this, &PlayerVisual::StartCleaning);
    DirtClumpBehavior::OnPlayerStoppedCleaning.Remove(this, &PlayerVisual::StopCleaning);
    Ads::MonetizationHelper::OnShowRewardablePopup.Remove(this, &PlayerVisual::EnableDanceAnimation);
    for (auto& ref : rewardedInterstitialAds)
        if (auto* ad = ref.Get()) ad->OnEnd.Remove(this, &PlayerVisual::DisableDanceAnimation);
}

// The condition groups as (updateSpeed && movement) ? Speed() : 1. A live movement at speed 0
// therefore writes 0, while a disabled setting or a vanished movement writes 1, the neutral
// playback rate.
void PlayerVisual::FixedUpdate() {
    auto* movement = playerMovement.Get();
    if (auto* a = Animator()) a->SetFloat(MoveSpeed, updateSpeed && movement ? movement->Speed() : 1.f);
}

void PlayerVisual::SetBool(int32_t hash, bool value) {
    if (auto* a = Animator()) a->SetBool(hash, value);
}

void PlayerVisual::ToggleMovingAnimation(bool moving) { SetBool(WalkHash, moving); }
void PlayerVisual::StartGrabAnimation() { SetBool(GrabHash, true); }
// The pose follows what is left in the hands, not the throw itself: throwing one of three boxes
// passes true and the arms stay up; throwing the last passes false and lowers them.
void PlayerVisual::EndGrabAnimation(bool boxesRemain) { SetBool(GrabHash, boxesRemain); }

// Each raise moves the visual once, with no memory of the previous state.
void PlayerVisual::ChangedSwimState(bool, bool newState) {
    SetBool(SwimHash, newState);
    // With the default height of 2.5, a visual at y = 1 goes to -1.5 on entering the water and
    // back to 1 on leaving. The raises must alternate and the height must not change in between:
    // two entries in a row would put it at -4.
    auto& t = GetTransform();
    t.SetPosition(t.Position() + engine::Vec3(0.f, newState ? -heightOfSwiming : heightOfSwiming, 0.f));
}

void PlayerVisual::WinAnimation() { SetBool(WinHash, true); }
void PlayerVisual::LoseAnimation() { SetBool(LoseHash, true); }

// The flag is set along with the pose because WaveCustomer reads the flag, not the animator.
void PlayerVisual::EnterCashier() {
    inCashier = true;
    SetBool(CashierHash, true);
}

// A wave still pending would play after leaving.
void PlayerVisual::LeftCashier() {
    inCashier = false;
    SetBool(CashierHash, false);
    if (auto* a = Animator()) a->ResetTrigger(WaveHash);
}

// The event is raised for a customer leaving any queue, including counters run by staff, so it
// counts only while the player stands at a counter. A trigger set elsewhere would wait and play
// later.
void PlayerVisual::WaveCustomer() {
    if (!inCashier) return;
    if (auto* a = Animator()) a->SetTrigger(WaveHash);
}

void PlayerVisual::StartCleaning() { SetBool(CleanHash, true); }
void PlayerVisual::StopCleaning() { SetBool(CleanHash, false); }
// The dance has no parameter of its own: it raises the same bool as WinAnimation, and
// DisableDanceAnimation lowers it when a rewarded interstitial ends.
void PlayerVisual::EnableDanceAnimation() { SetBool(WinHash, true); }
void PlayerVisual::DisableDanceAnimation() { SetBool(WinHash, false); }

// The authored updateSpeed is only a wish: SetUp turns it off when there is no movement component.
void PlayerVisual::Describe(engine::Schema<PlayerVisual>& s) {
    s.Field("updateSpeed", &PlayerVisual::updateSpeed).Field("heightOfSwiming", &PlayerVisual::heightOfSwiming);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::PlayerVisual, "Quenlo.Tillbrook.Visual.PlayerVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
