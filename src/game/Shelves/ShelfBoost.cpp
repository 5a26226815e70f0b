/*
 * Runs a timed boost that keeps a shelf stocked by itself. A player entering the trigger is
 * offered the boost if CanEnableBoost agrees, and the ad's success or a direct call to
 * ActivateBoostEffect starts the timer. While the timer runs, Update feeds the shelf's fill
 * progress. On time-out the shelf is emptied and the boost taken off the manager's list. The timer
 * is the one record of whether a boost is running.
 */
#include "src/game/Shelves/ShelfBoost.h"

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/Ad.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/ColliderHelper.h"
#include "src/game/SaveSystem.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Shelves {

Singletons::ShelfParameters& ShelfBoost::ShelfParams() {
    return Singletons::SceneParameters::GetSceneParameters().shelfParameters;
}

// A missing timer reads as not boosted, so Update and the empty-shelf handler do nothing without
// one.
bool ShelfBoost::IsBoosted() const {
    auto* countdown = timer.Get();
    return countdown && !countdown->IsFinished();
}

// True means the free boost has already been used. The default of 0 leaves it available when
// nothing is saved.
bool ShelfBoost::UseFreeFirstBoost() { return SaveSystem::GetInt(UseFreeFirstBoostKey, 0) != 0; }

void ShelfBoost::SetUseFreeFirstBoost(bool used) { SaveSystem::SetInt(UseFreeFirstBoostKey, used ? 1 : 0); }

void ShelfBoost::Awake() {
    shelfBehavior.Reset(GetComponent<Shelf>());
    timer.Reset(GetComponent<Quenlo::Utils::CooldownTimerBehaviour>());
    if (auto* countdown = timer.Get()) countdown->OnTimeOut.Add(this, &ShelfBoost::TimeOut);
    if (Shelf* shelf = shelfBehavior.Get(); shelf && shelf->Inventory()) {
        // Kept so OnDestroy detaches from this same inventory even if the shelf has been given
        // another.
        subscribedInventory.Reset(shelf->Inventory());
        shelf->Inventory()->OnEmpty.Add(this, &ShelfBoost::EndBoostOnShelfEmpty);
        shelf->Inventory()->Clear();
    }
    if (auto* trigger = boostShelfTrigger.Get()) {
        trigger->OnContactEntered.Add(this, &ShelfBoost::PlayerNearShelf);
        trigger->OnContactExited.Add(this, &ShelfBoost::PlayerLeftShelf);
    }
}

void ShelfBoost::Start() { ShelvesManager::AddBoostableShelf(this); }

void ShelfBoost::OnDestroy() {
    if (auto* countdown = timer.Get()) countdown->OnTimeOut.Remove(this, &ShelfBoost::TimeOut);
    if (auto* stock = subscribedInventory.Get()) stock->OnEmpty.Remove(this, &ShelfBoost::EndBoostOnShelfEmpty);
    if (auto* ad = shelfBoostAd.Get()) ad->OnSuccess.Remove(this, &ShelfBoost::ActivateBoostEffect);
    if (auto* trigger = boostShelfTrigger.Get()) {
        trigger->OnContactEntered.Remove(this, &ShelfBoost::PlayerNearShelf);
        trigger->OnContactExited.Remove(this, &ShelfBoost::PlayerLeftShelf);
    }
    ShelvesManager::RemoveBoostableShelf(this);
}

void ShelfBoost::AllowBoost() {
    OnShelfCanBeBoosted.Invoke(this);
    if (auto* channel = shelfCanBoost.Get()) channel->Raise(this);
}

bool ShelfBoost::CanEnableBoost() const {
    auto* ad = shelfBoostAd.Get();
    auto* countdown = timer.Get();
    // The count must be below the limit: with a limit of 2, a boost is offered while 0 or 1
    // shelves are boosted. The timer must have finished, so a running boost cannot be offered
    // again.
    return ShelvesManager::NumberOfBoostedShelves() < ShelfParams().maxBoostedShelvesAtOnce && ad &&
           ad->IsAvailable() && countdown && countdown->IsFinished();
}

