#include "src/game/Player/PlayerInteraction.h"

#include "engine/core/SceneObject.h"
#include "src/game/Player/PlayerGrab.h"

namespace Quenlo::Tillbrook::Player {

void PlayerInteraction::Awake() { playerGrab.Reset(GetComponent<PlayerGrab>()); }

const std::vector<engine::Ref<Interactables::BoxBehavior>>& PlayerInteraction::GrabbedObjects() const {
    static const std::vector<engine::Ref<Interactables::BoxBehavior>> none;
    auto* grab = playerGrab.Get();
    return grab ? grab->GrabbedObjects() : none;
}

void PlayerInteraction::Describe(engine::Schema<PlayerInteraction>&) {}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerInteraction, "Quenlo.Tillbrook.Player.PlayerInteraction",
                     engine::Behaviour)
