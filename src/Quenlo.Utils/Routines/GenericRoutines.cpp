/*
 * Runs timed waits, repeats, condition waits and object moves as coroutines that finish with an
 * optional callback. The starters check the host and hand it a routine; the functions ending in
 * Routine turn raw transforms into weak references and pass them to the coroutines in the unnamed
 * namespace; the wrappers await such a routine inside another. The moving coroutines resolve their
 * references again after every wait and end without the callback once an object is gone. Waits and
 * moves use scaled time, except the real-time waits and those counted in frames or ticks.
 */
#include "src/Quenlo.Utils/Routines/GenericRoutines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Quenlo::Utils {

// Blends the components and normalises, because a weighted sum of two unit quaternions is usually
// shorter than one. A quaternion and its negative are the same rotation, so b is negated when the
// dot product is negative to turn the shorter way.
engine::Quat QuaternionLerp(const engine::Quat& a, const engine::Quat& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    engine::Quat to = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(a * (1.f - t) + to * t);
}

namespace {

using Action = GenericRoutines::Action;
using Condition = GenericRoutines::Condition;
using ObjectRef = engine::Ref<engine::SceneObject>;

double Now() { return engine::Time::TimeSinceStartDouble(); }
double RealNow() { return engine::Time::UnscaledTimeDouble(); }

// A null transform gives an empty reference, which TransformOf later reports as null.
ObjectRef RefOf(engine::Transform* t) { return ObjectRef(t ? &t->Owner() : nullptr); }
// Call this again after every co_await and do not keep the pointer across one: the object may be
// destroyed while the routine is suspended.
engine::Transform* TransformOf(const ObjectRef& o) {
    engine::SceneObject* obj = o.Get();
    return obj ? &obj->GetTransform() : nullptr;
}
void Call(const Action& action) {
    if (action) action();
}

// The end is computed once, so uneven frames do not add up to drift; the wait overshoots by at
// most the frame in which it ends. A zero or negative wait finishes without yielding.
engine::Routine WaitSeconds(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) co_await engine::NextFrame{};
}

engine::Routine WaitRealSeconds(double seconds) {
    const double end = RealNow() + seconds;
    while (RealNow() < end) co_await engine::NextFrame{};
}

// Zero or a negative count finishes without yielding a frame.
engine::Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}

engine::Routine WaitTicks(int ticks) {
    for (int i = 0; i < ticks; ++i) co_await GenericRoutines::waitForFixedUpdate;
}

engine::Routine AfterSeconds(float time, Action effect) {
    co_await WaitSeconds(time);
    Call(effect);
}

engine::Routine AfterRealSeconds(float time, Action effect) {
    co_await WaitRealSeconds(time);
    Call(effect);
}

engine::Routine AfterFrames(int frames, Action callback) {
    co_await WaitFrames(frames);
    Call(callback);
}

engine::Routine AfterTicks(int ticks, Action callback) {
    co_await WaitTicks(ticks);
    Call(callback);
}

template <class Interval, class Wait>
engine::Routine Repeat(Interval interval, Action callback, int doXTimes, Wait wait) {
    // A negative interval becomes zero. NaN compares false with both bounds and so passes through
    // the clamp, which is why floating-point intervals get a second test.
    Interval clamped = std::clamp(interval, Interval{0}, std::numeric_limits<Interval>::max());
    if constexpr (std::is_floating_point_v<Interval>)
        if (std::isnan(clamped)) clamped = Interval{0};
    // A negative doXTimes repeats endlessly and zero never calls back. The wait comes before the
    // call, so three repeats at 2 seconds call after about 2, 4 and 6 seconds. A finite repeat
    // with a zero interval makes all its calls in one go.
    for (int counter = 0; doXTimes < 0 || counter < doXTimes;) {
        // Read before the wait, so that the check after the callback can tell whether this round
        // used up a frame.
        const uint64_t frame = engine::Time::FrameCount();
        co_await wait(clamped);
        if (doXTimes >= 0) ++counter;  // an endless repeat keeps no count that could overflow
        Call(callback);
        // An endless repeat whose wait took no frame would never give the frame back.
        if (doXTimes < 0 && engine::Time::FrameCount() == frame) co_await engine::NextFrame{};
    }
}

// A missing condition counts as holding, a missing cancel condition as never cancelling.
bool Holds(const Condition& c) { return !c || c(); }
bool Cancels(const Condition& c) { return c && c(); }
// Zero, a negative value or NaN means no time limit. Infinity stays infinite however much frame
// time is subtracted, so the countdown loops need no separate case.
float TimeoutOf(float timeout) { return timeout > 0.f ? timeout : std::numeric_limits<float>::infinity(); }

