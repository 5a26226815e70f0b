/*
 * Takes payment for an expansion, decides when it may be bought and swaps the closed-off place for
 * the new room. Payments gather in moneySpentPersistent; Spend adds to it, and once nothing is
 * owed ExpandWithDelayRoutine runs AboutToExpand, a delay and AfterExpansion, which destroys the
 * object. Start takes the shorter path through ExpandImmediatly for expansions already paid. SetUp
 * has to run before Start, which relies on the price it reads, and its subscriptions are undone by
 * TearDown.
 */
#include "src/game/Interactables/ExpansionBuyable.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/game/ITeleportToFront.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Interactables {

using Singletons::EMarketPhase;
using Singletons::ExpansionManager;
using Singletons::MarketPhaseManager;

namespace {
// No tutorial counts as a finished one, so an expansion without a tutorial is not held back.
bool IsTutorialDone(const Quenlo::Tutorials::Tutorial* tutorial) { return !tutorial || tutorial->IsDone(); }

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// The enabling step lets expansions open once it is active or complete, or its tutorial is done.
bool EnablingStepReached() {
    auto* step = ExpansionManager::EnableExpansionsAfterStep();
    // When no enabling step is configured, nothing has to be waited for.
    if (!step) return true;
    return IsTutorialDone(step->GetTutorial()) || step->IsActive() || step->IsComplete();
}
}  // namespace

bool ExpansionBuyable::TutorialDone() const { return IsTutorialDone(tutorial.Get()); }

// Without a persistent value this reads as 0 and SetPaidIn stores nothing, so the full cost stays
// owed.
int32_t ExpansionBuyable::PaidIn() const {
    auto* paid = moneySpentPersistent.Get();
    return paid ? paid->Load() : 0;
}

void ExpansionBuyable::SetPaidIn(int32_t value) {
    if (auto* paid = moneySpentPersistent.Get()) paid->SetValue(value);
}

// With a cost of 500 and 120 paid in, 380 is left. A missing price reports 1 so that the checks
// for zero or less never take the expansion for a paid one.
int32_t ExpansionBuyable::CostRemaining() const { return priceMissing ? 1 : cost - PaidIn(); }

bool ExpansionBuyable::ExpansionUnlocked() const { return ExpansionManager::IsExpansionUnlocked(this); }

// All gates must be open: a known price, the closed market phase if the parameters ask for it, the
// enabling step, and the manager's own unlock. CheckExpansionTrigger turns the answer into the
// state of the trigger.
bool ExpansionBuyable::IsExpandingAllowed() const {
    if (priceMissing) return false;
    if (ExpansionParams().disableExpansionsOnOpenPhase && !MarketPhaseManager::IsInPhase(EMarketPhase::Closed))
        return false;
    if (!EnablingStepReached()) return false;
    return ExpansionManager::IsExpansionUnlocked(this);
}

bool ExpansionBuyable::CanShowConstructionArea() const {
    // With a threshold of 3 the area stays hidden after 2 purchases and shows from the third on,
    // as long as something is still owed.
    return CostRemaining() > 0 && ExpansionManager::NumberOfAllExpansionsBought() >= showConstructionAreaAtXExpansions;
}

Singletons::ExpansionParameters& ExpansionBuyable::ExpansionParams() {
    return Singletons::SceneParameters::GetSceneParameters().expansionParameters;
}

void ExpansionBuyable::SetUp() {
    auto* prices = ExpansionManager::ExpansionUnlockOrder();
    // With 12 prices the valid indexes are 0 to 11; index 12, a negative one or a missing list all
    // mark the price as missing.
    priceMissing = !prices || unlockIndex < 0 || static_cast<size_t>(unlockIndex) >= prices->size();
    cost = ExpansionManager::GetExpansionCost(unlockIndex);
    // Free would open it at once; without a price it stays closed until content gives it one.
    if (priceMissing)
        engine::Log::Error("Expansion {} has no price at unlock index {}; it stays closed.", Owner().Name(),
                           unlockIndex);

    // Carving keeps the closed place out of the navigation mesh until AboutToExpand turns it off.
    if (auto* obstacle = navMeshObstacle.Get()) obstacle->carving = true;
    SetActive(expansionVisual, true);
    SetActive(newRoom, false);
    if (auto* inside = insideColliderTrigger.Get()) {
        if (auto* room = newRoom.Get())
            if (auto* solid = room->GetComponentInChildren<engine::Collider>(false)) solid->SetTrigger(true);
        inside->Owner().SetActive(false);
    }

    // Each of these events can change what IsExpandingAllowed or the construction area depends on.
    // Every subscription made here needs its counterpart in TearDown.
    ExpansionManager::OnAnyExpansionBought.Add(this, &ExpansionBuyable::CheckExpansionTrigger);
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &ExpansionBuyable::ToggleExpandingWithMarketPhase);
    if (auto* t = tutorial.Get()) {
        t->OnTutorialStarted.Add(this, &ExpansionBuyable::DisableExpansionTrigger);
        t->OnTutorialEnded.Add(this, &ExpansionBuyable::CheckExpansionTrigger);
        t->OnTutorialSkipped.Add(this, &ExpansionBuyable::CheckExpansionTrigger);
    }
}

