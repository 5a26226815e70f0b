/*
 * Completes a tutorial step on whichever comes first: the new-market popup showing, a stage
 * transition starting, or an interaction with the market expansion. The first two are subscribed
 * outside the step's run and pass through NextIfRunning. The third is subscribed in StartStep, so
 * it calls Next directly.
 */
#include "src/game/Tutorial/NewMarketStepBehaviour.h"

#include "engine/core/Types.h"
#include "src/game/NewMarkets/BuyNewMarketExpansion.h"
#include "src/game/NewMarkets/MarketStageManager.h"
#include "src/game/NewMarkets/NewMarketPopup.h"

namespace Quenlo::Tillbrook {

void NewMarketStepBehaviour::StepSubscribeEvents() {
    popupShown = NewMarkets::NewMarketPopup::OnNewMarketPopupShown.Add([this] { NextIfRunning(); });
    transitionStart = NewMarkets::MarketStageManager::OnTransitionStart.Add([this] { NextIfRunning(); });
}

void NewMarketStepBehaviour::StepUnsubscribeEvents() {
    popupShown.Reset();
    transitionStart.Reset();
    paying.Reset();
}

// Heard from creation on, but only its own running step may complete: Next alone would advance whatever
// step of the tutorial is current.
void NewMarketStepBehaviour::NextIfRunning() {
    auto* s = step.Get();
    if (s && s->IsActive() && !s->IsComplete()) Next();
}

void NewMarketStepBehaviour::StartStep() {
    paying = NewMarkets::BuyNewMarketExpansion::OnInteractedWithMarketExpansion.Add([this] { Next(); });
    OnNewMarketTutorialStarted.Invoke();
}

void NewMarketStepBehaviour::EndStep() {
    // All three handles go before the ended event is raised, so a listener that sets off one of
    // those events cannot reach Next from here.
    StepUnsubscribeEvents();
    OnNewMarketTutorialEnded.Invoke();
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarketStepBehaviour, "Quenlo.Tillbrook.NewMarketStepBehaviour",
                     Quenlo::Tutorials::StepBehaviour)
