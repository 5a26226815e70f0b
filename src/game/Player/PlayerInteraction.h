// The player's side of working at a shelf, over the player's carried stack.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/game/Interactables/IInteractable.h"

namespace Quenlo::Tillbrook::Player {

class PlayerGrab;

class PlayerInteraction : public engine::Behaviour, public Interactables::IInteractor {
public:
    // The stack of the PlayerGrab on the same object; empty without one.
    const std::vector<engine::Ref<Interactables::BoxBehavior>>& GrabbedObjects() const override;
    bool IsEmptyHanded() const override { return GrabbedObjects().empty(); }

    static void Describe(engine::Schema<PlayerInteraction>& s);

protected:
    void Awake() override;

    engine::Ref<PlayerGrab> playerGrab;
};

}  // namespace Quenlo::Tillbrook::Player