// Also takes the expansion out of the manager. The removals mirror the additions in SetUp one for
// one, so that no event calls into a destroyed expansion.
void ExpansionBuyable::TearDown() {
    ExpansionManager::RemoveExpansion(this);
    ExpansionManager::OnAnyExpansionBought.Remove(this, &ExpansionBuyable::CheckExpansionTrigger);
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &ExpansionBuyable::ToggleExpandingWithMarketPhase);
    if (auto* t = tutorial.Get()) {
        t->OnTutorialStarted.Remove(this, &ExpansionBuyable::DisableExpansionTrigger);
        t->OnTutorialEnded.Remove(this, &ExpansionBuyable::CheckExpansionTrigger);
        t->OnTutorialSkipped.Remove(this, &ExpansionBuyable::CheckExpansionTrigger);
    }
}

void ExpansionBuyable::Start() {
    // Paid in full in an earlier run: the room is rebuilt at once and the expansion is never added
    // to the manager's list. If its tutorial is not done yet, it goes the normal way instead.
    if (!priceMissing && CostRemaining() <= 0 && TutorialDone()) {
        ExpandImmediatly();
        return;
    }
    ExpansionManager::AddExpansion(this);
    if (!EnablingStepReached()) {
        // The tutorial relies on this reset; what was paid in goes back to the wallet it came from.
        const int32_t paid = PaidIn();
        const int32_t initial = moneySpentPersistent ? moneySpentPersistent->DefaultValue() : 0;
        SetPaidIn(initial);
        if (auto* money = currency.Get(); money && paid > initial) {
            money->Gain(paid - initial);
            engine::Log::Info("{}: refunded {} paid in before expansions were open.", Owner().Name(), paid - initial);
        }
    }
    // Raised even when nothing changed, so listeners begin with the current amounts.
    OnMoneySpentChanged.Invoke(PaidIn(), CostRemaining());
}

// The single place that brings trigger and construction area in line with the current state. After
// an expansion has begun, hasExpandedThisSession keeps the trigger off even though the gates may
// still be open.
void ExpansionBuyable::CheckExpansionTrigger() {
    if (auto* area = constructionArea.Get(); area && Owner().ActiveInHierarchy() && Enabled())
        area->SetActive(CanShowConstructionArea());
    if (!IsExpandingAllowed() || hasExpandedThisSession)
        DisableExpansionTrigger();
    else
        EnableExpansionTrigger();
}

void ExpansionBuyable::EnableExpansionTrigger() {
    // Checked again here, so a direct call cannot open a locked expansion.
    if (!IsExpandingAllowed()) return;
    if (auto* trigger = expansionTrigger.Get()) trigger->Owner().SetActive(true);
    SetActive(triggerBlocker, false);
    if (auto* blocking = expansionCollision.Get()) blocking->SetEnabled(true);
}

void ExpansionBuyable::DisableExpansionTrigger() {
    if (auto* trigger = expansionTrigger.Get()) trigger->Owner().SetActive(false);
    SetActive(triggerBlocker, true);
    // While locked, the collision stays on unless expansionLockedDisablesCollision is set, in
    // which case it is switched off.
    if (auto* blocking = expansionCollision.Get()) blocking->SetEnabled(!expansionLockedDisablesCollision);
}

void ExpansionBuyable::EnterBuyable(Quenlo::Bank::Buyer*) {
    playerIsNear = true;
    beingInteractedWith = true;
    OnStartInteraction.Invoke();
    OnAnyStartInteraction.Invoke(this);
}

void ExpansionBuyable::ExitBuyable(Quenlo::Bank::Buyer*) {
    playerIsNear = false;
    beingInteractedWith = false;
    OnEndInteraction.Invoke();
    OnAnyEndInteraction.Invoke(this);
}

