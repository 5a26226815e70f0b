// A dirt puddle on the market floor, which the player cleans by standing in it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::Interactables {

class DirtClumpBehavior : public engine::Behaviour {
public:
    // The player stepped into a puddle.
    static inline engine::Event<> OnPlayerCleaning;
    // The player left it, or it was cleaned or disabled while the player stood in it.
    static inline engine::Event<> OnPlayerStoppedCleaning;
};

}  // namespace Quenlo::Tillbrook::Interactables