// The callback runs when the condition holds and also when the time runs out, and it is not told
// which. With a timeout of 1 and frames of 0.4 seconds, remaining goes 0.6, 0.2, -0.2, so the call
// comes after three frames.
engine::Routine OnCondition(Condition condition, float timeout, Action callback) {
    float remaining = TimeoutOf(timeout);
    while (!Holds(condition) && remaining > 0.f) {
        remaining -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    Call(callback);
}

engine::Routine OnConditionOrCancel(Condition condition, Condition cancelCondition, float timeout, Action callback) {
    float remaining = TimeoutOf(timeout);
    for (;;) {
        // The condition is tested before the time limit and before cancelling, so it is evaluated
        // at every step, even one that ends in a cancel.
        if (Holds(condition) || remaining <= 0.f) {
            // A cancel that holds in the same step wins: the routine still ends, but without the
            // callback.
            if (!Cancels(cancelCondition)) Call(callback);
            co_return;
        }
        if (Cancels(cancelCondition)) co_return;
        remaining -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
}

// Moves the object along a Bezier curve that starts at its current position and ends at the last
// point; the points between pull the curve without necessarily lying on it. With no points, no
// positive time or no object it ends at once and the callback is not run.
engine::Routine Bezier(ObjectRef obj, float time, Action callback, std::vector<engine::Vec3> points) {
    engine::Transform* t = TransformOf(obj);
    if (points.empty() || time <= 0.f || !t) co_return;
    const size_t n = points.size();
    // De Casteljau: level 0 holds the n + 1 control points, each further level one point fewer.
    std::vector<std::vector<engine::Vec3>> levels(n);
    levels[0].reserve(n + 1);
    // The start position is the first control point, so n points give a curve of degree n.
    levels[0].push_back(t->Position());
    levels[0].insert(levels[0].end(), points.begin(), points.end());
    for (size_t k = 1; k < n; ++k) levels[k].resize(n + 1 - k);
    const double start = Now();
    float elapsed = 0.f;
    while (elapsed < time) {
        t = TransformOf(obj);
        if (!t) co_return;
        // Measured from the start rather than summed per frame, so rounding errors do not build
        // up.
        elapsed = static_cast<float>(Now() - start);
        const float f = std::clamp(elapsed / time, 0.f, 1.f);
        // Each level mixes neighbouring points of the level before. With two points, level 0 has
        // three entries and level 1 has two, and the mix of those two below is the position on the
        // curve.
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = 0; j + 1 < levels[i].size(); ++j)
                levels[i + 1][j] = glm::mix(levels[i][j], levels[i][j + 1], f);
        t->SetPosition(glm::mix(levels[n - 1][0], levels[n - 1][1], f));
        co_await engine::NextFrame{};
    }
    t = TransformOf(obj);
    if (!t) co_return;
    // The last loop step already reached this point but then yielded a frame; setting it again
    // makes the object stand exactly there when the callback runs.
    t->SetPosition(levels[0].back());
    Call(callback);
}

// Serves both MoveTo and MoveAndRotateTo. The start pose is read once but the target's pose every
// frame, so a moving target is followed. With a zero or negative time the loop is skipped: the
// object is placed at the target and the callback runs at once.
engine::Routine Move(ObjectRef obj, float time, ObjectRef target, engine::Vec3 offset, Action callback, bool rotate) {
    engine::Transform* t = TransformOf(obj);
    engine::Transform* to = TransformOf(target);
    if (!t || !to) co_return;
    const double start = Now();
    float elapsed = 0.f;
    const engine::Vec3 startPosition = t->Position();
    const engine::Quat startRotation = t->Rotation();
    while (elapsed < time) {
        t = TransformOf(obj);
        to = TransformOf(target);
        if (!t || !to) co_return;
        elapsed = static_cast<float>(Now() - start);
        const float f = elapsed / time;
        // The last step usually overshoots the time, and mix would carry the object past the
        // target without the clamp. QuaternionLerp clamps its own factor, so the rotation takes f
        // as it is.
        t->SetPosition(glm::mix(startPosition, to->Position() + offset, std::clamp(f, 0.f, 1.f)));
        if (rotate) t->SetRotation(QuaternionLerp(startRotation, to->Rotation(), f));
        co_await engine::NextFrame{};
    }
    t = TransformOf(obj);
    to = TransformOf(target);
    if (!t || !to) co_return;
    // The target may have moved during the frame yielded last, so its position is read once more.
    t->SetPosition(to->Position() + offset);
    Call(callback);
}

// Sets the local position to targetPosition scaled by the curve's value, not to a blend from the
// start. The starting local position is only remembered, to be put back at the end. The curve is
// taken by value, so the routine keeps its own copy while it runs.
engine::Routine LocalMove(ObjectRef obj, engine::Vec3 targetPosition, float time, engine::AnimationCurve curve,
                          Action callBack) {
    engine::Transform* t = TransformOf(obj);
    if (!t) co_return;
    // Twice the curve's length, so that with ping-pong wrapping it plays forwards and then
    // backwards. For a curve ending at 1 and a time of 4, elapsed 2 samples the curve at 1, its
    // end, and elapsed 4 samples it at 2, back at its beginning.
    const float curveTime = 2.f * curve.EndTime();
    const double start = Now();
    float elapsed = 0.f;
    const engine::Vec3 startPosition = t->LocalPosition();
    while (elapsed < time) {
        t = TransformOf(obj);
        if (!t) co_return;
        elapsed = static_cast<float>(Now() - start);
        t->SetLocalPosition(targetPosition * curve.Evaluate(elapsed * curveTime / time));
        co_await engine::NextFrame{};
    }
    t = TransformOf(obj);
    if (!t) co_return;
    t->SetLocalPosition(startPosition);
    Call(callBack);
}

// Without a valid host a starter does nothing, so its callback is never called.
bool CanHost(engine::Behaviour* host) { return engine::IsValid(host); }

// The inner routine is built by the caller, so its objects are held weakly from the call on.
engine::Routine Nest(engine::Routine inner) { co_await std::move(inner); }

}  // namespace