// Returns how much was taken and leaves the wallet itself untouched, so the caller has to charge
// that amount. It takes 0 when nothing is owed, the price is missing, or the wallet is absent or
// empty.
int32_t ExpansionBuyable::Spend(int32_t amountToBeSpent) {
    auto* money = currency.Get();
    if (CostRemaining() <= 0 || !money || money->CurrentValue() <= 0 || amountToBeSpent == 0 || priceMissing) return 0;
    // Never more than what is owed: with 30 left and 50 offered, 30 are taken and the purchase is
    // complete.
    const int32_t taken = std::min(CostRemaining(), amountToBeSpent);
    SetPaidIn(PaidIn() + taken);
    OnPlayerSpentMoneyThisFrame.Invoke();
    OnMoneySpentChanged.Invoke(PaidIn(), CostRemaining());
    // A part payment ends here; only the one that covers the rest starts the expansion and raises
    // the bought events.
    if (CostRemaining() > 0) return taken;
    StartRoutine(ExpandWithDelayRoutine(false));
    RaiseBought();
    return taken;
}

void ExpansionBuyable::RaiseBought() {
    OnExpansionBought.Invoke();
    OnAnyExpansionBought.Invoke(this);
}

engine::Routine ExpansionBuyable::ExpandWithDelayRoutine(bool expandInstantly) {
    // Ends without effect while anything is owed. A missing price always counts as owing 1, so
    // such an expansion does not open this way.
    if (CostRemaining() > 0) co_return;
    for (auto& upgrade : upgradesToUnlockOnBuyable)
        if (auto* u = upgrade.Get()) u->Unlock();
    OnBeforeAnyExpansion.Invoke(this);
    // Set before the delay, so that an event arriving during the wait cannot switch the trigger
    // back on and ExpandImmediatly cannot expand a second time.
    hasExpandedThisSession = true;
    OnAnyExpansion.Invoke(this);
    AboutToExpand(true);
    const float delay = ExpansionParams().delayedExpansionDuration;
    // Both a delay of zero and expandInstantly skip the wait, and AfterExpansion then follows
    // directly.
    if (delay > 0.f && !expandInstantly) co_await engine::Seconds{delay};
    OnAfterExpansionBought.Invoke();
    AfterExpansion();
}

engine::Routine ExpansionBuyable::TriggerExpansion(bool expandInstantly) {
    co_await ExpandWithDelayRoutine(expandInstantly);
}

// First half of the change, shared by the delayed and the immediate path: the new room appears
// while the old visual is still there. boughtNow is false for the immediate path and is passed on
// to the manager.
void ExpansionBuyable::AboutToExpand(bool boughtNow) {
    if (auto* obstacle = navMeshObstacle.Get()) obstacle->carving = false;
    SetActive(newRoom, true);
    if (auto* inside = insideColliderTrigger.Get()) {
        inside->Owner().SetActive(true);
        ITeleportToFront* front = nullptr;
        if (auto* room = newRoom.Get()) {
            auto fronts = room->GetComponentsInChildren<ITeleportToFront>(true);
            if (!fronts.empty()) front = fronts.front();
        }
        // The event needs an engine object as the handler's owner, while front is only an
        // interface pointer; the cast crosses over to it. A null front gives a null target, and
        // then no handler is added.
        if (auto* target = dynamic_cast<engine::Object*>(front)) {
            engine::Ref<ITeleportToFront> pusher(front);
            // Tied to the pusher: once it is gone the handler is dropped.
            inside->OnPlayerGotStuck.Add(target, [pusher](engine::Transform* player) {
                if (auto* p = pusher.Get(); p && player) p->TeleporToFront(*player);
            });
        }
    }
    if (auto* trigger = expansionTrigger.Get()) trigger->Owner().SetActive(false);
    ExpansionManager::BoughtExpansion(this, boughtNow);
    // The counter counts purchases: the silent rebuild of an expansion bought in an earlier run is not one.
    if (auto* count = expansionCount.Get(); count && boughtNow) count->IncreaseLevel();
    // Blocks the place during the delay, whatever state the lock left it in; AfterExpansion
    // switches it off.
    if (auto* blocking = expansionCollision.Get()) blocking->SetEnabled(true);
    OnAboutToExpand.Invoke();
}

