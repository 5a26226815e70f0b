/*
 * Holds the tutorial steps that wait for something to happen in the game. The usual pattern is
 * that StartStep registers a listener on a game event through WhileRunning, and the listener calls
 * Next when its condition is met. Steps that must notice things before their turn subscribe in
 * StepSubscribeEvents instead, keep what they saw in a member, and test StepIsCurrent before
 * advancing. Steps whose condition may already hold check it on start, since an event that has
 * passed is not heard again.
 */
#include "src/game/Tutorial/Steps/GameSteps.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "src/Quenlo.Bank/Collector.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/NewMarkets/CollectFranchiseMoneyButton.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/Hud/TapToPlay.h"
#include "src/game/UI/UIUpgradeScreen.h"

namespace Quenlo::Tillbrook::Tutorial {

using Cashier::CashierBehavior;
using Interactables::ExpansionBuyable;
using Quenlo::Tutorials::Step;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

// Only a change to Open that arrives while listening counts here; the current phase is not looked
// at on start.
void OpenMarketStepBehaviour::StartStep() {
    WhileRunning(MarketPhaseManager::OnMarketPhaseChanged, [this](EMarketPhase phase) {
        if (phase == EMarketPhase::Open) Next();
    });
}

void WaitEndOfDayStepBehaviour::StartStep() {
    WhileRunning(MarketPhaseManager::OnMarketPhaseChanged, [this](EMarketPhase phase) {
        if (phase == EMarketPhase::Closed) Next();
    });
}

// Covers a market that closed earlier: the listener in StartStep hears only changes. The arguments
// fit an event's signature and are not used.
void WaitEndOfDayStepBehaviour::CheckIfAlreadyClosed(Step*, int32_t) {
    if (MarketPhaseManager::IsInPhase(EMarketPhase::Closed)) Next();
}

// One filled shelf, whichever it is, is enough here; RefillShelvesStepBehaviour is the step that
// asks for all of them.
void FillShelvesStepBehaviour::StartStep() {
    WhileRunning(Shelves::Shelf::OnShelfFilled, [this](Shelves::Shelf*) { Next(); });
}

void GrabBoxesStepBehaviour::StartStep() {
    // Counts what is in hand at the moment of the call, not the grabs made, so putting a box down
    // lowers it. Without a player grab it counts 0. It captures nothing, so the listener below can
    // hold its own copy.
    auto carried = [] {
        auto* grab = Player::PlayerManager::PlayerGrab();
        return grab ? grab->NumberOfItemsOnHand() : 0;
    };
    // A player who already carries enough might not grab again, and the step would then wait on an
    // event that does not come.
    if (carried() >= grabXBoxes) {
        if (auto* s = step.Get()) s->Next();
        return;
    }
    WhileRunning(Player::PlayerGrab::OnGrabbedObject, [this, carried](Interactables::BoxBehavior*) {
        if (carried() >= grabXBoxes) Next();
    });
}

void GrabBoxesStepBehaviour::Describe(engine::Schema<GrabBoxesStepBehaviour>& s) {
    s.Field("grabXBoxes", &GrabBoxesStepBehaviour::grabXBoxes);
}

void ExpandMarketStepBehaviour::StartStep() {
    WhileRunning(ExpansionBuyable::OnAnyExpansion, [this](ExpansionBuyable*) { Next(); });
}

void EndOfWaveStepBehaviour::StartStep() {
    // The customer manager raises it for every wave but the day's last.
    WhileRunning(Customers::CustomersManager::OnCurrentWaveEnded, [this](int32_t) { Next(); });
}

void HelpCashierStepBehaviour::StartStep() {
    WhileRunning(CashierBehavior::OnPlayerInAnyCashier, [this] { Next(); });
}

// Listens from subscription on, not just while the step runs, so that a player who reached the
// cashier early is remembered in playerInCashier.
void CashierStepBehaviour::StepSubscribeEvents() {
    CashierBehavior::OnPlayerInAnyCashier.Add(this, &CashierStepBehaviour::PlayerIn);
    CashierBehavior::OnPlayerLeftAnyCashier.Add(this, &CashierStepBehaviour::PlayerLeft);
}

// The two cashier listeners were added by hand to static events, so they must be removed by hand
// with the same methods, besides what the base class does.
void CashierStepBehaviour::StepUnsubscribeEvents() {
    GameStepBehaviour::StepUnsubscribeEvents();
    CashierBehavior::OnPlayerInAnyCashier.Remove(this, &CashierStepBehaviour::PlayerIn);
    CashierBehavior::OnPlayerLeftAnyCashier.Remove(this, &CashierStepBehaviour::PlayerLeft);
}

void CashierStepBehaviour::PlayerIn() {
    playerInCashier = true;
    if (StepIsCurrent()) Next();
}

// The player may be standing at the cashier already, in which case no new entry event would come
// to complete the step.
void CashierStepBehaviour::StartStep() {
    if (playerInCashier) Next();
}

// Each payout adds one to the step's progress, whatever its amount, and Next is not called here.
// With onlyPlayerServed set, three payouts of which two had the player in the station add 2.
void CashierPayoutStepBehaviour::StartStep() {
    WhileRunning(CashierBehavior::OnAnyCashierPayout, [this](int32_t, bool playerInStation) {
        auto* s = step.Get();
        if (s && (!onlyPlayerServed || playerInStation)) s->SetProgress(s->Progress() + 1);
    });
}

void CashierPayoutStepBehaviour::Describe(engine::Schema<CashierPayoutStepBehaviour>& s) {
    s.Field("onlyPlayerServed", &CashierPayoutStepBehaviour::onlyPlayerServed);
}

// The sum grows from subscription on, also before the step is current. With 100 remaining on the
// expansion, 70 collected early and 40 during the step make 110 and complete it. The remaining
// cost is read anew at each collect; with no expansion set, the first collect during the step is
// enough.
void CollectMoneyStepBehaviour::StepSubscribeEvents() {
    collects = Quenlo::Bank::Collector::OnAnyCollect.Add([this](Quenlo::Bank::Collector*, int32_t amount) {
        moneyCollected += amount;
        if (!StepIsCurrent()) return;
        auto* expansion = onlyNextAfterEnoughMoneyToBuyThis.Get();
        if (!expansion || moneyCollected >= expansion->CostRemaining()) Next();
    });
}

// The collect listener was not added through WhileRunning, so it is dropped here separately;
// otherwise it would go on adding to the sum after the step.
void CollectMoneyStepBehaviour::EndStep() {
    GameStepBehaviour::EndStep();
    collects.Reset();
}

void CollectMoneyStepBehaviour::Describe(engine::Schema<CollectMoneyStepBehaviour>& s) {
    s.Field("onlyNextAfterEnoughMoneyToBuyThis", &CollectMoneyStepBehaviour::onlyNextAfterEnoughMoneyToBuyThis);
}

// Reacts to each level update, without comparing the levels as UpgradeStepBehaviour does. With no
// upgrade assigned, nothing is listened to.
void UpgradeBoughtStepBehaviour::StartStep() {
    if (auto* u = upgrade.Get()) WhileRunning(u->OnUpdateLevel, [this](int32_t, int32_t) { Next(); });
}

void UpgradeBoughtStepBehaviour::Describe(engine::Schema<UpgradeBoughtStepBehaviour>& s) {
    s.Field("upgrade", &UpgradeBoughtStepBehaviour::upgrade);
}

// A step that is already active when this set-up runs gets its listeners here, as its start may
// have passed before.
void UpgradeStepBehaviour::SetUp() {
    GameStepBehaviour::SetUp();
    auto* s = step.Get();
    if (s && s->IsActive() && !s->IsComplete()) StartStep();
}

void UpgradeStepBehaviour::StartStep() {
    // StartStep can run a second time by way of SetUp; clearing first keeps the earlier listeners
    // from adding up with the new ones.
    whileRunning.clear();
    if (closingUpgradeScreenEndsTutorial)
        WhileRunning(UI::UIUpgradeScreen::OnAnyUpgradeScreenClosed, [this] { Next(); });
    if (auto* u = upgrade.Get())
        WhileRunning(u->OnUpdateLevel, [this](int32_t oldLevel, int32_t newLevel) {
            // Going from level 2 to 3 advances the step; an update that keeps or lowers the level
            // does not.
            if (newLevel > oldLevel) Next();
        });
    OnStartNewUpgradeTutorial.Invoke();
}

void UpgradeStepBehaviour::EndStep() {
    GameStepBehaviour::EndStep();
    OnEndedNewUpgradeTutorial.Invoke();
}

void UpgradeStepBehaviour::Describe(engine::Schema<UpgradeStepBehaviour>& s) {
    s.Field("upgrade", &UpgradeStepBehaviour::upgrade)
        .Field("closingUpgradeScreenEndsTutorial", &UpgradeStepBehaviour::closingUpgradeScreenEndsTutorial);
}

// Freezes the player's movement until this step starts. In a tutorial that has already started
// there is no freeze and nothing to watch, and only the tap listener is added.
void DragToMoveStepBehaviour::StepSubscribeEvents() {
    UI::TapToPlay::OnTapToPlay.Add(this, &DragToMoveStepBehaviour::Tapped);
    auto* s = step.Get();
    auto* tutorial = s ? s->GetTutorial() : nullptr;
    if (!tutorial || tutorial->IsStarted()) return;
    if (auto* movement = Player::PlayerManager::Movement()) movement->SetEnabled(false);
    // Set even when no movement was found, so a later release still enables one that has appeared
    // since.
    heldMovement = true;
    // A tutorial skipped, ended or moved past this step without its start must not leave the avatar frozen.
    watched.Reset(tutorial);
    tutorial->OnTutorialSkipped.Add(this, &DragToMoveStepBehaviour::ReleaseMovement);
    tutorial->OnTutorialEnded.Add(this, &DragToMoveStepBehaviour::ReleaseMovement);
    tutorial->OnStepCompleted.Add(this, &DragToMoveStepBehaviour::OnStepCompleted);
}

// The tutorial's listeners are removed through watched, the object they were added to, and not
// through the step, which may lead elsewhere or nowhere by now.
void DragToMoveStepBehaviour::StepUnsubscribeEvents() {
    GameStepBehaviour::StepUnsubscribeEvents();
    UI::TapToPlay::OnTapToPlay.Remove(this, &DragToMoveStepBehaviour::Tapped);
    if (auto* tutorial = watched.Get()) {
        tutorial->OnTutorialSkipped.Remove(this, &DragToMoveStepBehaviour::ReleaseMovement);
        tutorial->OnTutorialEnded.Remove(this, &DragToMoveStepBehaviour::ReleaseMovement);
        tutorial->OnStepCompleted.Remove(this, &DragToMoveStepBehaviour::OnStepCompleted);
    }
    watched.Reset();
}

// Several of the watched events can arrive for one tutorial. The flag lets only the first of them
// enable movement, so a later one does not undo a freeze made elsewhere.
void DragToMoveStepBehaviour::ReleaseMovement() {
    if (!heldMovement) return;
    heldMovement = false;
    if (auto* movement = Player::PlayerManager::Movement()) movement->SetEnabled(true);
}

// Other steps completing must not release the freeze; only this one having been passed does.
void DragToMoveStepBehaviour::OnStepCompleted(Step* completed) {
    if (completed == step.Get()) ReleaseMovement();
}

// The normal end of the freeze. Clearing the flag turns the later skip, end and completion events
// into no-ops.
void DragToMoveStepBehaviour::StartStep() {
    if (auto* movement = Player::PlayerManager::Movement()) movement->SetEnabled(true);
    heldMovement = false;
}

void DragToMoveStepBehaviour::Tapped() {
    if (StepIsCurrent()) Next();
}

// Compares with what is left to pay: at a cost of 500 with 200 paid in, 300 in hand is enough. A
// missing expansion or currency counts as not enough.
bool WaitForExpansionMoneyStepBehaviour::EnoughMoney() const {
    auto* expansion = expansionToWaitFor.Get();
    auto* money = currency.Get();
    return expansion && money && money->CurrentValue() >= expansion->CostRemaining();
}

void WaitForExpansionMoneyStepBehaviour::Check() {
    if (EnoughMoney()) Next();
}

// Checked at once, because a player who already has the money may cause no further change. After
// that the check is repeated on money updates and when the tutorial changes step.
void WaitForExpansionMoneyStepBehaviour::StartStep() {
    if (EnoughMoney()) {
        Next();
        return;
    }
    if (auto* money = currency.Get()) WhileRunning(money->OnUpdateResource, [this](int32_t, int32_t) { Check(); });
    if (auto* s = step.Get())
        if (auto* tutorial = s->GetTutorial())
            WhileRunning(tutorial->OnTutorialStepChanged, [this](Step*) { Check(); });
}

void WaitForExpansionMoneyStepBehaviour::Describe(engine::Schema<WaitForExpansionMoneyStepBehaviour>& s) {
    s.Field("expansionToWaitFor", &WaitForExpansionMoneyStepBehaviour::expansionToWaitFor)
        .Field("currency", &WaitForExpansionMoneyStepBehaviour::currency);
}

// At least one customer is asked for, even when the setting is 0 or negative, so that the step has
// someone to wait for.
void WaitForCustomersStepBehaviour::CheckSpawnTutorialWave() {
    Customers::CustomersManager::SpawnExtraCustomers(std::max(spawnXCustomersForTutorial, 1), tutorialSpawnDelay);
}

void WaitForCustomersStepBehaviour::StartStep() {
    CheckSpawnTutorialWave();
    WhileRunning(CashierBehavior::OnAnyCustomerEnteredQueue, [this] {
        // Counts entries into a queue, not the queue's present length, and does not ask whether
        // the customer came from the extra wave. With a setting of 3 the third entry completes the
        // step; with 0 the first one does.
        ++customersOnQueue;
        if (customersOnQueue >= spawnXCustomersForTutorial) Next();
    });
}

void WaitForCustomersStepBehaviour::Describe(engine::Schema<WaitForCustomersStepBehaviour>& s) {
    s.Field("tutorialSpawnDelay", &WaitForCustomersStepBehaviour::tutorialSpawnDelay)
        .Field("spawnXCustomersForTutorial", &WaitForCustomersStepBehaviour::spawnXCustomersForTutorial);
}

// Only the first call counts, so repeated checks cannot push the recorded frame forward and delay
// Update.
void RefillShelvesStepBehaviour::MarkCompleted() {
    if (isCompleted) return;
    isCompleted = true;
    completedAtFrame = engine::Time::FrameCount();
}

void RefillShelvesStepBehaviour::CheckIfAlreadyFull(Step*) {
    if (Shelves::ShelvesManager::AreAllShelvesFull()) MarkCompleted();
}

// When the shelves are full already, no listener is added and Next is not called here; Update
// advances the step from the mark.
void RefillShelvesStepBehaviour::StartStep() {
    if (Shelves::ShelvesManager::AreAllShelvesFull()) {
        MarkCompleted();
        return;
    }
    WhileRunning(Shelves::Shelf::OnShelfFilled, [this](Shelves::Shelf*) {
        if (StepIsCurrent() && Shelves::ShelvesManager::AreAllShelvesFull()) Next();
    });
}

// Shelves found full in frame 100 advance the step in frame 101 at the earliest. If they were
// found full before the step's turn, the mark stays set and this waits until the step is current.
void RefillShelvesStepBehaviour::Update() {
    // A frame later, never in the frame the shelves were found full.
    if (isCompleted && engine::Time::FrameCount() > completedAtFrame && StepIsCurrent()) Next();
}

}  // namespace Quenlo::Tillbrook::Tutorial

