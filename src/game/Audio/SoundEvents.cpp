/*
 * Translates game events into named clips on the SoundManager that sits on the same object.
 * Enabling starts a one-frame wait, after which Subscribe binds every handler; disabling runs the
 * same list again to unbind. Handlers filter their event, choose a clip name and sometimes a
 * pitch, and pass through one of the small play methods into Request, the one place that starts a
 * sound. The subscribed_ flag ties both ends together, so that handlers are neither bound twice
 * nor unbound without having been bound.
 */
#include "src/game/Audio/SoundEvents.h"

#include <algorithm>

#include "engine/core/EventBinding.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/Quenlo.Bank/Collector.h"
#include "src/game/Audio/SoundManager.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Shelves/BuyableShelfBehavior.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/Hud/UIDoubleWaveButton.h"
#include "src/game/UI/Hud/UINextWaveButton.h"
#include "src/game/UI/Hud/UIOpenMarketButton.h"

namespace Quenlo::Tillbrook::Audio {

using Singletons::EMarketPhase;

void SoundEvents::Describe(engine::Schema<SoundEvents>& s) {
    s.Field("logsDebug", &SoundEvents::logsDebug)
        .Field("delayBetweenCashSounds", &SoundEvents::delayBetweenCashSounds)
        .Field("currency", &SoundEvents::currency)
        .Field("upgradesSounds", &SoundEvents::upgradesSounds)
        .Field("minPitch", &SoundEvents::minPitch)
        .Field("maxPitch", &SoundEvents::maxPitch);
}

void SoundEvents::OnEnable() { StartRoutine(SubscribeNextFrame()); }

void SoundEvents::OnDisable() {
    // Disabling within the one-frame wait finds nothing bound yet, so there is nothing to undo.
    if (subscribed_) Subscribe(false);
}

engine::Routine SoundEvents::SubscribeNextFrame() {
    co_await engine::NextFrame{};
    // A disable and enable within the frame starts a second wait; only one of them subscribes.
    if (subscribed_ || !IsActiveAndEnabled()) co_return;
    // Looked up on each subscription. Without a SoundManager on this object the handlers still
    // run, but Request plays nothing.
    soundManager.Reset(Owner().GetComponent<SoundManager>());
    Subscribe(true);
}

// One list serves both directions, so a binding added here is also removed. The currency and
// upgrade references are read afresh on each call: they must still point to the same objects when
// unsubscribing, or the former ones keep their handlers.
void SoundEvents::Subscribe(bool add) {
    subscribed_ = add;
    engine::Bind(add, UI::UIOpenMarketButton::OnButtonPressed, this, &SoundEvents::UIButtonPressed);
    engine::Bind(add, UI::UINextWaveButton::OnNextWaveButtonPressed, this, &SoundEvents::UIButtonPressed);
    engine::Bind(add, UI::UIDoubleWaveButton::OnDoubleWaveButtonPressed, this, &SoundEvents::UIButtonPressed);
    if (Quenlo::Bank::Resource* money = currency.Get())
        engine::Bind(add, money->OnUpdateResource, this, &SoundEvents::CurrencyUpdate);
    engine::Bind(add, Quenlo::Bank::Collector::OnAnyCollect, this, &SoundEvents::PlayCashSound);
    engine::Bind(add, Player::PlayerGrab::OnGrabbed, this, &SoundEvents::PlayerGrabbed);
    engine::Bind(add, Shelves::Shelf::OnShelfFillChangedValue, this, &SoundEvents::ShelfFillChanged);
    engine::Bind(add, Singletons::MarketPhaseManager::OnMarketPhaseChanged, this, &SoundEvents::OpeningMarket);
    engine::Bind(add, Cashier::CashierBehavior::OnAnyCashierPayoutAccumulated, this, &SoundEvents::PlayCashierSound);
    engine::Bind(add, Interactables::DirtClumpBehavior::OnPlayerCleaning, this, &SoundEvents::AnyAreaCleanedOfDirt);
    engine::Bind(add, Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning, this,
                 &SoundEvents::AnyAreaCleanedOfDirtStop);
    engine::Bind(add, Sectors::BuyableSectorBehavior::OnBuySector, this, &SoundEvents::ExpansionBought);
    engine::Bind(add, Shelves::BuyableShelfBehavior::OnAboutToBuyShelf, this, &SoundEvents::BuyingShelf);
    for (auto& ref : upgradesSounds)
        if (Quenlo::Upgrades::Upgrade* upgrade = ref.Get())
            engine::Bind(add, upgrade->OnIncreaseLevel, this, &SoundEvents::UpgradeLevelIncreased);
}

// Other sounds are stopped before the new one starts, since the reverse order would silence the
// new one too. The debug line is logged even when there is no manager and nothing plays.
void SoundEvents::Request(std::string_view soundName, float pitch, bool loop, bool stopOtherSounds) {
    SoundManager* manager = soundManager.Get();
    if (manager && stopOtherSounds) manager->StopSounds();
    if (manager) manager->PlaySound(soundName, pitch, loop);
    if (logsDebug) engine::Log::Info("play clip {}", soundName);
}

void SoundEvents::PlaySound(std::string_view soundName, bool stopOtherSounds) {
    SoundManager* manager = soundManager.Get();
    // The fallback pitch of 1 only avoids reading from a null manager; in that case Request plays
    // nothing anyway.
    Request(soundName, manager ? manager->defaultPitch : 1.f, false, stopOtherSounds);
}

void SoundEvents::PlaySound(std::string_view soundName, float pitch, bool stopOtherSounds) {
    Request(soundName, pitch, false, stopOtherSounds);
}

void SoundEvents::PlaySoundLoop(std::string_view soundName, bool stopOtherSounds) {
    SoundManager* manager = soundManager.Get();
    Request(soundName, manager ? manager->defaultPitch : 1.f, true, stopOtherSounds);
}

void SoundEvents::UIButtonPressed() { PlaySound("ClickButton", false); }

void SoundEvents::CurrencyUpdate(int32_t oldValue, int32_t newValue) {
    // Only a fall in the balance sounds here; income is silent in this handler, and collecting has
    // its own handler below.
    if (newValue < oldValue) PlaySound("CoinsSpent", false);
}

void SoundEvents::PlayCashSound(Quenlo::Bank::Collector*, int32_t) { PlaySound("CoinsSpent", false); }

void SoundEvents::PlayerGrabbed() { PlaySound("PlayerGrabbed", false); }

void SoundEvents::ShelfFillChanged(Shelves::Shelf* shelf, int32_t current, int32_t old) {
    // Note the argument order: the current amount comes before the old one, the reverse of
    // CurrencyUpdate. Only a rise on a shelf that is being filled passes.
    if (!shelf || old >= current || !shelf->IsBeingFilled()) return;
    float fill = 0.f;
    if (Quenlo::Bank::Inventory* inventory = shelf->Inventory(); inventory && inventory->MaxAmount() > 0)
        fill =
            std::clamp(static_cast<float>(inventory->Amount()) / static_cast<float>(inventory->MaxAmount()), 0.f, 1.f);
    // The pitch climbs with the fill. With minPitch 1, maxPitch 2 and 3 items of 12, fill is 0.25
    // and the pitch 1.25. A shelf without an inventory, or with a maximum of 0, keeps fill at 0
    // and plays at minPitch.
    PlaySound("FillingShelf", minPitch + (maxPitch - minPitch) * fill, false);
}

void SoundEvents::OpeningMarket(EMarketPhase phase) {
    if (phase != EMarketPhase::Open) return;
    auto* manager = Singletons::MarketPhaseManager::Instance();
    // A change into Open straight from None stays silent; only an opening that follows a real
    // phase is heard.
    if (manager && manager->PreviousMarketPhase() != EMarketPhase::None) PlaySound("OpenMarket", false);
}

void SoundEvents::PlayCashierSound(int32_t, bool playerInStation) {
    const float now = engine::Time::TimeSinceStart();
    // Limits how often the sound repeats. With a delay of 0.5, a sound at 10.0 blocks payouts up
    // to and including 10.5. Blocked payouts do not push the limit further, so a steady stream
    // still sounds regularly.
    if (!playerInStation || !(now > timeAllowedPlayNextCashSound)) return;
    timeAllowedPlayNextCashSound = now + delayBetweenCashSounds;
    PlaySound("Cashier", false);
}

// The loop runs until the stop handler below names the same clip, so the two strings must stay
// equal.
void SoundEvents::AnyAreaCleanedOfDirt() { PlaySoundLoop("CleaningSector", false); }

// Only the cleaning loop ends with the cleaning: other sounds that play go on.
void SoundEvents::AnyAreaCleanedOfDirtStop() {
    if (SoundManager* manager = SoundManager::Instance()) manager->StopSound("CleaningSector");
}

void SoundEvents::ExpansionBought(Sectors::BuyableSectorBehavior* expansion) {
    // Purchases made while the player is elsewhere are silent.
    if (expansion && expansion->PlayerIsNear()) PlaySound("NewExpansion", false);
}

void SoundEvents::BuyingShelf(Shelves::BuyableShelfBehavior* expansion) {
    if (expansion && expansion->PlayerIsNear()) PlaySound("NewShelf", false);
}

void SoundEvents::UpgradeLevelIncreased(int32_t, int32_t newValue) {
    // Judged by the level reached, not by the step: level 1 counts as the hire, while a jump from
    // 0 to 3 plays the upgrade sound. A level of 0 or below plays nothing.
    if (newValue == 1)
        PlaySound("HireIdle", false);
    else if (newValue >= 2)
        PlaySound("UpgradeIdle", false);
}

void SoundEvents::CleaningTrash(int32_t, engine::Vec3) { PlaySound("CleaningTrash", false); }

}  // namespace Quenlo::Tillbrook::Audio

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Audio::SoundEvents, "Quenlo.Tillbrook.Audio.SoundEvents", engine::Behaviour)
