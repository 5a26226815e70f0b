// The maker's library of timed routines: delays by scaled time, real time, frames or physics steps; delayed
// and repeated actions; waits on a condition with a time-out; linear moves to a target, along a curve of
// control points, or out and back along an authored curve.
//
// The factories return a routine for the caller to start; the starters of the same names take a host and
// start the routine on it (doing nothing without a host). Moves hold their objects weakly: a routine whose
// object (or target) is destroyed ends without its callback.
#pragma once

#include <functional>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Quenlo::Utils {

class GenericRoutines {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    GenericRoutines() = default;

    // The one wait-for-the-next-physics-step instruction every tick-counted wait yields.
    static inline const engine::NextFixedStep waitForFixedUpdate{};

    // ---- starters: run the named routine on `host` ----
    static void DoAfterTime(float time, Action effect, engine::Behaviour* host);
    static void DoAfterRealTime(float time, Action effect, engine::Behaviour* host);
    static void Interpolate(engine::Transform* obj, float time, Action callback, engine::Behaviour* host,
                            std::vector<engine::Vec3> points);
    // The transforms' world positions are read once, now.
    static void Interpolate(engine::Transform* obj, float time, Action callback, engine::Behaviour* host,
                            const std::vector<engine::Transform*>& points);
    static void MoveTo(engine::Transform* obj, float time, engine::Transform* target, engine::Vec3 offset,
                       Action callback, engine::Behaviour* host);
    static void MoveTo(engine::Transform* obj, float time, engine::Transform* target, Action callback,
                       engine::Behaviour* host);
    static void MoveAndRotateTo(engine::Transform* obj, float time, engine::Transform* target, Action callback,
                                engine::Behaviour* host);

    // ---- waits ----
    // Ends at the first step at which the scaled clock has reached start + seconds.
    static engine::Routine WaitForSecondsRoutine(float seconds);
    static engine::Routine WaitForSecondsRealtimeRoutine(float seconds);
    static engine::Routine WaitForFramesRoutine(int frames);
    static engine::Routine WaitForTicksRoutine(int ticks);

    // ---- delayed and repeated actions; a missing action is skipped ----
    static engine::Routine DoAfterTimeRoutine(float time, Action effect);
    static engine::Routine DoAfterRealTimeRoutine(float time, Action effect);
    static engine::Routine DoAfterXFramesRoutine(int frames, Action callback);
    static engine::Routine DoAfterXTicksRoutine(int ticks, Action callback);
    static engine::Routine DoNextFrameRoutine(Action callback);
    static engine::Routine DoNextTickRoutine(Action callback);
    // The first action runs one interval after the start; a negative count repeats without end.
    static engine::Routine DoEveryXSecondsRoutine(float interval, Action callback, int doXTimes);
    static engine::Routine DoEveryXFramesRoutine(int frameInterval, Action callback, int doXTimes);
    static engine::Routine DoEveryXTicksRoutine(int tickInterval, Action callback, int doXTimes);

    // Calls back once the condition holds or the time-out (scaled; 0 or less: none) has run out.
    static engine::Routine CallbackOnCondition(Condition condition, float timeout, Action callback);
    // The same, ending without the callback whenever the cancel condition holds.
    static engine::Routine CallbackOnCondition(Condition condition, Condition cancelCondition, float timeout,
                                               Action callback);

    // ---- moves, on the scaled clock, linear in time ----
    // Along the Bezier curve from the current position through the control points.
    static engine::Routine InterpolateRoutine(engine::Transform* obj, float time, Action callback,
                                              std::vector<engine::Vec3> points);
    // Follows the target's current position (plus offset) and ends exactly on it.
    static engine::Routine MoveToRoutine(engine::Transform* obj, float time, engine::Transform* target,
                                         engine::Vec3 offset, Action callback);
    static engine::Routine MoveAndRotateToRoutine(engine::Transform* obj, float time, engine::Transform* target,
                                                  engine::Vec3 offset, Action callback);
    // Local position = targetPosition x the curve's value, read out to its last key and back (the curve's
    // post-wrap mode becomes ping-pong); ends back at the start position.
    static engine::Routine LocalMoveRoutine(engine::Transform* obj, engine::Vec3 targetPosition, float time,
                                            engine::AnimationCurve& curve, Action callBack);

    // ---- wrappers: each runs the routine of the same name nested ----
    static engine::Routine DoAfterTime(float time, Action effect);
    static engine::Routine DoAfterRealTime(float time, Action effect);
    static engine::Routine WaitForSeconds(float seconds);
    static engine::Routine WaitForSecondsRealtime(float seconds);
    static engine::Routine Interpolate(engine::Transform* obj, float time, Action callback,
                                       std::vector<engine::Vec3> points);
    static engine::Routine MoveTo(engine::Transform* obj, float time, engine::Transform* target, engine::Vec3 offset,
                                  Action callback);
    static engine::Routine MoveAndRotateTo(engine::Transform* obj, float time, engine::Transform* target,
                                           engine::Vec3 offset, Action callback);
};

// The platform's rotation blend: normalised linear interpolation along the shorter arc, t clamped to [0, 1].
engine::Quat QuaternionLerp(const engine::Quat& a, const engine::Quat& b, float t);

}  // namespace Quenlo::Utils
