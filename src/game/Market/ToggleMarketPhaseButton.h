// The floor button the player steps on to open the market once the shelves are stocked. Pressed means
// down: used, or not available now.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace engine {
// Declarations are enough here, since the header names these types only through pointers,
// references and Ref.
class Collider;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}
namespace Quenlo::Tillbrook::Sectors {
class BuyableSectorBehavior;
}
namespace Quenlo::Tillbrook::Singletons {
struct TimerAndPhasesParameters;
}

namespace Quenlo::Tillbrook {

class ToggleMarketPhaseButton : public engine::Behaviour {
public:
    // When set, stepping on the button during the Open phase does nothing; when cleared, it
    // changes the phase then too.
    bool onlyChangesClosedToOpen = true;
    engine::Ref<Quenlo::Tutorials::Step> showButtonAtStep;
    // The value loaded from the scene lasts only until Start, where CheckButtonStatus overwrites
    // it.
    bool isButtonPressed = false;

    // Shared by all buttons and sent without arguments, so a listener cannot tell which button
    // moved.
    static inline engine::Event<> OnButtonPressed;
    static inline engine::Event<> OnButtonDepressed;

    void PressButton(bool dontChangePhase);
    void CheckButtonStatus();
    void DepressButton();
    void ShowButton();
    void HideButton();
    void ToggleButton(Quenlo::Tutorials::Step* step);
    // This and the next three handlers ignore their argument, because CheckButtonStatus reads the
    // phase and the shelves afresh.
    void TryDepressButton(Singletons::EMarketPhase) { CheckButtonStatus(); }
    void OnShelfFilled(Shelves::Shelf*) { CheckButtonStatus(); }
    void OnShelfFillRestored(Shelves::Shelf*) { CheckButtonStatus(); }
    void OnExpansionBought(Sectors::BuyableSectorBehavior*) { CheckButtonStatus(); }
    static Singletons::TimerAndPhasesParameters& TimerAndPhasesParameters();

    static void Describe(engine::Schema<ToggleMarketPhaseButton>& s);

protected:
    void Awake() override;
    void Start() override { CheckButtonStatus(); }
    void OnDestroy() override;
    // The press that does change the phase; PressButton ignores it while the button is down.
    void OnTriggerEnter(engine::Collider&) override { PressButton(false); }

private:
    Quenlo::Tutorials::Tutorial* ButtonTutorial() const;
    void SetLook(bool shown);

    engine::Ref<engine::Collider> collider;
};

}  // namespace Quenlo::Tillbrook
