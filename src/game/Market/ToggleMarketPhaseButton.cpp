/*
 * Runs a floor button that moves the market to another phase when stepped on, and announces its
 * going down and coming up through static events. Phase changes, shelf events and bought sectors
 * all lead to CheckButtonStatus, which looks at the phase and the shelves and then tries to raise
 * the button or pushes it down. Both moves are guarded by isButtonPressed: PressButton works only
 * from up, DepressButton only from down. Apart from that, a tutorial can show or hide the whole
 * button through SetLook.
 */
#include "src/game/Market/ToggleMarketPhaseButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook {

using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

Quenlo::Tutorials::Tutorial* ToggleMarketPhaseButton::ButtonTutorial() const {
    auto* step = showButtonAtStep.Get();
    return step ? step->GetTutorial() : nullptr;
}

void ToggleMarketPhaseButton::Awake() {
    // Fetched first because ShowButton, which may run below, switches this collider.
    collider.Reset(GetComponent<engine::Collider>());
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &ToggleMarketPhaseButton::TryDepressButton);
    Shelves::Shelf::OnShelfFilled.Add(this, &ToggleMarketPhaseButton::OnShelfFilled);
    Shelves::Shelf::OnShelfFillRestored.Add(this, &ToggleMarketPhaseButton::OnShelfFillRestored);
    Sectors::BuyableSectorBehavior::OnAfterBuySector.Add(this, &ToggleMarketPhaseButton::OnExpansionBought);
    auto* tutorial = ButtonTutorial();
    // Without a tutorial to wait for, the button is there from the start.
    if (!tutorial || tutorial->IsDone()) {
        ShowButton();
        // Leaving here skips the tutorial handlers, so a tutorial that is already done cannot hide
        // the button again.
        return;
    }
    // Until the first of these events the button keeps the look the scene gave it.
    tutorial->OnTutorialEnded.Add(this, &ToggleMarketPhaseButton::ShowButton);
    tutorial->OnTutorialStarted.Add(this, &ToggleMarketPhaseButton::HideButton);
    tutorial->OnTutorialStepChanged.Add(this, &ToggleMarketPhaseButton::ToggleButton);
}

void ToggleMarketPhaseButton::OnDestroy() {
    // These four events are static and outlive the button; a handler left behind would be called
    // on a destroyed object.
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &ToggleMarketPhaseButton::TryDepressButton);
    Shelves::Shelf::OnShelfFilled.Remove(this, &ToggleMarketPhaseButton::OnShelfFilled);
    Shelves::Shelf::OnShelfFillRestored.Remove(this, &ToggleMarketPhaseButton::OnShelfFillRestored);
    Sectors::BuyableSectorBehavior::OnAfterBuySector.Remove(this, &ToggleMarketPhaseButton::OnExpansionBought);
    if (auto* tutorial = ButtonTutorial()) {
        tutorial->OnTutorialEnded.Remove(this, &ToggleMarketPhaseButton::ShowButton);
        tutorial->OnTutorialStarted.Remove(this, &ToggleMarketPhaseButton::HideButton);
        tutorial->OnTutorialStepChanged.Remove(this, &ToggleMarketPhaseButton::ToggleButton);
    }
}

void ToggleMarketPhaseButton::CheckButtonStatus() {
    if (!MarketPhaseManager::IsInPhase(EMarketPhase::Closed) || Shelves::ShelvesManager::AreAllShelvesFull()) {
        // DepressButton returns at once unless the flag is true, so it is set first whatever it
        // was. A button that was already up can therefore raise OnButtonDepressed again.
        isButtonPressed = true;
        DepressButton();
    } else {
        // The same in the other direction: clearing the flag lets PressButton through. Passing
        // true keeps the phase as it is, since this press only shows that the button is
        // unavailable.
        isButtonPressed = false;
        PressButton(true);
    }
}

void ToggleMarketPhaseButton::DepressButton() {
    if (!isButtonPressed) return;
    if (TimerAndPhasesParameters().allowOpenMarketAtShelvesFullPercent <
        Shelves::ShelvesManager::PercentageFillOfMarket())
        return;
    isButtonPressed = false;
    OnButtonDepressed.Invoke();
}

void ToggleMarketPhaseButton::PressButton(bool dontChangePhase) {
    if (isButtonPressed || (onlyChangesClosedToOpen && MarketPhaseManager::IsInPhase(EMarketPhase::Open))) return;
    if (!dontChangePhase) MarketPhaseManager::ChangePhaseNow();
    // Set after the phase change on purpose of order: if that call raises the phase event at once,
    // CheckButtonStatus runs inside it and may alter the flag, and this line still leaves the
    // button down.
    isButtonPressed = true;
    OnButtonPressed.Invoke();
}

void ToggleMarketPhaseButton::SetLook(bool shown) {
    // The collider goes off together with the children, so a hidden button cannot be stepped on.
    // The button's own object stays active.
    if (auto* trigger = collider.Get()) trigger->SetEnabled(shown);
    auto children = Owner().GetTransform().Children();  // a copy: activation runs handlers
    for (auto* child : children) child->Owner().SetActive(shown);
}

void ToggleMarketPhaseButton::ShowButton() { SetLook(true); }

void ToggleMarketPhaseButton::HideButton() { SetLook(false); }

void ToggleMarketPhaseButton::ToggleButton(Quenlo::Tutorials::Step* step) {
    // The null test matters when showButtonAtStep is empty: null would equal null and show the
    // button with no step running.
    SetLook(step && step == showButtonAtStep.Get());
}

Singletons::TimerAndPhasesParameters& ToggleMarketPhaseButton::TimerAndPhasesParameters() {
    // Looked up on each call instead of kept, so changed scene parameters count from the next
    // check.
    return Singletons::SceneParameters::GetSceneParameters().timerAndPhasesParameters;
}

void ToggleMarketPhaseButton::Describe(engine::Schema<ToggleMarketPhaseButton>& s) {
    s.Field("onlyChangesClosedToOpen", &ToggleMarketPhaseButton::onlyChangesClosedToOpen)
        .Field("showButtonAtStep", &ToggleMarketPhaseButton::showButtonAtStep)
        .Field("isButtonPressed", &ToggleMarketPhaseButton::isButtonPressed);
    s.Method("ShowButton", &ToggleMarketPhaseButton::ShowButton)
        .Method("HideButton", &ToggleMarketPhaseButton::HideButton);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ToggleMarketPhaseButton, "Quenlo.Tillbrook.ToggleMarketPhaseButton",
                     engine::Behaviour)
