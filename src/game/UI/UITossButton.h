// The toss button of the HUD: a press asks the carried stack to throw its top box.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::UI {

class UITossButton : public ShowHideChildren {
public:
    static inline engine::Event<> OnTossButtonPressed;

    void TossButtonClick() { OnTossButtonPressed.Invoke(); }

    static void Describe(engine::Schema<UITossButton>& s);
};

}  // namespace Quenlo::Tillbrook::UI
