/*
 * Moves the avatar from joystick input, once per physics step: CalculateMovementVectors turns the
 * stick into a direction and speed, and MovePlayer applies them to a character controller or a
 * rigidbody and turns the avatar. Movement is held back by lock counts kept per source, which the
 * subscribed events for grabs, throws, cutscenes and upgrade screens raise and lower. Any count
 * above zero stops movement, so one source cannot release another's lock. A fall too far below the
 * start position puts the avatar back there.
 */
#include "src/game/Player/PlayerJoystickMovement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/game/CutscenePause.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Singletons/CameraManager.h"
#include "src/game/UI/HudButtonEvents.h"
#include "src/game/UI/UIUpgradeScreen.h"

namespace Quenlo::Tillbrook::Player {

using Movement = PlayerJoystickMovement;

void PlayerJoystickMovement::Awake() {
    rigidbody.Reset(GetComponent<engine::Rigidbody>());
    collider.Reset(GetComponent<engine::Collider>());
    characterController.Reset(GetComponent<engine::CharacterController>());
    startPosition = Owner().GetTransform().Position();
    // Without an input record the component switches itself off before subscribing; `subscribed`
    // then tells OnDestroy that there is nothing to remove.
    if (!inputMovement) {
        engine::Log::Error("{}'s PlayerJoystickMovement *requires* a valid InputMovement.", Owner().Name());
        SetEnabled(false);
        return;
    }
    Subscribe(true);
}

void PlayerJoystickMovement::OnDestroy() {
    if (subscribed) Subscribe(false);
}

void PlayerJoystickMovement::Subscribe(bool add) {
    subscribed = add;
    auto bind = [this, add](auto& event, auto member) {
        if (add)
            event.Add(this, member);
        else
            event.Remove(this, member);
    };
    bind(PlayerGrab::OnAboutToGrab, &Movement::OnAboutToGrab);
    bind(PlayerGrab::OnGrabbed, &Movement::OnGrabbed);
    // LockMovement needs the cast so that `bind` receives the member taking a bool.
    bind(PlayerGrab::OnAboutToThrow, static_cast<void (Movement::*)(bool)>(&Movement::LockMovement));
    bind(PlayerGrab::OnRecoveredFromThrow, &Movement::OnRecoveredFromThrow);
    bind(Levels::PauseState::OnPause, &Movement::OnPause);
    bind(Levels::ResumeState::OnResume, &Movement::OnResume);
    bind(Levels::LoseState::OnLose, &Movement::OnLose);
    bind(Levels::WinState::OnWin, &Movement::OnWin);
    bind(UI::HudButtonEvents::OnRewardableButtonPressed, &Movement::OnRewardableButtonPressed);
    bind(Cameras::CutscenePause::OnCutsceneStarted, &Movement::CutsceneStarted);
    bind(Cameras::CutscenePause::OnCutsceneEnded, &Movement::CutsceneEnded);
    bind(UI::UIUpgradeScreen::OnAnyUpgradeScreenOpened, &Movement::UpgradeScreenOpened);
    bind(UI::UIUpgradeScreen::OnAnyUpgradeScreenClosed, &Movement::UpgradeScreenClosed);
    bind(Interactables::DirtClumpBehavior::OnPlayerCleaning, &Movement::OnPlayerCleaning);
    bind(Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning, &Movement::OnPlayerStoppedCleaning);
}

void PlayerJoystickMovement::SetIsMoving(bool value) {
    // The event goes out before the field changes, so a listener gets the new state as its
    // argument while `isMoving` still holds the old one.
    if (value != isMoving) OnToggledMoving.Invoke(value);
    isMoving = value;
}

int32_t PlayerJoystickMovement::MovementLock() const {
    int32_t total = 0;
    for (int32_t count : locks) total += count;
    return total;
}

void PlayerJoystickMovement::SetMovementLock(int32_t value) {
    // Writes the Other count alone, while MovementLock sums all sources. With a cutscene holding
    // 1, setting 0 here still leaves a total of 1.
    locks[static_cast<size_t>(ELockSource::Other)] = std::max(0, value);
}

void PlayerJoystickMovement::Lock(ELockSource source) {
    auto& count = locks[static_cast<size_t>(source)];
    // Throws can overlap, so they are counted: two throws need two recoveries. Other sources are
    // set to 1 however often they lock, and a single Unlock frees them.
    count = source == ELockSource::Throw ? count + 1 : 1;
}

void PlayerJoystickMovement::Unlock(ELockSource source) {
    auto& count = locks[static_cast<size_t>(source)];
    count = std::max(0, count - 1);
}

// Also refreshes `isBoosting`, so that field is only as recent as the last call. A delay of 0
// counts as boosting at once.
bool PlayerJoystickMovement::IsBoosting() {
    isBoosting = boostTimer >= PlayerParams().boostSecondsDelay;
    return isBoosting;
}

engine::Transform* PlayerJoystickMovement::RotateTransform() {
    auto* manager = PlayerManager::Instance();
    return manager ? &manager->RotateTransform() : nullptr;
}

void PlayerJoystickMovement::OnGrabbed() {
    // Selects the grabbing speed from here until a throw has recovered. This flag is separate from
    // the one in PlayerGrab, which covers just the grab itself.
    isGrabbing = true;
    Unlock(ELockSource::Grab);
}

void PlayerJoystickMovement::OnRecoveredFromThrow() {
    isGrabbing = false;
    Unlock(ELockSource::Throw);
}

void PlayerJoystickMovement::CutsceneStarted(Cameras::VcamSimpleCutscene*) {
    // A second start while one cutscene runs is ignored, so the first end event releases the lock.
    if (inCutScene) return;
    inCutScene = true;
    if (locksPlayerMovementDuringCutscene) Lock(ELockSource::Cutscene);
}

void PlayerJoystickMovement::CutsceneEnded(Cameras::VcamSimpleCutscene*) {
    if (!inCutScene) return;
    inCutScene = false;
    if (locksPlayerMovementDuringCutscene) Unlock(ELockSource::Cutscene);
}

void PlayerJoystickMovement::UpgradeScreenOpened() {
    if (locksPlayerMovementForUpgrades) Lock(ELockSource::Upgrade);
}

void PlayerJoystickMovement::UpgradeScreenClosed() {
    if (locksPlayerMovementForUpgrades) Unlock(ELockSource::Upgrade);
}

void PlayerJoystickMovement::FixedUpdate() {
    // Vectors come first, so the move in this step uses this step's input.
    CalculateMovementVectors();
    MovePlayer();
    auto& t = Owner().GetTransform();
    if (t.Position().y < startPosition.y - FallLimit) {
        engine::Log::Warning("{} fell out of the world; it is put back at its start point.", Owner().Name());
        t.SetPosition(startPosition);
        // Without the reset, the speed gained in the fall would carry on from the start point.
        verticalSpeed = 0.f;
    }
}

void PlayerJoystickMovement::CalculateMovementVectors() {
    if (ignoringMoveInputs) {
        currentSpeed = 0.f;
        currentMovementVector = engine::Vec3(0.f);
        return;
    }
    auto* record = inputMovement.Get();
    const engine::Vec2 d = record ? record->ScreenNormalDirection() : engine::Vec2(0.f);
    const float m = record ? record->ScreenNormalMagnitude() : 0.f;
    engine::Vec3 forward, right;
    Singletons::CameraManager::GetCameraVectors(forward, right);
    const float step = engine::Time::FixedDeltaTime();
    // Counts how long the stick has been held; letting it return to the centre starts the boost
    // delay over.
    boostTimer = glm::dot(d, d) < 1e-10f ? 0.f : boostTimer + step;

    engine::Vec3 v = right * d.x + forward * d.y;
    const float length = glm::length(v);
    // Normalised so that a diagonal is no faster than a straight line: with perpendicular unit
    // axes, a stick at (1, 1) would otherwise give a length of about 1.41. How far the stick is
    // pushed enters through the speed cap instead.
    v = length > 1e-5f ? v / length : engine::Vec3(0.f);
    lookDirection = v;

    auto& params = PlayerParams();
    const float base = isCleaning ? params.movingSpeedWhileCleaning
                                  : (isGrabbing ? params.movingSpeedWhileGrabbing : params.movingSpeed);
    const float added = IsBoosting() ? params.boostAddedSpeed : 1.f;
    const float cap = base * m + added;
    // Speed builds up gradually but drops to a lower cap at once: with acceleration 10 and a step
    // of 0.02 it gains 0.2 per step, so 25 steps take it from 0 to 5. The cap must not be
    // negative, since std::clamp needs ordered bounds. With the stick centred, the zero direction
    // is what makes the movement vector zero.
    currentSpeed = std::clamp(currentSpeed + params.acceleration * step, 0.f, cap);
    currentMovementVector = v * currentSpeed;
}

void PlayerJoystickMovement::MovePlayer() {
    auto& params = PlayerParams();
    auto* body = rigidbody.Get();
    auto* controller = useCharacterController ? characterController.Get() : nullptr;
    if (IsMovementLocked()) {
        SetIsMoving(false);
        // Sideways motion is cancelled while the body keeps falling. The return below also skips
        // turning, so a locked avatar keeps its facing.
        if (!useCharacterController && body) body->SetVelocity(-engine::kUp * params.gravity);
        return;
    }
    SetIsMoving(glm::dot(currentMovementVector, currentMovementVector) > 0.f);
    const float step = engine::Time::FixedDeltaTime();
    if (useCharacterController) {
        if (controller) {
            // Gravity accumulates as a falling speed, so the fall does not depend on the step length.
            if (controller->IsGrounded() && verticalSpeed < 0.f) verticalSpeed = 0.f;
            // With gravity -10 and a step of 0.02, the speed is -0.2 after one step and -0.4 after
            // two. Clearing it on the ground above keeps it from growing while the avatar stands,
            // which would make it plunge at the next ledge.
            verticalSpeed += engine::Physics::Gravity().y * step;
            controller->Move(currentMovementVector * step + engine::kUp * (verticalSpeed * step));
        }
    } else if (body) {
        // Here `gravity` is a constant downward speed, not an acceleration, because the whole
        // velocity is replaced at each step.
        body->SetVelocity(currentMovementVector - engine::kUp * params.gravity);
    }
    // A zero direction cannot be turned into a rotation, so the avatar keeps its facing when the
    // stick is centred.
    if (glm::dot(lookDirection, lookDirection) > 0.f) {
        auto* turn = RotateTransform();
        if (!turn) return;
        const float rate = isCleaning ? params.rotationSpeedWhileCleaning : params.rotationSpeed;
        const engine::Quat target = glm::quatLookAtLH(lookDirection, engine::kUp);
        // Turns by a share of the remaining angle: a rate of 10 and a step of 0.02 cover a fifth
        // of it per step. The cap of 1 prevents overshooting the target at high rates.
        turn->SetRotation(glm::slerp(turn->Rotation(), target, std::min(1.f, rate * step)));
    }
}

void PlayerJoystickMovement::Describe(engine::Schema<PlayerJoystickMovement>& s) {
    s.Field("inputMovement", &PlayerJoystickMovement::inputMovement)
        .Field("useCharacterController", &PlayerJoystickMovement::useCharacterController)
        .Field("locksPlayerMovementDuringCutscene", &PlayerJoystickMovement::locksPlayerMovementDuringCutscene)
        .Field("locksPlayerMovementForUpgrades", &PlayerJoystickMovement::locksPlayerMovementForUpgrades);
}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerJoystickMovement,
                     "Quenlo.Tillbrook.Player.PlayerJoystickMovement", Quenlo::Tillbrook::Player::PlayerAspect)