// Second half: moves everything worth keeping out of this object, then destroys the rest. Whatever
// is still below the owner at the end goes with it.
void ExpansionBuyable::AfterExpansion() {
    SetActive(expansionVisual, false);
    OnExpansion.Invoke();
    playerIsNear = false;
    auto* parent = Owner().GetTransform().Parent();
    if (auto* room = newRoom.Get()) {
        // Set to full size before the children leave, so that a scaled room does not affect how
        // they end up.
        room->GetTransform().SetLocalScale(engine::Vec3(1.f));
        auto children = room->GetTransform().Children();  // a copy: moving changes the list
        for (auto* child : children) child->SetParent(parent, true);
    }
    // The trigger is moved out as well, since it still has to notice a stuck player after the
    // expansion is gone.
    if (auto* inside = insideColliderTrigger.Get()) inside->Owner().GetTransform().SetParent(parent, true);
    auto& runtime = GetRuntime();
    // Only the emptied container is destroyed, which is why the children had to be moved first.
    if (auto* room = newRoom.Get()) runtime.Destroy(room);
    if (auto* blocking = expansionCollision.Get()) blocking->SetEnabled(false);
    runtime.Destroy(&Owner());
}

// Expands without a delay and without the bought events. The payment is filled up first, so the
// cost reads as settled for everyone who hears the events that follow. A second call, or one
// without a price, does nothing.
void ExpansionBuyable::ExpandImmediatly() {
    if (hasExpandedThisSession || priceMissing) return;
    ForceBuy();
    hasExpandedThisSession = true;
    OnBeforeAnyExpansion.Invoke(this);
    OnAnyExpansion.Invoke(this);
    AboutToExpand(false);
    AfterExpansion();
}

void ExpansionBuyable::ForceBuy() { SetPaidIn(cost); }

void ExpansionBuyable::ForceBuyWithAd() {
    if (priceMissing) return;
    SetPaidIn(cost);
    // The amount owed stays above zero if there is no persistent value to hold the payment; then
    // nothing is expanded or announced.
    if (CostRemaining() > 0) return;
    StartRoutine(ExpandWithDelayRoutine(false));
    RaiseBought();
}

void ExpansionBuyable::GiveExpansion() { StartRoutine(TriggerExpansion(false)); }

// Returns the payment to its default and clears the session flag, so CheckExpansionTrigger can
// enable the trigger again. Nothing is refunded here, unlike in Start.
void ExpansionBuyable::ResetExpansion() {
    hasExpandedThisSession = false;
    SetPaidIn(moneySpentPersistent ? moneySpentPersistent->DefaultValue() : 0);
}

void ExpansionBuyable::Describe(engine::Schema<ExpansionBuyable>& s) {
    using E = ExpansionBuyable;
    s.Field("unlockIndex", &E::unlockIndex)
        .Field("autoNameTemplate", &E::autoNameTemplate)
        .Field("showConstructionAreaAtXExpansions", &E::showConstructionAreaAtXExpansions)
        .Field("expansionLockedDisablesCollision", &E::expansionLockedDisablesCollision)
        .Field("buyMethod", &E::buyMethod)
        .Field("expansionVisual", &E::expansionVisual)
        .Field("expansionTrigger", &E::expansionTrigger)
        .Field("newRoom", &E::newRoom)
        .Field("insideColliderTrigger", &E::insideColliderTrigger)
        .Field("triggerBlocker", &E::triggerBlocker)
        .Field("navMeshObstacle", &E::navMeshObstacle)
        .Field("expansionCollision", &E::expansionCollision)
        .Field("constructionArea", &E::constructionArea)
        .Field("tutorial", &E::tutorial)
        .Field("expansionCount", &E::expansionCount)
        .Field("expansionDoesntCountTowardsUnlocks", &E::expansionDoesntCountTowardsUnlocks)
        .Field("expansionIcon", &E::expansionIcon)
        .Field("upgradesToUnlockOnBuyable", &E::upgradesToUnlockOnBuyable)
        .Field("showLogs", &E::showLogs)
        .Field("currency", &E::currency)
        .Field("moneySpentPersistent", &E::moneySpentPersistent);
    // Registered as methods, so they can be called by these names as well as from code.
    s.Method("ForceBuyWithAd", &E::ForceBuyWithAd)
        .Method("GiveExpansion", &E::GiveExpansion)
        .Method("GiveExpansionImmediatly", &E::GiveExpansionImmediatly);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::ExpansionBuyable,
                     "Quenlo.Tillbrook.Interactables.ExpansionBuyable", engine::Behaviour)