// ---- starters ----

void GenericRoutines::DoAfterTime(float time, Action effect, engine::Behaviour* host) {
    if (CanHost(host)) host->StartRoutine(DoAfterTimeRoutine(time, std::move(effect)));
}

void GenericRoutines::DoAfterRealTime(float time, Action effect, engine::Behaviour* host) {
    if (CanHost(host)) host->StartRoutine(DoAfterRealTimeRoutine(time, std::move(effect)));
}

void GenericRoutines::Interpolate(engine::Transform* obj, float time, Action callback, engine::Behaviour* host,
                                  std::vector<engine::Vec3> points) {
    if (CanHost(host)) host->StartRoutine(InterpolateRoutine(obj, time, std::move(callback), std::move(points)));
}

// Reads the positions once, at the call, so points that move later do not bend the curve. Null
// entries are skipped; if none are left, the routine ends without the callback.
void GenericRoutines::Interpolate(engine::Transform* obj, float time, Action callback, engine::Behaviour* host,
                                  const std::vector<engine::Transform*>& points) {
    if (!CanHost(host)) return;
    std::vector<engine::Vec3> positions;
    positions.reserve(points.size());
    for (auto* p : points)
        if (p) positions.push_back(p->Position());
    host->StartRoutine(InterpolateRoutine(obj, time, std::move(callback), std::move(positions)));
}

void GenericRoutines::MoveTo(engine::Transform* obj, float time, engine::Transform* target, engine::Vec3 offset,
                             Action callback, engine::Behaviour* host) {
    if (CanHost(host)) host->StartRoutine(MoveToRoutine(obj, time, target, offset, std::move(callback)));
}

void GenericRoutines::MoveTo(engine::Transform* obj, float time, engine::Transform* target, Action callback,
                             engine::Behaviour* host) {
    MoveTo(obj, time, target, engine::Vec3(0.f), std::move(callback), host);
}

void GenericRoutines::MoveAndRotateTo(engine::Transform* obj, float time, engine::Transform* target, Action callback,
                                      engine::Behaviour* host) {
    if (CanHost(host))
        host->StartRoutine(MoveAndRotateToRoutine(obj, time, target, engine::Vec3(0.f), std::move(callback)));
}

// ---- routines ----

engine::Routine GenericRoutines::WaitForSecondsRoutine(float seconds) { return WaitSeconds(seconds); }
engine::Routine GenericRoutines::WaitForSecondsRealtimeRoutine(float seconds) { return WaitRealSeconds(seconds); }
engine::Routine GenericRoutines::WaitForFramesRoutine(int frames) { return WaitFrames(frames); }
engine::Routine GenericRoutines::WaitForTicksRoutine(int ticks) { return WaitTicks(ticks); }

engine::Routine GenericRoutines::DoAfterTimeRoutine(float time, Action effect) {
    return AfterSeconds(time, std::move(effect));
}
engine::Routine GenericRoutines::DoAfterRealTimeRoutine(float time, Action effect) {
    return AfterRealSeconds(time, std::move(effect));
}
engine::Routine GenericRoutines::DoAfterXFramesRoutine(int frames, Action callback) {
    return AfterFrames(frames, std::move(callback));
}
engine::Routine GenericRoutines::DoAfterXTicksRoutine(int ticks, Action callback) {
    return AfterTicks(ticks, std::move(callback));
}
// Waits one frame even if called early in the current one, so the callback never runs within the
// call itself.
engine::Routine GenericRoutines::DoNextFrameRoutine(Action callback) { return AfterFrames(1, std::move(callback)); }
engine::Routine GenericRoutines::DoNextTickRoutine(Action callback) { return AfterTicks(1, std::move(callback)); }

