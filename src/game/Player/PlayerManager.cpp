/*
 * Gives other code static access to the one player object: its parts, its direction from a point
 * and a lock on its walking. The static accessors start from Instance() and return null or a zero
 * vector when there is no player, so callers can run in a scene without one. Part references left
 * unset are searched for on first read and then kept. Two callbacks are also registered during
 * static initialisation, through which triggers and dirt puddles reach the player.
 */
#include "src/game/Player/PlayerManager.h"

#include "engine/core/Types.h"
#include "src/game/InsideColliderTrigger.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerInteraction.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Singletons/CameraManager.h"

namespace Quenlo::Tillbrook::Player {

namespace {
// Stuck-player triggers sit below the player; this is how they recognise it.
[[maybe_unused]] const bool playerLookupSet =
    (InsideColliderTrigger::SetPlayerLookup(
         [](const engine::SceneObject& object) -> engine::Component* { return object.GetComponent<PlayerManager>(); }),
     true);
// Dirt puddles sit below the player; this is where their cleaner goes.
[[maybe_unused]] const bool turnLookupSet =
    (Interactables::DirtClumpBehavior::SetPlayerTurnLookup([]() -> engine::Transform* {
         // The instance is asked for on each call, because this callback is registered before any
         // player exists.
         auto* manager = PlayerManager::Instance();
         return manager ? &manager->RotateTransform() : nullptr;
     }),
     true);
}  // namespace

// The camera manager is told about the player only after the base set-up succeeds, so a manager
// that the base turns down never replaces the camera's player.
bool PlayerManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    Singletons::CameraManager::SetPlayer(&Owner());
    return true;
}

engine::Transform& PlayerManager::RotateTransform() {
    if (!rotateTransform) rotateTransform.Reset(&Owner());
    return rotateTransform->GetTransform();
}

// Takes a pointer to the member, so one body serves the three looked-up parts. A search that finds
// nothing leaves the reference empty, and the next call searches again.
template <class T>
T* PlayerManager::Part(engine::Ref<T> PlayerManager::*field) {
    auto* manager = Instance();
    if (!manager) return nullptr;
    auto& ref = manager->*field;
    if (!ref) ref.Reset(manager->Owner().GetComponentInChildren<T>(true));
    return ref.Get();
}

Player::PlayerGrab* PlayerManager::PlayerGrab() { return Part(&PlayerManager::playerGrab); }
Player::PlayerJoystickMovement* PlayerManager::PlayerJoystickMovement() {
    return Part(&PlayerManager::playerJoystickMovement);
}
Player::PlayerInteraction* PlayerManager::PlayerInteraction() { return Part(&PlayerManager::playerInteraction); }

// Reads its own field without any search, so it can be null, or another component, while
// PlayerJoystickMovement() returns one.
Player::PlayerJoystickMovement* PlayerManager::Movement() {
    auto* manager = Instance();
    return manager ? manager->movement.Get() : nullptr;
}

Quenlo::Market::Movements::ISpeed* PlayerManager::PlayerMovement() { return PlayerJoystickMovement(); }

// With the player at (3, 2, 4) and a start of (1, 0, 4) the result is (2, 2, 0), or (2, 0, 0) with
// ignoreY.
engine::Vec3 PlayerManager::DirectionToPlayer(const engine::Vec3& fromPosition, bool ignoreY) {
    auto* manager = Instance();
    if (!manager) return engine::Vec3(0.f);
    engine::Vec3 direction = manager->Owner().GetTransform().Position() - fromPosition;
    if (ignoreY) direction.y = 0.f;
    return direction;
}

// The height is dropped before the length is taken, so a flattened direction still has length 1:
// (2, 0, 0) becomes (1, 0, 0). A zero vector is returned as it is, since dividing by its length
// would give NaN; that happens without a player, at the same position, or straight above or below
// it with ignoreY.
engine::Vec3 PlayerManager::DirectionToPlayerNormalized(const engine::Vec3& fromPosition, bool ignoreY) {
    engine::Vec3 direction = DirectionToPlayer(fromPosition, ignoreY);
    float length = glm::length(direction);
    return length > 0.f ? direction / length : direction;
}

// Holds a lock source separate from the pause's, so the matching unlock does not free a paused
// avatar.
void PlayerManager::LockPlayerMovement() {
    auto* manager = Instance();
    if (auto* movementPart = manager ? manager->playerJoystickMovement.Get() : nullptr)
        movementPart->Lock(PlayerJoystickMovement::ELockSource::PlayerManager);
}

void PlayerManager::UnlockPlayerMovement() {
    auto* manager = Instance();
    if (auto* movementPart = manager ? manager->playerJoystickMovement.Get() : nullptr)
        movementPart->Unlock(PlayerJoystickMovement::ELockSource::PlayerManager);
}

void PlayerManager::Describe(engine::Schema<PlayerManager>& s) {
    s.Field("rotateTransform", &PlayerManager::rotateTransform)
        .Field("playerJoystickMovement", &PlayerManager::playerJoystickMovement)
        .Field("playerGrab", &PlayerManager::playerGrab)
        .Field("playerInteraction", &PlayerManager::playerInteraction)
        .Field("movement", &PlayerManager::movement);
}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerManager, "Quenlo.Tillbrook.Player.PlayerManager",
                     Quenlo::Utils::SingletonBase)