void ShelfBoost::PlayerNearShelf(engine::Collider*) {
    if (!CanEnableBoost()) return;
    AllowBoost();
    OnPlayerNearBoostShelf.Invoke();
    // The ad's success is listened to only while the player is near, so a success after leaving
    // does not boost this shelf.
    if (auto* ad = shelfBoostAd.Get()) ad->OnSuccess.Add(this, &ShelfBoost::ActivateBoostEffect);
}

void ShelfBoost::PlayerLeftShelf(engine::Collider*) {
    if (auto* ad = shelfBoostAd.Get()) ad->OnSuccess.Remove(this, &ShelfBoost::ActivateBoostEffect);
    // Raised even when the entry was turned down, so listeners must accept a leave without a
    // matching near event.
    OnPlayerLeftBoostShelf.Invoke();
}

void ShelfBoost::ActivateBoostEffect() {
    // Detached first, so one visit yields at most one boost through the ad, even if the ad reports
    // success again.
    if (auto* ad = shelfBoostAd.Get()) ad->OnSuccess.Remove(this, &ShelfBoost::ActivateBoostEffect);
    if (auto* countdown = timer.Get()) {
        countdown->SetTime(ShelfParams().boostEffectMaxDuration);
        countdown->Play();
    }
    if (auto* vfx = boostActiveVfx.Get()) vfx->SetActive(true);
    OnShelfBoosted.Invoke(this);
    ShelvesManager::AddBoostedShelf(shelfBehavior.Get());
    // Starts the fast first fill, which lasts until the shelf is full once.
    starterFill = true;
}

void ShelfBoost::Update() {
    Shelf* shelf = shelfBehavior.Get();
    if (!IsBoosted() || !shelf || !shelf->Inventory()) return;
    // With a boost speed of 2, the first fill runs at 20 units per second; after the shelf has
    // been full, later gaps are refilled at 2.
    const float speed = ShelfParams().boostAutoFillSpeed * (starterFill ? 10.f : 1.f);
    shelf->SetFillProgress(shelf->FillProgress() + engine::Time::DeltaTime() * speed);
    if (shelf->Inventory()->IsFull()) starterFill = false;
}

void ShelfBoost::TimeOut() {
    // Leftover boosted stock does not outlast the boost: the whole amount is removed before the
    // end is announced.
    if (Shelf* shelf = shelfBehavior.Get(); shelf && shelf->Inventory())
        shelf->Inventory()->Remove(shelf->Inventory()->Amount());
    EndBoostEffect();
}

// Leaves the timer and the stock alone; TimeOut has dealt with the stock by the time this runs.
void ShelfBoost::EndBoostEffect() {
    OnBoostRanOut.Invoke(this);
    if (auto* vfx = boostActiveVfx.Get()) vfx->SetActive(false);
    ShelvesManager::RemoveBoostedShelf(shelfBehavior.Get());
}

void ShelfBoost::EndBoostOnShelfEmpty() {
    // Only a running boost is cut: the time-out empties the shelf too, and must not start another end.
    if (!ShelfParams().boostEndsIfShelfIsEmpty || !IsBoosted()) return;
    // Takes away all the remaining time instead of ending the boost directly, so an early end goes
    // through the timer like a normal one. With 12 seconds left, it is decreased by 12.
    timer->Decrease(timer->RemainingTime());
}

void ShelfBoost::Describe(engine::Schema<ShelfBoost>& s) {
    s.Field("shelfBoostAd", &ShelfBoost::shelfBoostAd)
        .Field("boostShelfTrigger", &ShelfBoost::boostShelfTrigger)
        .Field("shelfCanBoost", &ShelfBoost::shelfCanBoost)
        .Field("boostActiveVfx", &ShelfBoost::boostActiveVfx);
    s.Method("AllowBoost", &ShelfBoost::AllowBoost).Method("ActivateBoostEffect", &ShelfBoost::ActivateBoostEffect);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::ShelfBoost, "Quenlo.Tillbrook.Shelves.ShelfBoost", engine::Behaviour)
