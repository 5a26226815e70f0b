/*
 * Turns game events into tutorial starts. Each starter subscribes in SubscribeEvents, and its
 * handlers ignore the event's arguments and test the current state afresh, so it does not matter
 * which condition came true last. When all conditions hold, StartTutorial is called. The
 * subscriptions stay in the shared vector after that, and NeitherStartedNorDone turns later events
 * away. A separate behaviour works on enable instead of on events and resets upgrade levels while
 * its tutorial is not done.
 */
#include "src/game/Tutorial/Steps/GameTutorialStarters.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook {

using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

// Also false when no tutorial is bound, so a starter without one does nothing.
bool GameTutorialBehaviour::NeitherStartedNorDone() const {
    auto* t = tutorial.Get();
    return t && !t->IsStarted() && !t->IsDone();
}

void HelpCashierTutorialBehaviour::SubscribeEvents() {
    // Phase, stock and queue length can each be the last condition to be met, so a change in any
    // of them runs Check.
    subscriptions.push_back(MarketPhaseManager::OnMarketPhaseChanged.Add([this](EMarketPhase) { Check(); }));
    subscriptions.push_back(Shelves::Shelf::OnShelfFilled.Add([this](Shelves::Shelf*) { Check(); }));
    subscriptions.push_back(Cashier::CashierBehavior::OnAnyCustomerEnteredQueue.Add([this] { Check(); }));
}

void HelpCashierTutorialBehaviour::Check() {
    if (!NeitherStartedNorDone() || !MarketPhaseManager::IsInPhase(EMarketPhase::Open)) return;
    // An attempt made while another tutorial runs is dropped, not queued. The next phase change,
    // filled shelf or queueing customer tries again.
    if (!Quenlo::Tutorials::Tutorial::TutorialsRunning().empty()) return;
    const float stockedEnough = Singletons::SceneParameters::GetSceneParameters()
                                    .TimerAndPhasesParameters()
                                    .allowOpenMarketAtShelvesFullPercent;
    if (Shelves::ShelvesManager::PercentageFillOfMarket() < stockedEnough) return;
    // Reaching the threshold is enough: with the default of 8, 7 waiting customers return here and
    // 8 go on to start the tutorial.
    if (Cashier::CashierManager::NumberOfCustomersInQueues() < customersInQueueThreshold) return;
    StartTutorial();
}

void HelpCashierTutorialBehaviour::Describe(engine::Schema<HelpCashierTutorialBehaviour>& s) {
    s.Field("customersInQueueThreshold", &HelpCashierTutorialBehaviour::customersInQueueThreshold);
}

void UpgradeTutorialBehaviour::SubscribeEvents() {
    // The currency is needed even when the money test is switched off, because its updates are the
    // only thing that runs Check.
    if (auto* money = currency.Get())
        subscriptions.push_back(money->OnUpdateResource.Add([this](int32_t, int32_t) { Check(); }));
}

void UpgradeTutorialBehaviour::Check() {
    auto* u = upgrade.Get();
    // Unlocking the upgrade does not run Check by itself, so the tutorial starts at the first
    // currency update after the unlock.
    if (!NeitherStartedNorDone() || WaitToStartedTutorial() || !u || !u->IsUnlocked()) return;
    if (onlyShowsIfEnoughMoneyToBuyUpgrade) {
        auto* price = u->CostAttribute();
        auto* money = currency.Get();
        // A missing price or currency counts as too little money. Having exactly the price is
        // enough: with a price of 50, 49 returns and 50 goes on.
        if (!price || !money || money->CurrentValue() < price->NextValue()) return;
    }
    StartTutorial();
}

void UpgradeTutorialBehaviour::Describe(engine::Schema<UpgradeTutorialBehaviour>& s) {
    s.Field("upgrade", &UpgradeTutorialBehaviour::upgrade)
        .Field("onlyShowsIfEnoughMoneyToBuyUpgrade", &UpgradeTutorialBehaviour::onlyShowsIfEnoughMoneyToBuyUpgrade)
        .Field("currency", &UpgradeTutorialBehaviour::currency);
}

void ExpansionTutorialBehaviour::SubscribeEvents() {
    if (auto* money = currency.Get())
        subscriptions.push_back(money->OnUpdateResource.Add([this](int32_t, int32_t) { Check(); }));
    // Listens to the expansion as well as the currency, so Check also runs when the expansion
    // reports its event without a currency update.
    if (auto* expansion = buyable.Get()) subscriptions.push_back(expansion->OnExpansion.Add([this] { Check(); }));
}

void ExpansionTutorialBehaviour::Check() {
    auto* expansion = buyable.Get();
    if (!NeitherStartedNorDone() || !expansion) return;
    const int32_t remaining = expansion->CostRemaining();
    // One unit still owed returns here; zero goes on.
    if (remaining > 0) return;
    auto* money = currency.Get();
    if (onlyShowsIfEnoughMoneyToBuyUpgrade && (!money || money->CurrentValue() < remaining)) return;
    StartTutorial();
}

void ExpansionTutorialBehaviour::Describe(engine::Schema<ExpansionTutorialBehaviour>& s) {
    s.Field("buyable", &ExpansionTutorialBehaviour::buyable)
        .Field("onlyShowsIfEnoughMoneyToBuyUpgrade", &ExpansionTutorialBehaviour::onlyShowsIfEnoughMoneyToBuyUpgrade)
        .Field("currency", &ExpansionTutorialBehaviour::currency);
}

void CleaningTutorialBehaviour::SubscribeEvents() {
    subscriptions.push_back(
        Interactables::DirtClumpBehavior::OnAnyDirtSpawned.Add([this](Interactables::DirtClumpBehavior*) {
            // The test is needed at every spawn because the subscription outlives the first one.
            // Unlike the cashier starter, this one does not itself look for other running
            // tutorials.
            if (NeitherStartedNorDone()) StartTutorial();
        }));
}

void ResetUpgradeIfTutorialNotDone::OnEnable() {
    auto* t = tutorial.Get();
    // This runs at every enable, so a tutorial that was started but not finished still has its
    // upgrades reset. With no tutorial bound, nothing is reset.
    if (!t || t->IsDone()) return;
    // Empty entries in the list are skipped.
    for (auto& ref : upgrades)
        if (auto* u = ref.Get()) u->ResetLevel();
}

void ResetUpgradeIfTutorialNotDone::Describe(engine::Schema<ResetUpgradeIfTutorialNotDone>& s) {
    s.Field("upgrades", &ResetUpgradeIfTutorialNotDone::upgrades)
        .Field("tutorial", &ResetUpgradeIfTutorialNotDone::tutorial);
}

}  // namespace Quenlo::Tillbrook

// The registrations name TutorialBehaviour as the base, although the direct C++ base is
// GameTutorialBehaviour, which is not registered here.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::HelpCashierTutorialBehaviour, "Quenlo.Tillbrook.HelpCashierTutorialBehaviour",
                     Quenlo::Tutorials::TutorialBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UpgradeTutorialBehaviour, "Quenlo.Tillbrook.UpgradeTutorialBehaviour",
                     Quenlo::Tutorials::TutorialBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ExpansionTutorialBehaviour, "Quenlo.Tillbrook.ExpansionTutorialBehaviour",
                     Quenlo::Tutorials::TutorialBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::CleaningTutorialBehaviour, "Quenlo.Tillbrook.CleaningTutorialBehaviour",
                     Quenlo::Tutorials::TutorialBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ResetUpgradeIfTutorialNotDone, "Quenlo.Tillbrook.ResetUpgradeIfTutorialNotDone",
                     engine::Behaviour)
