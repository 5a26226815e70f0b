// The HUD button that ends the night and opens the market for the day.
#pragma once

#include "engine/core/Event.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::UI {

class UIOpenMarketButton : public ShowHideChildren {
public:
    static inline engine::Event<> OnButtonPressed;
    static inline engine::Event<> OnShowButton;
    static inline engine::Event<> OnHideButton;
};

}  // namespace Quenlo::Tillbrook::UI
