// Tweens: timed changes of a value (a transform's position, scale or rotation, or any value through a
// getter and setter) with easing, delays, loops and callbacks, advanced in the frame's animation phase.
//
//   Tweens::Scale(t, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//
// A Tween is a weak handle: it stays safe to call after the tween ended or was killed (it then does
// nothing and reads inactive). A tween holds a Ref to its target and stops without callbacks once the
// target is destroyed; SetLink ties it to one more object the same way.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/ColorTargets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop continues from where the last ended
};
inline EnumNames<LoopType> DescribeEnum(LoopType) {
    return {{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}, {LoopType::Incremental, "Incremental"}};
}

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // the Euler angles change linearly, so 360 turns once around
};
inline EnumNames<RotateMode> DescribeEnum(RotateMode) {
    return {{RotateMode::Fast, "Fast"}, {RotateMode::FastBeyond360, "FastBeyond360"}};
}

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // A custom ease from the linear fraction (0..1) to the fraction of the change.
    Tween& SetEase(std::function<float(float)> ease);
    // A keyframed curve as the ease, read from time 0 to its last key (engine::AnimationCurve fits).
    template <class Curve>
    requires requires(const Curve& c, float t) {
        { c.Evaluate(t) } -> std::convertible_to<float>;
        { c.EndTime() } -> std::convertible_to<float>;
    }
    Tween& SetEase(const Curve& curve) {
        return SetEase(std::function<float(float)>([curve](float t) {
            float span = static_cast<float>(curve.EndTime());
            return static_cast<float>(curve.Evaluate(span > 0.f ? t * span : t));
        }));
    }
    // Runs `loops` times; -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Advance on the unscaled clock (keeps running at time scale 0).
    Tween& SetUnscaled(bool unscaled = true);
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // With false the tween is kept after it ends (completed, rewindable); by default it is killed.
    Tween& SetAutoKill(bool autoKill);
    // Stops the tween, without callbacks, once this object is destroyed.
    Tween& SetLink(const Object* link);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // Runs when the tween is killed (also after it completes with auto-kill), not when its target died.
    Tween& OnKill(std::function<void()> fn);

    void Pause();
    // Resumes a paused tween; a completed tween stays completed (use Restart).
    void Play();
    // Back to the start values, paused, delay to run again.
    void Rewind();
    void Restart();
    // Jumps to the end values (the end of the first loop for an endless one) and completes.
    void Complete();
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration() const;
    // Seconds run since the start, over all loops, without the delay.
    float Elapsed() const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

private:
    std::weak_ptr<detail::TweenCore> core_;
};

namespace detail {
// What a tween does: read its start when it starts, then apply the eased fraction (and, for incremental
// loops, the number of loops already run).
struct TweenBehaviour {
    std::function<void(bool relative)> capture;
    std::function<void(float eased, float linear, int loop)> apply;
};
Tween MakeTween(const Object* target, float duration, TweenBehaviour behaviour);

template <class T>
T TweenAdd(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Color>)
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else
        return a + b;
}
// start + (end − start) × (loop + f)
template <class T>
T TweenLerp(const T& a, const T& b, float f, int loop) {
    float k = static_cast<float>(loop) + f;
    if constexpr (std::is_same_v<T, Color>)
        return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
    else
        return a + (b - a) * k;
}
}  // namespace detail

// Starting tweens, and acting on the tweens of a target.
class Tweens {
public:
    static Tween Move(Transform& t, const Vec3& to, float duration);
    static Tween LocalMove(Transform& t, const Vec3& to, float duration);
    static Tween Scale(Transform& t, const Vec3& to, float duration);
    static Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to), duration); }
    // A swing of the local scale by `punch` that dies out and ends where it started; `vibrato` is the number
    // of swings, `elasticity` (0..1) how far it swings back past the start.
    static Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.f);
    static Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.f);
    // Random local offsets up to `strength` that die out and end where it started.
    static Tween ShakePosition(Transform& t, float duration, const Vec3& strength = Vec3(1.f), int vibrato = 10);
    static Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Moves to `to` in `jumps` hops of `jumpPower` height along the world up axis.
    static Tween Jump(Transform& t, const Vec3& to, float jumpPower, int jumps, float duration);

    // Any value through a getter and a setter; `target` (may be null) is what the tween belongs to.
    template <class T>
    static Tween Value(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T to,
                       float duration) {
        struct State {
            T start{}, end{};
        };
        auto state = std::make_shared<State>();
        return detail::MakeTween(target, duration,
                                 {[state, getter, to](bool relative) {
                                      state->start = getter();
                                      state->end = relative ? detail::TweenAdd(state->start, to) : to;
                                  },
                                  [state, setter](float eased, float, int loop) {
                                      setter(detail::TweenLerp(state->start, state->end, eased, loop));
                                  }});
    }
    static Tween Fade(AlphaTarget& target, float to, float duration);
    static Tween ColorTo(ColorTarget& target, const Color& to, float duration);
    static Tween Fade(const Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration);

    // Each returns how many tweens it acted on.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);
    static int Complete(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static size_t ActiveCount();
    // Room for this many tweens before the list grows.
    static void SetCapacity(size_t tweens);
};

}  // namespace engine