namespace Quenlo::Tillbrook {

// Completes as soon as the player is cleaning; DragToCleanStepBehaviour waits for dirt that has
// been cleaned.
void CleaningStepBehaviour::StartStep() {
    OnStartCleaningTutorial.Invoke();
    WhileRunning(Interactables::DirtClumpBehavior::OnPlayerCleaning, [this] { Next(); });
}

void DragToCleanStepBehaviour::StartStep() {
    WhileRunning(Interactables::DirtClumpBehavior::OnAnyDirtCleaned,
                 [this](Interactables::DirtClumpBehavior*) { Next(); });
}

// The end of this step is what announces the end of the cleaning tutorial; CleaningStepBehaviour
// announces its start.
void DragToCleanStepBehaviour::EndStep() {
    GameStepBehaviour::EndStep();
    OnEndedCleaningTutorial.Invoke();
}

void CollectFranchiseMoneyStepBehaviour::StepSubscribeEvents() {
    using NewMarkets::CollectFranchiseMoneyButton;
    collectAllowed = CollectFranchiseMoneyButton::OnCollectAllowed.Add([this] { StartCheck(); });
    collected = CollectFranchiseMoneyButton::OnCollectedMoney.Add([this](int32_t) { Collected(); });
    // Collecting may have been allowed before the listener was added, and that event would be
    // missed; the static flag makes up for it.
    if (CollectFranchiseMoneyButton::CanCollectNowAny) StartCheck();
}

void CollectFranchiseMoneyStepBehaviour::StepUnsubscribeEvents() {
    GameStepBehaviour::StepUnsubscribeEvents();
    collectAllowed.Reset();
    collected.Reset();
}

// Reached from both the event and the flag check, so a tutorial that is already started or done is
// left alone and its start is not announced twice.
void CollectFranchiseMoneyStepBehaviour::StartCheck() {
    auto* s = step.Get();
    auto* tutorial = s ? s->GetTutorial() : nullptr;
    if (!tutorial || tutorial->IsStarted() || tutorial->IsDone()) return;
    // Its own start, past any blockers.
    tutorial->StartTutorial();
    OnFranchiseTutorialStarted.Invoke();
}

// The ended event is raised for each collection, also when the step was not current, so its
// listeners cannot take it as proof that the tutorial ran.
void CollectFranchiseMoneyStepBehaviour::Collected() {
    // Only its own step: a collection must not advance some other current step of the tutorial.
    if (StepIsCurrent()) Next();
    OnFranchiseTutorialEnded.Invoke();
}

}  // namespace Quenlo::Tillbrook

