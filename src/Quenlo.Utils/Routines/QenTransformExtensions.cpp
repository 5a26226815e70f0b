/*
 * Each public function fills in a description of what to move and hands it to one shared
 * coroutine, which blends from the captured start values to fixed targets; following has its own
 * coroutine because its goal may move. Both keep weak references to scene objects, not transforms,
 * and look the transform up again after every frame's wait. When the time is up, a last step
 * outside the loop writes the exact target.
 */
#include "src/Quenlo.Utils/Routines/QenTransformExtensions.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/Quenlo.Utils/Routines/GenericRoutines.h"

namespace QenTransformExtensions {

// Needs a non-zero duration; the loops below ensure it, since they run only while now < start +
// duration. At 0.5 of 2 seconds, x = 0.25 and the result is 0.1875 - 0.03125 = 0.15625.
float EasedFraction(double elapsed, float duration) {
    const float x = std::clamp(static_cast<float>(elapsed / duration), 0.f, 1.f);
    return std::clamp(3.f * x * x - 2.f * x * x * x, 0.f, 1.f);
}

namespace {

using ObjectRef = engine::Ref<engine::SceneObject>;

engine::Transform* TransformOf(const ObjectRef& o) {
    engine::SceneObject* obj = o.Get();
    return obj ? &obj->GetTransform() : nullptr;
}

// What one eased routine moves: it reads its start values from the transform, applies the eased fraction,
// and snaps to its targets at the end.
struct Pose {
    // Only properties whose flag is set are written; the target of an unset flag is ignored, so
    // its default never reaches the transform.
    bool position = false, localPosition = false, localScale = false, rotation = false;
    engine::Vec3 toPosition{0.f}, toLocalPosition{0.f}, toLocalScale{1.f};
    engine::Quat toRotation{1.f, 0.f, 0.f, 0.f};
};

engine::Routine Ease(ObjectRef object, Pose to, float duration) {
    engine::Transform* t = TransformOf(object);
    if (!t) co_return;
    // Captured once, so every frame blends from the same start. Blending from the current value
    // instead would compound the easing from frame to frame.
    const engine::Vec3 position = t->Position(), localPosition = t->LocalPosition(), localScale = t->LocalScale();
    const engine::Quat rotation = t->Rotation();
    const double start = engine::Time::TimeSinceStartDouble();
    // The strict comparison lets a zero or negative duration skip the loop and go straight to the
    // snap below.
    for (double now = start; now < start + duration; now = engine::Time::TimeSinceStartDouble()) {
        // The object may have been destroyed during the wait, so the pointer from the previous
        // frame must not be reused.
        t = TransformOf(object);
        if (!t) co_return;
        const float e = EasedFraction(now - start, duration);
        if (to.position) t->SetPosition(position + (to.toPosition - position) * e);
        if (to.localPosition) t->SetLocalPosition(localPosition + (to.toLocalPosition - localPosition) * e);
        if (to.localScale) t->SetLocalScale(localScale + (to.toLocalScale - localScale) * e);
        if (to.rotation) t->SetRotation(Quenlo::Utils::QuaternionLerp(rotation, to.toRotation, e));
        co_await engine::NextFrame{};
    }
    // The loop leaves before the fraction is sure to have reached 1, so the targets are assigned
    // here without blending.
    t = TransformOf(object);
    if (!t) co_return;
    if (to.position) t->SetPosition(to.toPosition);
    if (to.localPosition) t->SetLocalPosition(to.toLocalPosition);
    if (to.localScale) t->SetLocalScale(to.toLocalScale);
    if (to.rotation) t->SetRotation(to.toRotation);
}

// The start stays fixed while the goal is read anew each frame. With a start of 0 and a fraction
// of 0.5, a goal at 10 gives 5; if the goal were at 20, the same fraction would give 10.
engine::Routine Follow(ObjectRef object, ObjectRef target, float duration) {
    engine::Transform* t = TransformOf(object);
    if (!t) co_return;
    const engine::Vec3 position = t->Position();
    const double start = engine::Time::TimeSinceStartDouble();
    for (double now = start; now < start + duration; now = engine::Time::TimeSinceStartDouble()) {
        t = TransformOf(object);
        engine::Transform* goal = TransformOf(target);
        if (!t || !goal) co_return;
        t->SetPosition(position + (goal->Position() - position) * EasedFraction(now - start, duration));
        co_await engine::NextFrame{};
    }
    t = TransformOf(object);
    engine::Transform* goal = TransformOf(target);
    if (t && goal) t->SetPosition(goal->Position());
}

ObjectRef RefOf(engine::Transform& t) { return ObjectRef(&t.Owner()); }

}  // namespace

// The description is passed to the coroutine by value, so it outlives this function's local.
engine::Routine SmoothMovement(engine::Transform& transform, engine::Vec3 position, float duration) {
    Pose to;
    to.position = true;
    to.toPosition = position;
    return Ease(RefOf(transform), to, duration);
}

engine::Routine SmoothLocalMovement(engine::Transform& transform, engine::Vec3 position, float duration) {
    Pose to;
    to.localPosition = true;
    to.toLocalPosition = position;
    return Ease(RefOf(transform), to, duration);
}

engine::Routine SmoothLocalScale(engine::Transform& transform, engine::Vec3 localScale, float duration) {
    Pose to;
    to.localScale = true;
    to.toLocalScale = localScale;
    return Ease(RefOf(transform), to, duration);
}

engine::Routine SmoothRotation(engine::Transform& transform, engine::Quat rotation, float duration) {
    Pose to;
    to.rotation = true;
    to.toRotation = rotation;
    return Ease(RefOf(transform), to, duration);
}

engine::Routine SmoothFollow(engine::Transform& transform, engine::Transform* followTarget, float duration) {
    return Follow(RefOf(transform), ObjectRef(followTarget ? &followTarget->Owner() : nullptr), duration);
}

// One coroutine drives both properties, so they share a clock and finish on the same frame.
engine::Routine SmoothMovementAndLocalScale(engine::Transform& transform, engine::Vec3 position,
                                            engine::Vec3 localScale, float duration) {
    Pose to;
    to.position = to.localScale = true;
    to.toPosition = position;
    to.toLocalScale = localScale;
    return Ease(RefOf(transform), to, duration);
}

engine::Routine SmoothMovementAndRotation(engine::Transform& transform, engine::Vec3 position, engine::Quat rotation,
                                          float duration) {
    Pose to;
    to.position = to.rotation = true;
    to.toPosition = position;
    to.toRotation = rotation;
    return Ease(RefOf(transform), to, duration);
}

}  // namespace QenTransformExtensions
