// The HUD button that calls the next wave of customers at once.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::UI {

class UINextWaveButton : public ShowHideChildren {
public:
    static inline engine::Event<> OnNextWaveButtonPressed;

    void NextWaveButtonClick() { OnNextWaveButtonPressed.Invoke(); }

    static void Describe(engine::Schema<UINextWaveButton>& s);
};

}  // namespace Quenlo::Tillbrook::UI
