// The player's root component: the scene singleton whose object is the player. A collider on that object
// is the player's collider, and its transform position is the player's position.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Market::Movements {
class ISpeed;
}

namespace Quenlo::Tillbrook::Player {

class PlayerGrab;
class PlayerInteraction;
class PlayerJoystickMovement;

class PlayerManager : public Quenlo::Utils::Singleton<PlayerManager> {
public:
    // The part of the avatar that turns to face the walking direction (the object's own when unset).
    engine::Ref<engine::SceneObject> rotateTransform;
    // Looked up among the manager's object and children on first use when unset.
    engine::Ref<Player::PlayerJoystickMovement> playerJoystickMovement;
    engine::Ref<Player::PlayerGrab> playerGrab;
    engine::Ref<Player::PlayerInteraction> playerInteraction;
    // Authored only; never looked up.
    engine::Ref<Player::PlayerJoystickMovement> movement;

    // Declared for the avatar's animation driver; nothing raises it.
    static inline engine::Event<bool, bool> OnChangedSwimState;

    // Stored in `rotateTransform` on first read when it is unset.
    engine::Transform& RotateTransform();

    // The parts of the instance; none without a player.
    static Player::PlayerGrab* PlayerGrab();
    static Player::PlayerJoystickMovement* PlayerJoystickMovement();
    static Player::PlayerInteraction* PlayerInteraction();
    static Player::PlayerJoystickMovement* Movement();
    static Quenlo::Market::Movements::ISpeed* PlayerMovement();

    // From `fromPosition` to the player; zero without a player.
    static engine::Vec3 DirectionToPlayer(const engine::Vec3& fromPosition, bool ignoreY);
    static engine::Vec3 DirectionToPlayerNormalized(const engine::Vec3& fromPosition, bool ignoreY);

    // One lock source of the movement's own: holding it twice or releasing it unheld changes nothing.
    static void LockPlayerMovement();
    static void UnlockPlayerMovement();

    static void Describe(engine::Schema<PlayerManager>& s);

protected:
    bool SetUp() override;

private:
    template <class T>
    static T* Part(engine::Ref<T> PlayerManager::*field);
};

}  // namespace Quenlo::Tillbrook::Player
