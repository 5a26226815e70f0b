#include "src/game/Player/PlayerManager.h"

namespace Quenlo::Tillbrook::Player {

engine::Transform& PlayerManager::RotateTransform() {
    if (!rotateTransform) rotateTransform.Reset(&Owner());
    return rotateTransform->GetTransform();
}

void PlayerManager::Describe(engine::Schema<PlayerManager>& s) {
    s.Field("rotateTransform", &PlayerManager::rotateTransform);
}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerManager, "Quenlo.Tillbrook.Player.PlayerManager",
                     Quenlo::Utils::SingletonBase)
