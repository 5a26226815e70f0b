// The base of every animated visual: finds the object's animator, gives it a random cycle offset when
// enabled, offers a timed slow-down of its motion speed, and holds the hashes of the animation parameter
// names that the visuals write. Deriving visuals extend SetUp and Activate, not Awake and OnEnable.
#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook {

// Turns the engine's Awake and OnEnable into two hooks, SetUp and Activate, and gives deriving
// classes one cached way to the animator. Enabling leads through Activate to the random cycle
// offset; the slow-down runs apart from that, as a routine on each visual, started singly or for
// all participating visuals at once. The hash constants are the shared vocabulary: a visual passes
// one to the animator in place of the parameter's name. An override of Activate that leaves out
// the base call loses the random offset, while one of SetUp loses only the log message about a
// missing controller.
class AnimatorVisualBase : public engine::Behaviour {
public:
    // These are computed at compile time from the literal, so a name changed in an animator
    // controller must be changed here too, or the hash no longer finds its parameter.
    static constexpr int32_t SpeedHash = engine::Animator::StringToHash("Speed");
    // Holds a parameter hash like its neighbours, not a speed value, although its name lacks the
    // suffix.
    static constexpr int32_t MoveSpeed = engine::Animator::StringToHash("MoveSpeed");
    static constexpr int32_t MotionSpeedHash = engine::Animator::StringToHash("MotionSpeed");
    static constexpr int32_t CycleOffsetHash = engine::Animator::StringToHash("CycleOffset");
    static constexpr int32_t CashierHash = engine::Animator::StringToHash("Cashier");
    static constexpr int32_t WalkHash = engine::Animator::StringToHash("Walk");
    static constexpr int32_t RunHash = engine::Animator::StringToHash("Run");
    static constexpr int32_t JumpHash = engine::Animator::StringToHash("Jump");
    static constexpr int32_t FlyHash = engine::Animator::StringToHash("Fly");
    static constexpr int32_t FeverHash = engine::Animator::StringToHash("Fever");
    static constexpr int32_t WalkSpeedHash = engine::Animator::StringToHash("WalkSpeed");
    static constexpr int32_t AttackHash = engine::Animator::StringToHash("Attack");
    static constexpr int32_t MagicHash = engine::Animator::StringToHash("Magic");
    static constexpr int32_t SmashHash = engine::Animator::StringToHash("Smash");
    static constexpr int32_t GrabHash = engine::Animator::StringToHash("Grab");
    static constexpr int32_t ThrowHash = engine::Animator::StringToHash("Throw");
    static constexpr int32_t HoldHash = engine::Animator::StringToHash("Hold");
    static constexpr int32_t FireHash = engine::Animator::StringToHash("Fire");
    static constexpr int32_t WinHash = engine::Animator::StringToHash("Win");
    // "Dead" here and "Death" on the next line are separate parameters with separate hashes;
    // setting one does not set the other.
    static constexpr int32_t DeadHash = engine::Animator::StringToHash("Dead");
    static constexpr int32_t DeathHash = engine::Animator::StringToHash("Death");
    static constexpr int32_t LoseHash = engine::Animator::StringToHash("Lose");
    static constexpr int32_t HitHash = engine::Animator::StringToHash("Hit");
    static constexpr int32_t SaveHash = engine::Animator::StringToHash("Save");
    static constexpr int32_t FallHash = engine::Animator::StringToHash("Fall");
    static constexpr int32_t StandHash = engine::Animator::StringToHash("Stand");
    static constexpr int32_t FlatHash = engine::Animator::StringToHash("Flat");
    static constexpr int32_t BittenHash = engine::Animator::StringToHash("Bitten");
    static constexpr int32_t SlipHash = engine::Animator::StringToHash("Slip");
    static constexpr int32_t ShootHash = engine::Animator::StringToHash("Shoot");
    static constexpr int32_t RangedHash = engine::Animator::StringToHash("Ranged");
    static constexpr int32_t AimHash = engine::Animator::StringToHash("Aim");
    static constexpr int32_t WaveHash = engine::Animator::StringToHash("Wave");
    static constexpr int32_t CarryHash = engine::Animator::StringToHash("Carry");
    static constexpr int32_t CarHash = engine::Animator::StringToHash("Car");
    static constexpr int32_t GiveHash = engine::Animator::StringToHash("Give");
    static constexpr int32_t BoostHash = engine::Animator::StringToHash("Boost");
    static constexpr int32_t ArmedHash = engine::Animator::StringToHash("Armed");
    static constexpr int32_t TriggerHash = engine::Animator::StringToHash("Trigger");
    static constexpr int32_t ShowHash = engine::Animator::StringToHash("Show");
    static constexpr int32_t OpenHash = engine::Animator::StringToHash("Open");
    static constexpr int32_t CloseHash = engine::Animator::StringToHash("Close");
    static constexpr int32_t SpawnHash = engine::Animator::StringToHash("Spawn");
    static constexpr int32_t FullHash = engine::Animator::StringToHash("Full");
    static constexpr int32_t CleanHash = engine::Animator::StringToHash("Clean");
    static constexpr int32_t OnHash = engine::Animator::StringToHash("On");
    static constexpr int32_t TposeHash = engine::Animator::StringToHash("Tpose");
    static constexpr int32_t SwimHash = engine::Animator::StringToHash("Swim");

    // Read on each enabling, so a change made while the visual is enabled takes effect only the
    // next time it is enabled.
    bool randomizeCycleOffset = true;
    // Checked only by the two static sweeps. A direct call of AnimatorSlowdown on a visual slows
    // it whatever this says.
    bool isAffectedByMotionSpeed = true;

    // The animator on this object, looked up again while there is none.
    engine::Animator* Animator();

    // Picks a value from 0 to 0.99, so that visuals playing the same clip do not move in step.
    // Does nothing without an animator, a controller or the matching parameter.
    void SetRandomCycleOffset();
    // Returns at once; the wait and the return to normal speed happen in a routine owned by this
    // visual, so stopping its routines also cancels the restoring step.
    void AnimatorSlowdown(float slowdownValue, float effectDuration);

    // Over every active visual in the loaded scenes that takes part in the slow-down.
    static void SlowdownAllAnimators(float slowdownValue, float effectDuration);
    // Also stops every other routine those visuals run.
    static void EndAllSlowdowns();

    static void Describe(engine::Schema<AnimatorVisualBase>& s);

protected:
    // At creation.
    virtual void SetUp();
    // When enabled.
    virtual void Activate();

    // Final, so a deriving class that tries to override Awake or OnEnable fails to compile instead
    // of silently cutting off the hooks.
    void Awake() final { SetUp(); }
    void OnEnable() final { Activate(); }

    // Takes its arguments by value because they must outlive the caller: the duration and value
    // live in the routine's own frame.
    engine::Routine AnimatorSlowdownRoutine(float slowdownValue, float effectDuration);

    // Empty until Animator() first finds the component, so deriving code should go through that
    // method rather than read this directly.
    engine::Ref<engine::Animator> animator;
};

}  // namespace Quenlo::Tillbrook
