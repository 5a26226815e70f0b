// The HUD buttons' class-wide events, declared below the HUD: the player and the customers hear them and sit
// between the widgets and the HUD, so they include this instead of the buttons. UITossButton,
// UIRewardableInterstitial and UINextWaveButton name these very events.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::UI {

struct HudButtonEvents {
    static inline engine::Event<> OnTossButtonPressed;
    static inline engine::Event<> OnRewardableButtonPressed;
    static inline engine::Event<> OnNextWaveButtonPressed;
};

}  // namespace Quenlo::Tillbrook::UI
