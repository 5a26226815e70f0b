/*
 * Decides when the open-market button is on screen and turns a press into a phase change. Phase,
 * shelf, expansion and sector-tutorial events lead to CheckButtonStatus, which applies
 * CanShowOpenMarketButton and then calls Show or Hide. While the opening tutorial runs, its step
 * events call Show or Hide directly instead. Show also starts a delayed pointing hand, which Hide
 * cancels. The tutorial subscriptions are dropped when that tutorial ends or is skipped, the
 * others in OnDestroy.
 */
#include "src/game/UI/Hud/UIOpenMarketButton.h"

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"
#include "src/game/Tutorial/BuyNewSectorStepBehaviour.h"

namespace Quenlo::Tillbrook::UI {

using Interactables::ExpansionBuyable;
using Quenlo::Tutorials::Step;
using Quenlo::Tutorials::Tutorial;
using Shelves::Shelf;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

Singletons::TimerAndPhasesParameters& UIOpenMarketButton::TimerAndPhasesParams() {
    return Singletons::SceneParameters::GetSceneParameters().TimerAndPhasesParameters();
}

// The tutorial is reached through the configured step; with no step set there is none, and callers
// must handle null.
Tutorial* UIOpenMarketButton::OpeningTutorial() const {
    auto* step = showButtonAtTutorialTutorialStep.Get();
    return step ? step->GetTutorial() : nullptr;
}

bool UIOpenMarketButton::CanShowOpenMarketButton() const {
    if (!MarketPhaseManager::IsInPhase(EMarketPhase::Closed)) return false;
    auto* tutorial = OpeningTutorial();
    auto* step = showButtonAtTutorialTutorialStep.Get();
    // Either the tutorial is finished or its chosen step is active now. With no step configured
    // both tests fail, so this check never lets the button appear.
    if (!(tutorial && tutorial->IsDone()) && !(step && step->IsActive())) return false;
    // Reaching the threshold is enough: with a threshold of 60, a fill of 59 refuses and 60
    // passes.
    if (Shelves::ShelvesManager::PercentageFillOfMarket() < TimerAndPhasesParams().allowOpenMarketAtShelvesFullPercent)
        return false;
    return !shouldHideButton;
}

void UIOpenMarketButton::Awake() {
    if (auto* button = openMarketButton.Get()) button->onClick.AddListener(this, &UIOpenMarketButton::PressButton);
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &UIOpenMarketButton::OnPhaseChanged);
    Shelf::OnShelfFillChanged.Add(this, &UIOpenMarketButton::OnShelfFillChanged);
    ExpansionBuyable::OnBeforeAnyExpansion.Add(this, &UIOpenMarketButton::OnBeforeExpansion);
    BuyNewSectorStepBehaviour::OnStartNewSectorTutorial.Add(this, &UIOpenMarketButton::HideButton);
    BuyNewSectorStepBehaviour::OnEndedNewSectorTutorial.Add(this, &UIOpenMarketButton::ShowButton);
    if (auto* tutorial = OpeningTutorial()) {
        // Remembers the tutorial actually subscribed to, so removal reaches the same object even
        // if the step reference changes later.
        subscribedTutorial.Reset(tutorial);
        tutorial->OnTutorialSkipped.Add(this, &UIOpenMarketButton::HandleEndOfTutorial);
        tutorial->OnTutorialEnded.Add(this, &UIOpenMarketButton::HandleEndOfTutorial);
        tutorial->OnTutorialStarted.Add(this, &UIOpenMarketButton::HideVirtual);
        tutorial->OnTutorialStepChanged.Add(this, &UIOpenMarketButton::TutorialShowButton);
    }
    // Begins hidden; Start then makes the first full check.
    HideInstant();
}

void UIOpenMarketButton::Start() { CheckButtonStatus(); }

void UIOpenMarketButton::DropTutorialSubscriptions() {
    if (auto* tutorial = subscribedTutorial.Get()) {
        tutorial->OnTutorialSkipped.Remove(this, &UIOpenMarketButton::HandleEndOfTutorial);
        tutorial->OnTutorialEnded.Remove(this, &UIOpenMarketButton::HandleEndOfTutorial);
        tutorial->OnTutorialStarted.Remove(this, &UIOpenMarketButton::HideVirtual);
        tutorial->OnTutorialStepChanged.Remove(this, &UIOpenMarketButton::TutorialShowButton);
    }
    // Emptying the reference makes a second call do nothing, which happens when the tutorial ends
    // before this object is destroyed.
    subscribedTutorial.Reset();
}

void UIOpenMarketButton::OnDestroy() {
    if (auto* button = openMarketButton.Get()) button->onClick.RemoveListener(this, &UIOpenMarketButton::PressButton);
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &UIOpenMarketButton::OnPhaseChanged);
    Shelf::OnShelfFillChanged.Remove(this, &UIOpenMarketButton::OnShelfFillChanged);
    ExpansionBuyable::OnBeforeAnyExpansion.Remove(this, &UIOpenMarketButton::OnBeforeExpansion);
    BuyNewSectorStepBehaviour::OnStartNewSectorTutorial.Remove(this, &UIOpenMarketButton::HideButton);
    BuyNewSectorStepBehaviour::OnEndedNewSectorTutorial.Remove(this, &UIOpenMarketButton::ShowButton);
    DropTutorialSubscriptions();
}

