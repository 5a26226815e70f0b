// The upgrade screen; for now only its class-wide open and close events, which the player's movement hears.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::UI {

class UIUpgradeScreen {
public:
    static inline engine::Event<> OnAnyUpgradeScreenOpened;
    static inline engine::Event<> OnAnyUpgradeScreenClosed;
};

}  // namespace Quenlo::Tillbrook::UI
