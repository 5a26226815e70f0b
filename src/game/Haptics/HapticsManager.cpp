/*
 * Turns game notifications into named vibrations. Enabling starts a routine that waits one frame
 * and then binds the handlers; disabling unbinds them. Most handlers just pass a name to Vibrate,
 * while some first check the state or a time limit. Cleaning differs: its notifications only set a
 * flag, and Update repeats the vibration for as long as the flag stays set.
 */
#include "src/game/Haptics/HapticsManager.h"

#include "engine/core/EventBinding.h"
#include "engine/core/Time.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/game/Haptics/BrackwellHapticsVibrator.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/Hud/UIDoubleWaveButton.h"
#include "src/game/UI/Hud/UINextWaveButton.h"
#include "src/game/UI/Hud/UIOpenMarketButton.h"

namespace Quenlo::Tillbrook::Haptics {

using Singletons::EMarketPhase;

void HapticsManager::Describe(engine::Schema<HapticsManager>& s) {
    s.Field("cleaningDelay", &HapticsManager::cleaningDelay)
        .Field("cashDelay", &HapticsManager::cashDelay)
        .Field("currency", &HapticsManager::currency);
}

void HapticsManager::OnEnable() { StartRoutine(SubscribeNextFrame()); }

void HapticsManager::OnDisable() {
    // If the component is disabled before the waiting frame has passed, nothing is bound yet and
    // there is nothing to undo.
    if (subscribed_) Subscribe(false);
}

engine::Routine HapticsManager::SubscribeNextFrame() {
    co_await engine::NextFrame{};
    // A disable and enable within the frame starts a second wait; only one of them subscribes.
    if (subscribed_ || !IsActiveAndEnabled()) co_return;
    Subscribe(true);
}

void HapticsManager::Subscribe(bool add) {
    // The flag changes together with the bindings, so a second waiting routine sees it and leaves.
    // One list serves both adding and removing, which keeps the pairs matched: a handler added
    // here is also removed here.
    subscribed_ = add;
    engine::Bind(add, UI::UIOpenMarketButton::OnButtonPressed, this, &HapticsManager::UIButtonPressed);
    engine::Bind(add, UI::UINextWaveButton::OnNextWaveButtonPressed, this, &HapticsManager::UIButtonPressed);
    engine::Bind(add, UI::UIDoubleWaveButton::OnDoubleWaveButtonPressed, this, &HapticsManager::UIButtonPressed);
    engine::Bind(add, Player::PlayerGrab::OnGrabbed, this, &HapticsManager::PlayerGrabbed);
    engine::Bind(add, Interactables::ExpansionBuyable::OnPlayerSpentMoneyThisFrame, this,
                 &HapticsManager::PlayerSpentMoneyExpanding);
    engine::Bind(add, Quenlo::Bank::Buyer::OnAnyBuy, this, &HapticsManager::AddedCurrencyDirectly);
    engine::Bind(add, Shelves::Shelf::OnShelfFillChangedValue, this, &HapticsManager::ShelfFillChanged);
    engine::Bind(add, Singletons::MarketPhaseManager::OnMarketPhaseChanged, this, &HapticsManager::OpeningMarket);
    engine::Bind(add, Quenlo::Upgrades::Upgrade::OnAnyUpdateLevel, this, &HapticsManager::AnyUpgradeLevelIncreased);
    engine::Bind(add, BrackwellHapticsVibrator::OnMustActive, this, &HapticsManager::MustActiveHaptics);
    engine::Bind(add, Interactables::DirtClumpBehavior::OnPlayerCleaning, this, &HapticsManager::StartCleaning);
    engine::Bind(add, Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning, this, &HapticsManager::StopCleaning);
}

void HapticsManager::Vibrate(std::string_view name) { BrackwellHapticsVibrator::VibrateWithDB(name, this, false); }

void HapticsManager::UIButtonPressed() { Vibrate("UI Button Pressed"); }

void HapticsManager::PlayerGrabbed() { Vibrate("Grab Storage Box"); }

void HapticsManager::PlayerSpentMoneyExpanding() {
    // No tap is felt when no currency is assigned or when its current value is zero or less.
    if (Quenlo::Bank::Resource* money = currency.Get(); money && money->CurrentValue() > 0)
        Vibrate("Buying Expansion Tap");
}

void HapticsManager::AddedCurrencyDirectly(Quenlo::Bank::Buyer*, int32_t) {
    const float now = engine::Time::TimeSinceStart();
    // Limits how often coins are felt. With a cashDelay of 1, a purchase at 10.0 seconds vibrates
    // and those before 11.0 are dropped. Dropped ones return before the time is moved, so a steady
    // stream of purchases cannot put off the next vibration.
    if (now < timeNextCashHaptics) return;
    timeNextCashHaptics = now + cashDelay;
    Vibrate("Customer Coin Drop");
}

void HapticsManager::ShelfFillChanged(Shelves::Shelf* shelf, int32_t count, int32_t old) {
    // Only a rising count on a shelf that is being filled vibrates: 3 to 4 does, 4 to 3 does not.
    if (shelf && old < count && shelf->IsBeingFilled()) Vibrate("Refilling Shelves");
}

void HapticsManager::OpeningMarket(EMarketPhase phase) {
    auto* manager = Singletons::MarketPhaseManager::Instance();
    // While the previous phase is None there was no earlier phase to change from, so the market's
    // first phase gives no vibration.
    if (!manager || manager->PreviousMarketPhase() == EMarketPhase::None) return;
    if (phase == EMarketPhase::Open)
        Vibrate("Opening Market");
    else if (phase == EMarketPhase::Closed)
        Vibrate("Closed Market");
}

void HapticsManager::AnyUpgradeLevelIncreased(Quenlo::Upgrades::Upgrade*, int32_t, int32_t) { Vibrate("Buttons"); }

void HapticsManager::MustActiveHaptics(bool on) {
    // Only switching on is felt, as a confirmation; switching off stays silent.
    if (on) Vibrate("Active Haptics");
}

void HapticsManager::CollectableCollected(int32_t, engine::Vec3) { Vibrate("Collectable Collected"); }

void HapticsManager::Update() {
    if (!cleaning) return;
    // The timer runs only while cleaning and keeps its value when cleaning stops, so short spells
    // add up. Starting from 1, the first vibration comes once more than a second of cleaning has
    // passed, and later ones follow about cleaningDelay seconds apart. The test is made before
    // this frame's time is taken off, so a timer that drops below zero now vibrates on the next
    // cleaning frame.
    if (cleanTimer < 0.f) {
        cleanTimer = cleaningDelay;
        Vibrate("Cleaning Sector");
    }
    cleanTimer -= engine::Time::DeltaTime();
}

}  // namespace Quenlo::Tillbrook::Haptics

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Haptics::HapticsManager, "Quenlo.Tillbrook.Haptics.HapticsManager",
                     engine::Behaviour)
