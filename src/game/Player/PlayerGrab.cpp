#include "src/game/Player/PlayerGrab.h"

namespace Quenlo::Tillbrook::Player {

void PlayerGrab::Describe(engine::Schema<PlayerGrab>&) {}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerGrab, "Quenlo.Tillbrook.Player.PlayerGrab", engine::Behaviour)
