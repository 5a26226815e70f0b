// The button that ends the Closed phase and opens the market for the day: offered once the shelves are full
// enough and the opening tutorial has reached its step, with a pointing hand after a while.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/game/ShowHideChildren.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}
namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook::UI {

// Two paths set visibility: the rule check in CheckButtonStatus, and TutorialShowButton while the
// opening tutorial is running.
class UIOpenMarketButton : public ShowHideChildren {
public:
    engine::Ref<engine::ui::Button> openMarketButton;
    // Serves twice: its tutorial must be done, or the step itself active, before the button may
    // show.
    engine::Ref<Quenlo::Tutorials::Step> showButtonAtTutorialTutorialStep;
    engine::Ref<engine::TweenPlayer> openAnimation;
    engine::Ref<engine::TweenPlayer> closeAnimation;
    engine::Ref<engine::SceneObject> tapButtonHand;
    // Seconds from the latest Show until the hand appears; used only once the opening tutorial is
    // done.
    float showHandAfterXSeconds = 5.f;

    static inline engine::Event<> OnButtonPressed;
    static inline engine::Event<> OnShowButton;
    // Raised only when a shown button is hidden, and before its children are switched off.
    static inline engine::Event<> OnHideButton;

    static Singletons::TimerAndPhasesParameters& TimerAndPhasesParams();
    bool CanShowOpenMarketButton() const;
    // Tells whether a press is accepted. It changes ahead of the tweens, so it can be false while
    // the closing animation still plays.
    bool IsButtonVisible() const { return isButtonVisible; }

    void CheckButtonStatus();
    void CheckButtonStatus(Singletons::EMarketPhase phase);
    void CheckButtonStatus(Shelves::Shelf* shelf, int32_t amount);
    void CheckButtonStatus(Shelves::Shelf* shelf);
    void CheckButtonStatus(Interactables::ExpansionBuyable* expansion);
    void HideButton();
    void ShowButton();
    void HandleEndOfTutorial();
    void TutorialShowButton(Quenlo::Tutorials::Step* step);
    void PressButton();
    void Show() override;
    void Hide() override;
    void TryShowTapHand();

    static void Describe(engine::Schema<UIOpenMarketButton>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowHandAfterDelayRoutine();
    Quenlo::Tutorials::Tutorial* OpeningTutorial() const;
    void DropTutorialSubscriptions();
    // These forwarders have distinct names because CheckButtonStatus is overloaded; each gives its
    // event one unambiguous handler, and the same one for removal.
    void OnPhaseChanged(Singletons::EMarketPhase phase) { CheckButtonStatus(phase); }
    void OnShelfFillChanged(Shelves::Shelf* shelf, int32_t amount) { CheckButtonStatus(shelf, amount); }
    void OnBeforeExpansion(Interactables::ExpansionBuyable* expansion) { CheckButtonStatus(expansion); }
    void HideVirtual() { Hide(); }

    // Set while a hand delay is pending and emptied when the hand appears.
    engine::RoutineHandle showHandRoutine;
    // Empty when there was no tutorial at Awake or its subscriptions have been dropped.
    engine::Ref<Quenlo::Tutorials::Tutorial> subscribedTutorial;
    bool isButtonVisible = false;
    // Set by HideButton and cleared by ShowButton; it vetoes the rule check even when all else
    // allows the button.
    bool shouldHideButton = false;
};

}  // namespace Quenlo::Tillbrook::UI
