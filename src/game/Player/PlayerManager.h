// The player's root component: the scene singleton whose object is the player. A collider on that object
// is the player's collider, and its transform position is the player's position.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Player {

class PlayerManager : public Quenlo::Utils::Singleton<PlayerManager> {
public:
    // The part of the avatar that turns to face the walking direction (the object's own when unset).
    engine::Ref<engine::SceneObject> rotateTransform;

    // Stored in `rotateTransform` on first read when it is unset.
    engine::Transform& RotateTransform();

    static void Describe(engine::Schema<PlayerManager>& s);
};

}  // namespace Quenlo::Tillbrook::Player
