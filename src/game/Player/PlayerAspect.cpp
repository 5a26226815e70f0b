/*
 * Looks up the scene's player parameters afresh on each call, keeping no copy, and registers
 * PlayerAspect with the engine as a Behaviour.
 */
#include "src/game/Player/PlayerAspect.h"

#include "engine/core/Types.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Player {

Singletons::PlayerParameters& PlayerAspect::PlayerParams() {
    return Singletons::SceneParameters::GetSceneParameters().playerParameters;
}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerAspect, "Quenlo.Tillbrook.Player.PlayerAspect", engine::Behaviour)