void UIOpenMarketButton::CheckButtonStatus() {
    if (CanShowOpenMarketButton())
        Show();
    else
        Hide();
}

// These overloads drop their arguments, since the check reads the current state afresh.
void UIOpenMarketButton::CheckButtonStatus(EMarketPhase) { CheckButtonStatus(); }
void UIOpenMarketButton::CheckButtonStatus(Shelf*, int32_t) { CheckButtonStatus(); }
void UIOpenMarketButton::CheckButtonStatus(Shelf*) { CheckButtonStatus(); }
void UIOpenMarketButton::CheckButtonStatus(ExpansionBuyable*) { CheckButtonStatus(); }

// The flag outlasts this call, so later phase or shelf events cannot bring the button back until
// ShowButton clears it.
void UIOpenMarketButton::HideButton() {
    shouldHideButton = true;
    CheckButtonStatus();
}

// Lifts the block but does not force the button on; the other conditions still have to hold.
void UIOpenMarketButton::ShowButton() {
    shouldHideButton = false;
    CheckButtonStatus();
}

void UIOpenMarketButton::HandleEndOfTutorial() {
    // Runs from inside the tutorial's own event, so that event must allow listeners to be removed
    // while it is being raised.
    DropTutorialSubscriptions();
    CheckButtonStatus();
}

// Skips CanShowOpenMarketButton: at the chosen step the button shows whatever the phase, shelf
// fill or hide flag. The next event that leads to CheckButtonStatus applies the full rules again.
void UIOpenMarketButton::TutorialShowButton(Step* step) {
    if (step && step == showButtonAtTutorialTutorialStep.Get())
        Show();
    else
        Hide();
}

void UIOpenMarketButton::PressButton() {
    // Ignores clicks that arrive after Hide, such as a second tap during the closing tween, so one
    // showing gives one phase change.
    if (!isButtonVisible) return;
    // The phase changes before the event is raised, so OnButtonPressed listeners run after the
    // switch was requested.
    MarketPhaseManager::ChangePhaseNow();
    OnButtonPressed.Invoke();
    Hide();
}

void UIOpenMarketButton::Show() {
    if (auto* button = openMarketButton.Get()) button->SetInteractable(true);
    isButtonVisible = true;
    if (auto* tween = openAnimation.Get()) tween->Play();
    // Each Show restarts the wait for the hand, so the delay counts from the latest call, not from
    // the first appearance.
    TryShowTapHand();
    ShowHideChildren::Show();
    // Raised on every call, even if the button was already showing, unlike OnHideButton.
    OnShowButton.Invoke();
}

void UIOpenMarketButton::Hide() {
    if (auto* button = openMarketButton.Get()) button->SetInteractable(false);
    isButtonVisible = false;
    if (auto* tween = closeAnimation.Get()) tween->Play();
    if (auto* hand = tapButtonHand.Get()) hand->SetActive(false);
    // Without this a pending wait would switch the hand on over a hidden button.
    StopRoutine(showHandRoutine);
    // Must be asked before the base Hide changes the state; this way repeated Hide calls do not
    // announce a hiding that did not happen.
    if (IsShown()) OnHideButton.Invoke();
    ShowHideChildren::Hide();
}

void UIOpenMarketButton::TryShowTapHand() {
    auto* tutorial = OpeningTutorial();
    // No hand during the opening tutorial, even at the step that shows the button.
    if (!tutorial || !tutorial->IsDone()) return;
    StopRoutine(showHandRoutine);
    showHandRoutine = StartRoutine(ShowHandAfterDelayRoutine());
}

engine::Routine UIOpenMarketButton::ShowHandAfterDelayRoutine() {
    // Adds up frame times: 5 seconds at 0.02 per frame takes about 250 frames. A delay of zero or
    // less skips the loop and shows the hand at once.
    for (float waited = 0.f; waited < showHandAfterXSeconds; waited += engine::Time::DeltaTime())
        co_await engine::NextFrame{};
    if (auto* hand = tapButtonHand.Get()) hand->SetActive(true);
    // Forgets the finished routine, so a later StopRoutine is not handed an old handle.
    showHandRoutine = {};
}

void UIOpenMarketButton::Describe(engine::Schema<UIOpenMarketButton>& s) {
    using B = UIOpenMarketButton;
    s.Field("openMarketButton", &B::openMarketButton)
        .Field("showButtonAtTutorialTutorialStep", &B::showButtonAtTutorialTutorialStep)
        .Field("openAnimation", &B::openAnimation)
        .Field("closeAnimation", &B::closeAnimation)
        .Field("tapButtonHand", &B::tapButtonHand)
        .Field("showHandAfterXSeconds", &B::showHandAfterXSeconds);
    // The cast further down picks the overload without arguments, as the bare name would be
    // ambiguous.
    s.Method("PressButton", &B::PressButton)
        .Method("HideButton", &B::HideButton)
        .Method("ShowButton", &B::ShowButton)
        .Method("CheckButtonStatus", static_cast<void (B::*)()>(&B::CheckButtonStatus));
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIOpenMarketButton, "Quenlo.Tillbrook.UI.UIOpenMarketButton",
                     Quenlo::Tillbrook::ShowHideChildren)
