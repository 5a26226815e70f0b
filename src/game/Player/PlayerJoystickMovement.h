// The avatar's walking: each physics step the movement record's stick, turned into the camera's ground
// axes, drives the avatar's body towards a capped speed, unless a lock holds it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "src/Quenlo.Inputs/InputBehaviour.h"
#include "src/game/Player/ISpeed.h"
#include "src/game/Player/PlayerAspect.h"

namespace Quenlo::Monetizations {
class Ad;
}
namespace Quenlo::Tillbrook::Cameras {
class VcamSimpleCutscene;
}

namespace Quenlo::Tillbrook::Player {

class PlayerJoystickMovement : public PlayerAspect, public Quenlo::Market::Movements::ISpeed {
public:
    // Who holds the movement lock. Each source holds at most one count (overlapping throws count each),
    // so a release without its lock never frees another source's.
    enum class ELockSource : uint8_t {
        Other,
        Grab,
        Throw,
        Pause,
        Win,
        Lose,
        Cutscene,
        Upgrade,
        PlayerManager,
        Ad,
        Count
    };

    engine::Ref<Quenlo::Inputs::InputMovement> inputMovement;
    bool useCharacterController = false;
    bool locksPlayerMovementDuringCutscene = false;
    bool locksPlayerMovementForUpgrades = false;

    static inline engine::Event<bool> OnToggledMoving;

    float Speed() const override { return currentSpeed; }
    engine::Vec3 CurrentMovementVector() const { return currentMovementVector; }
    engine::Vec3 LookDirection() const { return lookDirection; }
    bool IsMoving() const { return isMoving; }
    void SetIsMoving(bool value);
    int32_t MovementLock() const;
    // Sets the count of the "other" source; the rest keep theirs.
    void SetMovementLock(int32_t value);
    bool IsMovementLocked() const { return MovementLock() > 0; }
    bool IsBoosting();
    bool IsGrabbingSpeed() const { return isGrabbing; }
    bool IsCleaning() const { return isCleaning; }
    float BoostTimer() const { return boostTimer; }
    bool IgnoringMoveInputs() const { return ignoringMoveInputs; }
    void SetIgnoringMoveInputs(bool value) { ignoringMoveInputs = value; }
    static engine::Transform* RotateTransform();

    void Lock(ELockSource source);
    void Unlock(ELockSource source);
    void LockMovement() { Lock(ELockSource::Other); }
    void UnlockMovement() { Unlock(ELockSource::Other); }
    void LockMovement(bool) { Lock(ELockSource::Throw); }
    void LockMovement(Quenlo::Monetizations::Ad*) { Lock(ELockSource::Ad); }
    void UnlockMovement(Quenlo::Monetizations::Ad*) { Unlock(ELockSource::Ad); }

    void OnAboutToGrab() { Lock(ELockSource::Grab); }
    void OnGrabbed();
    void OnRecoveredFromThrow();
    void OnPlayerCleaning() { isCleaning = true; }
    void OnPlayerStoppedCleaning() { isCleaning = false; }
    void OnPause() { Lock(ELockSource::Pause); }
    void OnResume() { Unlock(ELockSource::Pause); }
    void OnWin() { Lock(ELockSource::Win); }
    void OnLose() { Lock(ELockSource::Lose); }
    void OnRewardableButtonPressed() { Unlock(ELockSource::Ad); }
    void CutsceneStarted(Cameras::VcamSimpleCutscene* obj);
    void CutsceneEnded(Cameras::VcamSimpleCutscene* obj);
    void UpgradeScreenOpened();
    void UpgradeScreenClosed();

    void CalculateMovementVectors();
    void MovePlayer();

    static void Describe(engine::Schema<PlayerJoystickMovement>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void Subscribe(bool add);

    float currentSpeed = 0.f;
    std::array<int32_t, static_cast<size_t>(ELockSource::Count)> locks{};
    bool isMoving = false;
    bool isGrabbing = false;
    bool isCleaning = false;
    engine::Vec3 currentMovementVector{0.f};
    engine::Vec3 lookDirection{0.f};
    float boostTimer = 0.f;
    bool isBoosting = false;
    bool inCutScene = false;
    bool ignoringMoveInputs = false;
    bool subscribed = false;
    float verticalSpeed = 0.f;  // character controller only
    // Where the avatar began: one that falls out of the world is put back there.
    engine::Vec3 startPosition{0.f};
    static constexpr float FallLimit = 10.f;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::CharacterController> characterController;
};

}  // namespace Quenlo::Tillbrook::Player