// Builds the registered string from the class name, so renaming a class also changes the name it
// is registered under. It fits only classes in the Tutorial namespace; the three in the outer one
// are registered in full below.
#define TILLBROOK_STEP(Name)                                                                    \
    ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Tutorial::Name, "Quenlo.Tillbrook.Tutorial." #Name, \
                         Quenlo::Tutorials::StepBehaviour)
TILLBROOK_STEP(OpenMarketStepBehaviour)
TILLBROOK_STEP(WaitEndOfDayStepBehaviour)
TILLBROOK_STEP(FillShelvesStepBehaviour)
TILLBROOK_STEP(GrabBoxesStepBehaviour)
TILLBROOK_STEP(ExpandMarketStepBehaviour)
TILLBROOK_STEP(EndOfWaveStepBehaviour)
TILLBROOK_STEP(HelpCashierStepBehaviour)
TILLBROOK_STEP(CashierStepBehaviour)
TILLBROOK_STEP(CashierPayoutStepBehaviour)
TILLBROOK_STEP(CollectMoneyStepBehaviour)
TILLBROOK_STEP(UpgradeBoughtStepBehaviour)
TILLBROOK_STEP(UpgradeStepBehaviour)
TILLBROOK_STEP(DragToMoveStepBehaviour)
TILLBROOK_STEP(WaitForExpansionMoneyStepBehaviour)
TILLBROOK_STEP(WaitForCustomersStepBehaviour)
TILLBROOK_STEP(RefillShelvesStepBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::CleaningStepBehaviour, "Quenlo.Tillbrook.CleaningStepBehaviour",
                     Quenlo::Tutorials::StepBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DragToCleanStepBehaviour, "Quenlo.Tillbrook.DragToCleanStepBehaviour",
                     Quenlo::Tutorials::StepBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::CollectFranchiseMoneyStepBehaviour,
                     "Quenlo.Tillbrook.CollectFranchiseMoneyStepBehaviour", Quenlo::Tutorials::StepBehaviour)
