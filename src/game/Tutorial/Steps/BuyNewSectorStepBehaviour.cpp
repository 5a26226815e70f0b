/*
 * Starts a tutorial by itself when a watched expansion becomes buyable, and advances the step when
 * the player begins to pay for it. Money changes and expansions lead to CheckStart, which tests
 * the conditions and starts the tutorial; StartStep then listens for the payment. The listeners
 * live in stored handles, which are reset to end them.
 */
#include "src/game/Tutorial/BuyNewSectorStepBehaviour.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Tillbrook {

using Interactables::ExpansionBuyable;

void BuyNewSectorStepBehaviour::StepSubscribeEvents() {
    // No check now: a sector already affordable at scene start waits for the next money change or purchase.
    if (auto* money = currency.Get())
        moneyChanged = money->OnUpdateResource.Add([this](int32_t, int32_t) { CheckStart(); });
    anyExpansion = ExpansionBuyable::OnAnyExpansion.Add([this](ExpansionBuyable*) { CheckStart(); });
    auto* s = step.Get();
    if (auto* tutorial = s ? s->GetTutorial() : nullptr)
        tutorialEnded = tutorial->OnTutorialEnded.Add([] { OnEndedNewSectorTutorial.Invoke(); });
}

// The payment listener goes too, since this may come while the step is still running.
void BuyNewSectorStepBehaviour::StepUnsubscribeEvents() {
    moneyChanged.Reset();
    anyExpansion.Reset();
    tutorialEnded.Reset();
    paying.Reset();
}

void BuyNewSectorStepBehaviour::CheckStart() {
    auto* s = step.Get();
    auto* tutorial = s ? s->GetTutorial() : nullptr;
    auto* expansion = checksForExpansion.Get();
    // The events behind this check can fire many times; the started and done tests keep the
    // tutorial from being started again.
    if (!tutorial || tutorial->IsStarted() || tutorial->IsDone() || !expansion) return;
    if (!expansion->IsExpandingAllowed() || expansion->HasBoughtExpansionBefore()) return;
    // The full price, even when part of it is already paid in.
    auto* money = currency.Get();
    // With a cost of 500 and 200 paid in, 300 in hand does not start the tutorial. With the flag
    // set and no currency assigned, this check does not pass.
    if (checksIfPlayerHasEnoughMoney && (!money || money->CurrentValue() < expansion->Cost())) return;
    // Its own start, past any blockers.
    tutorial->StartTutorial();
    OnStartNewSectorTutorial.Invoke();
}

void BuyNewSectorStepBehaviour::StartStep() {
    if (auto* expansion = checksForExpansion.Get()) paying = expansion->OnStartInteraction.Add([this] { Next(); });
}

// Without this, a later payment into the same expansion would call Next again.
void BuyNewSectorStepBehaviour::EndStep() { paying.Reset(); }

void BuyNewSectorStepBehaviour::Describe(engine::Schema<BuyNewSectorStepBehaviour>& s) {
    s.Field("checksForExpansion", &BuyNewSectorStepBehaviour::checksForExpansion)
        .Field("checksIfPlayerHasEnoughMoney", &BuyNewSectorStepBehaviour::checksIfPlayerHasEnoughMoney)
        .Field("currency", &BuyNewSectorStepBehaviour::currency);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::BuyNewSectorStepBehaviour, "Quenlo.Tillbrook.BuyNewSectorStepBehaviour",
                     Quenlo::Tutorials::StepBehaviour)