engine::Routine GenericRoutines::DoEveryXSecondsRoutine(float interval, Action callback, int doXTimes) {
    // Repeat clamps the interval before passing it to this function, so the wait never sees a
    // negative one. The interval's type also decides whether the NaN test is compiled in.
    return Repeat(interval, std::move(callback), doXTimes, [](float s) { return WaitSeconds(s); });
}
engine::Routine GenericRoutines::DoEveryXFramesRoutine(int frameInterval, Action callback, int doXTimes) {
    return Repeat(frameInterval, std::move(callback), doXTimes, [](int f) { return WaitFrames(f); });
}
engine::Routine GenericRoutines::DoEveryXTicksRoutine(int tickInterval, Action callback, int doXTimes) {
    return Repeat(tickInterval, std::move(callback), doXTimes, [](int t) { return WaitTicks(t); });
}

engine::Routine GenericRoutines::CallbackOnCondition(Condition condition, float timeout, Action callback) {
    return OnCondition(std::move(condition), timeout, std::move(callback));
}
engine::Routine GenericRoutines::CallbackOnCondition(Condition condition, Condition cancelCondition, float timeout,
                                                     Action callback) {
    return OnConditionOrCancel(std::move(condition), std::move(cancelCondition), timeout, std::move(callback));
}

engine::Routine GenericRoutines::InterpolateRoutine(engine::Transform* obj, float time, Action callback,
                                                    std::vector<engine::Vec3> points) {
    // A plain function, not a coroutine: the raw pointer is turned into a weak reference during
    // the call and is not kept in the suspended routine.
    return Bezier(RefOf(obj), time, std::move(callback), std::move(points));
}
engine::Routine GenericRoutines::MoveToRoutine(engine::Transform* obj, float time, engine::Transform* target,
                                               engine::Vec3 offset, Action callback) {
    return Move(RefOf(obj), time, RefOf(target), offset, std::move(callback), false);
}
engine::Routine GenericRoutines::MoveAndRotateToRoutine(engine::Transform* obj, float time, engine::Transform* target,
                                                        engine::Vec3 offset, Action callback) {
    return Move(RefOf(obj), time, RefOf(target), offset, std::move(callback), true);
}
engine::Routine GenericRoutines::LocalMoveRoutine(engine::Transform* obj, engine::Vec3 targetPosition, float time,
                                                  engine::AnimationCurve& curve, Action callBack) {
    // Must come before the curve is copied into LocalMove, whose doubled curve time relies on this
    // mode. It is written to the caller's own curve and stays set there afterwards.
    curve.postWrapMode = engine::CurveWrapMode::PingPong;
    return LocalMove(RefOf(obj), targetPosition, time, curve, std::move(callBack));
}

// ---- wrappers ----

engine::Routine GenericRoutines::DoAfterTime(float time, Action effect) {
    // Unlike the starter of the same name, this takes no host and starts nothing on one; the
    // caller gets the routine to run or await.
    return Nest(DoAfterTimeRoutine(time, std::move(effect)));
}
engine::Routine GenericRoutines::DoAfterRealTime(float time, Action effect) {
    return Nest(DoAfterRealTimeRoutine(time, std::move(effect)));
}
engine::Routine GenericRoutines::WaitForSeconds(float seconds) { return Nest(WaitForSecondsRoutine(seconds)); }
engine::Routine GenericRoutines::WaitForSecondsRealtime(float seconds) {
    return Nest(WaitForSecondsRealtimeRoutine(seconds));
}
engine::Routine GenericRoutines::Interpolate(engine::Transform* obj, float time, Action callback,
                                             std::vector<engine::Vec3> points) {
    return Nest(InterpolateRoutine(obj, time, std::move(callback), std::move(points)));
}
engine::Routine GenericRoutines::MoveTo(engine::Transform* obj, float time, engine::Transform* target,
                                        engine::Vec3 offset, Action callback) {
    return Nest(MoveToRoutine(obj, time, target, offset, std::move(callback)));
}
engine::Routine GenericRoutines::MoveAndRotateTo(engine::Transform* obj, float time, engine::Transform* target,
                                                 engine::Vec3 offset, Action callback) {
    return Nest(MoveAndRotateToRoutine(obj, time, target, offset, std::move(callback)));
}

}  // namespace Quenlo::Utils
