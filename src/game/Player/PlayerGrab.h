// The player's carried stack of boxes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/game/Interactables/BoxBehavior.h"

namespace Quenlo::Tillbrook::Player {

class PlayerGrab : public engine::Behaviour {
public:
    using BoxBehavior = Interactables::BoxBehavior;

    // Bottom first.
    const std::vector<engine::Ref<BoxBehavior>>& GrabbedObjects() const { return grabbedObjects; }

    static void Describe(engine::Schema<PlayerGrab>& s);

protected:
    std::vector<engine::Ref<BoxBehavior>> grabbedObjects;
};

}  // namespace Quenlo::Tillbrook::Player
