// The HUD offer of a rewarded video that brings an extra wave of customers.
#pragma once

#include "engine/core/Event.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::UI {

class UIDoubleWaveButton : public ShowHideChildren {
public:
    static inline engine::Event<> OnDoubleWaveButtonPressed;
};

}  // namespace Quenlo::Tillbrook::UI
