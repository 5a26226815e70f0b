/*
 * Drives two animator parameters shared by the visuals: a random cycle offset written on enabling,
 * and a motion speed that is lowered for a time and then put back to 1. The static pair applies or
 * ends the slow-down across the loaded scenes, and each visual runs its own routine for the wait.
 * Every access goes through Animator(), which may yield null.
 */
#include "src/game/AnimatorVisualBase.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

engine::Animator* AnimatorVisualBase::Animator() {
    if (!animator) animator.Reset(GetComponent<engine::Animator>());
    return animator.Get();
}

void AnimatorVisualBase::SetUp() {
    engine::Animator* a = Animator();
    if (!a || !a->HasController()) engine::Log::Info("{}'s animator has no controller.", Owner().Name());
}

void AnimatorVisualBase::Activate() {
    if (randomizeCycleOffset) SetRandomCycleOffset();
}

void AnimatorVisualBase::SetRandomCycleOffset() {
    engine::Animator* a = Animator();
    if (!a || !a->HasController()) return;
    // The offset is written only if the controller declares the parameter; a controller without it
    // is left untouched.
    for (const auto& parameter : a->Parameters())
        if (parameter.NameHash() == CycleOffsetHash) {
            a->SetFloat(CycleOffsetHash, engine::Random::Range(0.f, 0.99f));
            return;
        }
}

void AnimatorVisualBase::AnimatorSlowdown(float slowdownValue, float effectDuration) {
    StartRoutine(AnimatorSlowdownRoutine(slowdownValue, effectDuration));
}

engine::Routine AnimatorVisualBase::AnimatorSlowdownRoutine(float slowdownValue, float effectDuration) {
    if (engine::Animator* a = Animator()) a->SetFloat(MotionSpeedHash, slowdownValue);
    // With a slowdownValue of 0.5 and an effectDuration of 3, the speed is 0.5 for three seconds
    // and then 1. The animator is fetched anew after the wait, as it may have gone meanwhile.
    co_await engine::Seconds{effectDuration};
    if (engine::Animator* a = Animator()) a->SetFloat(MotionSpeedHash, 1.f);
}

void AnimatorVisualBase::SlowdownAllAnimators(float slowdownValue, float effectDuration) {
    auto* rt = engine::Runtime::CurrentOrNull();
    if (!rt) return;
    for (auto* visual : rt->FindObjectsOfType<AnimatorVisualBase>())
        if (visual->isAffectedByMotionSpeed) visual->AnimatorSlowdown(slowdownValue, effectDuration);
}

void AnimatorVisualBase::EndAllSlowdowns() {
    auto* rt = engine::Runtime::CurrentOrNull();
    if (!rt) return;
    for (auto* visual : rt->FindObjectsOfType<AnimatorVisualBase>()) {
        if (!visual->isAffectedByMotionSpeed) continue;
        visual->StopAllRoutines();
        // A stopped routine never reaches its own restoring step, so the normal speed has to be
        // written here, after the stop.
        if (engine::Animator* a = visual->Animator()) a->SetFloat(MotionSpeedHash, 1.f);
    }
}

void AnimatorVisualBase::Describe(engine::Schema<AnimatorVisualBase>& s) {
    s.Field("randomizeCycleOffset", &AnimatorVisualBase::randomizeCycleOffset)
        .Field("isAffectedByMotionSpeed", &AnimatorVisualBase::isAffectedByMotionSpeed);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::AnimatorVisualBase, "Quenlo.Tillbrook.AnimatorVisualBase", engine::Behaviour)
