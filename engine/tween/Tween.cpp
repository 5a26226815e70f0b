/*
 * Changes values over time: transforms, alpha, colours or values behind getters and setters. A
 * starting function packs a capture and an apply callback into a shared core, hands the core to
 * the system's list and returns a handle that only observes it. Once per frame the system advances
 * its cores by scaled or unscaled time; a core waits out its delay, captures its start values
 * once, then applies eased progress until its loops are done. Killing only sets a flag, and the
 * core leaves the list at the end of the next pass. Callbacks may pause, kill or start tweens in
 * the middle of a pass, so the code checks its flags again after running them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace detail {

// The state and rules of one tween. The system's list owns it; handles hold weak pointers and go
// dead when it is dropped. Three flags drive it: started means the start values are captured,
// complete means it ran to its end and can be rewound, and killed is final.
struct TweenCore {
    Ref<Object> target;
    Ref<Object> link;
    TweenBehaviour behaviour;
    float duration = 0.f;
    float delay = 0.f;
    float delayLeft = 0.f;
    double position = 0.0;  // seconds run since the start, over all loops
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    // Wins over ease whenever it is set.
    std::function<float(float)> customEase;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool killed = false;
    uint64_t createdFrame = 0;
    std::function<void()> onComplete, onUpdate, onKill;

    // A reference that was never assigned does not count as gone, so a tween without a link is not
    // stopped for lacking one.
    bool TargetGone() const { return (target.WasAssigned() && !target) || (link.WasAssigned() && !link); }

    // Stops for good without callbacks: what it would call may belong to the object that died.
    void KillSilently() {
        killed = true;
        playing = false;
    }

    // False when the target is gone (the tween is then killed silently).
    bool EnsureStarted() {
        if (TargetGone()) {
            KillSilently();
            return false;
        }
        if (!started) {
            // Capture waits until the first progress after the delay, so the tween starts from
            // where the object is then, not from where it was when the tween was made. The flag is
            // not cleared by Rewind, so later runs reuse the same start values, and changing
            // relative after this point has no effect.
            started = true;
            if (behaviour.capture) behaviour.capture(relative);
        }
        return true;
    }

    double Total() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(loops) * duration;
    }

    // On odd Yoyo loops time is mirrored before easing, so the way back retraces the same curve:
    // linear 0.25 in loop 1 gives t 0.75. The loop index reaches the behaviour only for
    // Incremental; the other loop types pass 0 and so repeat the same range.
    void ApplyAt(int loop, float linear) {
        bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
        float t = backwards ? 1.f - linear : linear;
        float eased = customEase ? customEase(t) : EaseValue(ease, t);
        if (behaviour.apply) behaviour.apply(eased, t, loopType == LoopType::Incremental ? loop : 0);
    }

    void ApplyEnd() {
        // Loop indexes start at 0, so three loops end in loop 2. A Yoyo tween with two loops ends
        // in loop 1, which runs backwards, and so finishes at its start value. Endless and zero
        // loops use loop 0.
        int last = loops < 0 ? 0 : std::max(loops, 1) - 1;
        ApplyAt(last, 1.f);
    }

    void Finish() {
        // The flags are set before the callback so that onComplete may restart the tween: Rewind
        // clears complete, and the test below then spares the tween from the automatic kill.
        complete = true;
        playing = false;
        if (onComplete) onComplete();
        if (autoKill && complete && !killed) Kill(false);
    }

    void Advance(double dt, uint64_t frame) {
        if (killed) return;
        // Checked before the playing flag, so a paused tween whose object died is dropped too.
        if (TargetGone()) return KillSilently();
        // A tween does not move in the frame that made it, so it is not charged for time that
        // passed before it existed.
        if (!playing || complete || frame == createdFrame) return;
        if (delayLeft > 0.f) {
            if (dt < delayLeft) {
                delayLeft -= static_cast<float>(dt);
                return;
            }
            // The part of the frame beyond the delay goes into the tween: with 0.1 s left and a
            // step of 0.25 s, it runs 0.15 s at once.
            dt -= delayLeft;
            delayLeft = 0.f;
        }
        if (!EnsureStarted()) return;
        // Without a length there is nothing to divide by, so the end is applied straight away.
        // This also finishes an endless tween of zero duration.
        if (duration <= 0.f || loops == 0) {
            ApplyEnd();
            if (onUpdate) onUpdate();
            if (!killed && playing) Finish();
            return;
        }
        position += dt;
        double total = Total();
        // The small margin keeps rounding in the summed steps from costing an extra frame at the
        // end. An endless tween has an infinite total and never gets here.
        if (position + 1e-9 >= total) {
            position = total;
            ApplyEnd();
            if (onUpdate) onUpdate();
            // onUpdate may have killed, paused or completed the tween; finishing regardless would
            // run onComplete after a kill or twice. If it was paused, the position stays at the
            // total and the next advance after Play finishes it.
            if (!killed && playing && !complete) Finish();
            return;
        }
        // Whole loops done, then the fraction of the current one: position 5 with duration 2 gives
        // 2 loops and linear 0.5. The cap on the next call keeps the conversion to int in range
        // for a very long run.
        double loopsDone = std::floor(position / duration);
        float linear = static_cast<float>((position - loopsDone * duration) / duration);
        ApplyAt(static_cast<int>(std::min(loopsDone, 1e9)), linear);
        if (onUpdate) onUpdate();
    }

    // Jumps to the end, skipping what is left of the delay and without calling onUpdate. A tween
    // that had not started captures its start values first, since the end of a relative tween
    // depends on them.
    void Complete() {
        if (killed || complete || !EnsureStarted()) return;
        delayLeft = 0.f;
        ApplyEnd();
        // An endless tween has no total, so it counts as having run one loop, matching the loop 0
        // end applied above.
        position = loops < 0 ? duration : Total();
        Finish();
    }

    void Rewind() {
        if (killed) return;
        // Before the start there are no captured values to put back, so only the timing is reset.
        if (started) {
            if (TargetGone()) return KillSilently();
            ApplyAt(0, 0.f);
        }
        position = 0.0;
        // The full delay is armed again, and the tween stays paused until Play or Restart.
        delayLeft = delay;
        complete = false;
        playing = false;
    }

    void Kill(bool completeFirst) {
        if (killed) return;
        if (completeFirst && !complete) {
            bool keep = autoKill;
            // Held off so that Finish leaves the kill to this call, which then goes through even
            // when onComplete restarts the tween.
            autoKill = false;
            Complete();
            autoKill = keep;
            // Complete kills the tween silently if its target is gone, and onComplete may kill it
            // too; going on would run onKill when it should stay silent, or a second time.
            if (killed) return;
        }
        // Set before onKill, so a Kill from inside the callback returns at once.
        killed = true;
        playing = false;
        if (onKill) onKill();
    }
};

// Registers the core with the current runtime's system, which becomes its owner. The handle is
// made before the core is moved away, and dropping the handle does not stop the tween.
Tween MakeTween(const Object* target, float duration, TweenBehaviour behaviour) {
    auto core = std::make_shared<TweenCore>();
    core->target.Reset(const_cast<Object*>(target));
    core->duration = duration;
    core->behaviour = std::move(behaviour);
    core->createdFrame = Time::FrameCount();
    Tween handle{std::weak_ptr<TweenCore>(core)};
    Runtime::Current().Service<TweenSystem>().Add(std::move(core));
    return handle;
}

}  // namespace detail

// ---- the handle ----

#define TWEEN_CORE_OR(ret)    \
    auto core = core_.lock(); \
    if (!core || core->killed) return ret

// Like the other setters, does nothing on a dead or killed tween and still returns the handle, so
// a chain of calls can go on.
Tween& Tween::SetEase(Ease ease) {
    TWEEN_CORE_OR(*this);
    core->ease = ease;
    // Cleared because a custom ease would otherwise keep overriding the named one.
    core->customEase = nullptr;
    return *this;
}
Tween& Tween::SetEase(std::function<float(float)> ease) {
    TWEEN_CORE_OR(*this);
    core->customEase = std::move(ease);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    TWEEN_CORE_OR(*this);
    // Negative counts all mean endless. Zero is kept, and Advance treats it as a tween that ends
    // at once.
    core->loops = loops < 0 ? -1 : loops;
    core->loopType = type;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    TWEEN_CORE_OR(*this);
    core->delay = std::max(0.f, seconds);
    // Before the start this begins the whole wait anew, even if part of it had passed. Once
    // started, the new delay counts only from the next Rewind or Restart.
    if (!core->started) core->delayLeft = core->delay;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    TWEEN_CORE_OR(*this);
    core->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    TWEEN_CORE_OR(*this);
    core->relative = relative;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    TWEEN_CORE_OR(*this);
    // With false, a finished tween stays in the system's list so that it can be rewound or
    // restarted; it leaves only when killed or when its target or link dies.
    core->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetLink(const Object* link) {
    TWEEN_CORE_OR(*this);
    core->link.Reset(const_cast<Object*>(link));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    TWEEN_CORE_OR(*this);
    core->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    TWEEN_CORE_OR(*this);
    core->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    TWEEN_CORE_OR(*this);
    core->onKill = std::move(fn);
    return *this;
}

void Tween::Pause() {
    TWEEN_CORE_OR();
    core->playing = false;
}
void Tween::Play() {
    TWEEN_CORE_OR();
    // A finished tween needs Rewind or Restart first, since Advance ignores a complete one.
    if (!core->complete) core->playing = true;
}
void Tween::Rewind() {
    TWEEN_CORE_OR();
    core->Rewind();
}
void Tween::Restart() {
    TWEEN_CORE_OR();
    core->Rewind();
    // Rewind kills the tween silently when its target is gone, and a killed tween must not be
    // marked as playing.
    if (!core->killed) core->playing = true;
}
void Tween::Complete() {
    TWEEN_CORE_OR();
    core->Complete();
}
void Tween::Kill(bool complete) {
    TWEEN_CORE_OR();
    core->Kill(complete);
}

bool Tween::IsActive() const {
    auto core = core_.lock();
    // The target is checked here as well because the killed flag is only set the next time the
    // core notices the death.
    return core && !core->killed && !core->TargetGone();
}
bool Tween::IsPlaying() const {
    auto core = core_.lock();
    // IsActive is false for a dropped core, which keeps the null pointer from being read.
    return IsActive() && core->playing && !core->complete;
}
bool Tween::IsComplete() const {
    auto core = core_.lock();
    // A tween that kills itself on completion reports true only until the system's sweep drops it;
    // after that the handle reads false.
    return core && core->complete;
}
float Tween::Duration() const {
    auto core = core_.lock();
    return core ? core->duration : 0.f;
}
float Tween::Elapsed() const {
    auto core = core_.lock();
    return core ? static_cast<float>(core->position) : 0.f;
}
// The margin keeps a position a hair under a loop boundary from losing that loop. With no duration
// to divide by, a finished tween reports its loop count, at least 1, and an unfinished one 0.
int Tween::CompletedLoops() const {
    auto core = core_.lock();
    if (!core || core->duration <= 0.f) return core && core->complete ? std::max(core->loops, 1) : 0;
    return static_cast<int>(std::floor(core->position / core->duration + 1e-9));
}

#undef TWEEN_CORE_OR

// ---- the system ----

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
TweenSystem::~TweenSystem() { runtime_.RemoveSystem(this); }

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) { tweens_.push_back(std::move(core)); }

// Paused tweens count, and so do finished ones that were kept. Those whose target died do not,
// even though they are still in the list.
size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens_) n += t->killed || t->TargetGone() ? 0 : 1;
    return n;
}

void TweenSystem::Animate(float) {
    const auto& clock = runtime_.Clock();
    const uint64_t frame = clock.frameCount;
    // Tweens started by a callback during this pass wait for the next frame.
    const size_t count = tweens_.size();
    // The second test covers a callback that makes the list shorter during the pass.
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A copy of the pointer, not a reference: a callback that starts a tween can make the
        // vector reallocate, and the core must outlive its own callbacks.
        auto core = tweens_[i];
        core->Advance(core->unscaled ? clock.unscaledDeltaTime : clock.deltaTime, frame);
    }
    // Removal waits until here so that indexes stay valid during the pass.
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) { return t->killed; });
}

// ---- starting tweens ----

namespace {

// A tween on a transform: the behaviour reaches the transform through a Ref to its object.
Tween TransformTween(Transform& t, float duration, std::function<void(Transform&, bool)> capture,
                     std::function<void(Transform&, float, float, int)> apply) {
    Ref<SceneObject> owner(&t.Owner());
    return detail::MakeTween(&t.Owner(), duration,
                             {[owner, capture](bool relative) {
                                  if (auto* o = owner.Get()) capture(o->GetTransform(), relative);
                              },
                              [owner, apply](float eased, float linear, int loop) {
                                  if (auto* o = owner.Get()) apply(o->GetTransform(), eased, linear, loop);
                              }});
}

// Held by shared pointer, so that the capture and apply callbacks of one tween work on the same
// values.
struct VecState {
    Vec3 start{0.f}, end{0.f};
};

// Swings that die out: `swings` half waves, the backward ones scaled by elasticity.
float PunchWave(float t, int swings, float elasticity) {
    // With 2 swings, elasticity 0.5 and t 0.75, the sine is -1, scaled to -0.5, and the fade of
    // 0.25 makes it -0.125. The fade reaches 0 at t 1, which brings the value back to its start.
    float osc = std::sin(std::numbers::pi_v<float> * static_cast<float>(std::max(swings, 1)) * t);
    if (osc < 0.f) osc *= std::clamp(elasticity, 0.f, 1.f);
    return osc * (1.f - t);
}

// Follows the linear time and ignores the eased value, so setting an ease does not change a punch.
// Relative and the loop index have no effect either.
Tween Punch(Transform& t, bool scale, const Vec3& punch, float duration, int vibrato, float elasticity) {
    auto state = std::make_shared<VecState>();
    return TransformTween(
        t, duration,
        [state, scale](Transform& tr, bool) { state->start = scale ? tr.LocalScale() : tr.LocalPosition(); },
        [state, scale, punch, vibrato, elasticity](Transform& tr, float, float linear, int) {
            Vec3 v = state->start + punch * PunchWave(linear, vibrato, elasticity);
            if (scale)
                tr.SetLocalScale(v);
            else
                tr.SetLocalPosition(v);
        });
}

Tween RotateTween(Transform& t, bool local, const Vec3& euler, float duration, RotateMode mode) {
    struct State {
        Quat start{1.f, 0.f, 0.f, 0.f}, end{1.f, 0.f, 0.f, 0.f};
        Vec3 startEuler{0.f}, endEuler{0.f};
    };
    auto state = std::make_shared<State>();
    return TransformTween(
        t, duration,
        [state, local, euler](Transform& tr, bool relative) {
            state->start = local ? tr.LocalRotation() : tr.Rotation();
            // Multiplying on the right turns the object about its own axes as they stand at the
            // start.
            state->end = relative ? state->start * QuatFromEuler(euler) : QuatFromEuler(euler);
            state->startEuler = EulerFromQuat(state->start);
            state->endEuler = relative ? state->startEuler + euler : euler;
        },
        [state, local, mode](Transform& tr, float eased, float, int loop) {
            Quat q;
            if (mode == RotateMode::FastBeyond360) {
                // Going through the angles keeps full turns: 720 degrees spins twice, whereas as a
                // quaternion it equals no turn at all.
                q = QuatFromEuler(detail::TweenLerp(state->startEuler, state->endEuler, eased, loop));
            } else {
                Quat delta = glm::inverse(state->start) * state->end;
                // A quaternion and its negative are the same rotation; flipping the sign picks the
                // shorter way, so a turn of 270 degrees runs as 90 the other way.
                if (glm::dot(state->start, state->end) < 0.f) delta = -delta;
                float angle = glm::angle(delta);
                // A turn of almost nothing has no usable axis, so a fixed one stands in.
                Vec3 axis = angle > 1e-6f ? glm::axis(delta) : kUp;
                // Incremental loops keep adding the whole turn: with an angle of 90 degrees, loop
                // 2 at eased 0.5 stands at 225.
                q = state->start * glm::angleAxis(angle * (static_cast<float>(loop) + eased), axis);
            }
            if (local)
                tr.SetLocalRotation(q);
            else
                tr.SetRotation(q);
        });
}

}  // namespace

Tween Tweens::Move(Transform& t, const Vec3& to, float duration) {
    auto state = std::make_shared<VecState>();
    return TransformTween(
        t, duration,
        [state, to](Transform& tr, bool relative) {
            state->start = tr.Position();
            // A relative target is an offset from the captured world position; otherwise it is the
            // position itself.
            state->end = relative ? state->start + to : to;
        },
        [state](Transform& tr, float eased, float, int loop) {
            tr.SetPosition(detail::TweenLerp(state->start, state->end, eased, loop));
        });
}

Tween Tweens::LocalMove(Transform& t, const Vec3& to, float duration) {
    auto state = std::make_shared<VecState>();
    return TransformTween(
        t, duration,
        [state, to](Transform& tr, bool relative) {
            state->start = tr.LocalPosition();
            state->end = relative ? state->start + to : to;
        },
        [state](Transform& tr, float eased, float, int loop) {
            tr.SetLocalPosition(detail::TweenLerp(state->start, state->end, eased, loop));
        });
}

Tween Tweens::Scale(Transform& t, const Vec3& to, float duration) {
    auto state = std::make_shared<VecState>();
    return TransformTween(
        t, duration,
        [state, to](Transform& tr, bool relative) {
            state->start = tr.LocalScale();
            // Relative scaling adds and does not multiply: from 2, a target of 1 ends at 3.
            state->end = relative ? state->start + to : to;
        },
        [state](Transform& tr, float eased, float, int loop) {
            tr.SetLocalScale(detail::TweenLerp(state->start, state->end, eased, loop));
        });
}

Tween Tweens::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, true, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, false, punch, duration, vibrato, elasticity);
}

Tween Tweens::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato) {
    struct State {
        Vec3 start{0.f};
        std::vector<Vec3> points;  // offsets at evenly spaced times, zero at both ends
    };
    auto state = std::make_shared<State>();
    // Its own generator: a shake must not move the game's seeded random sequence.
    uint64_t seed = Runtime::Current().Service<TweenSystem>().NextSeed();
    int shakes = std::max(vibrato, 1);
    return TransformTween(
        t, duration,
        [state, seed, shakes, strength](Transform& tr, bool) {
            state->start = tr.LocalPosition();
            std::mt19937 gen(static_cast<uint32_t>(seed * 2654435761u));
            std::uniform_real_distribution<float> d(-1.f, 1.f);
            // One point more than there are shakes. The first and last stay zero, so the object
            // starts and ends at rest; a single shake has no inner point and so does not move.
            state->points.assign(static_cast<size_t>(shakes) + 1, Vec3(0.f));
            for (int i = 1; i < shakes; ++i) {
                // Offsets shrink towards the end: with 4 shakes the inner points are scaled by
                // 0.75, 0.5 and 0.25.
                float fade = 1.f - static_cast<float>(i) / static_cast<float>(shakes);
                state->points[static_cast<size_t>(i)] = Vec3(d(gen), d(gen), d(gen)) * strength * fade;
            }
        },
        [state](Transform& tr, float, float linear, int) {
            if (state->points.size() < 2) return;
            float u = std::clamp(linear, 0.f, 1.f) * static_cast<float>(state->points.size() - 1);
            // Five points at linear 0.6 give u 2.4: point 2, with 0.4 of the way to point 3. The
            // limit keeps the next point in range at linear 1, where i is 3 and f is 1.
            size_t i = std::min(static_cast<size_t>(u), state->points.size() - 2);
            float f = u - static_cast<float>(i);
            tr.SetLocalPosition(state->start + state->points[i] + (state->points[i + 1] - state->points[i]) * f);
        });
}

Tween Tweens::Rotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateTween(t, false, eulerDegrees, duration, mode);
}

Tween Tweens::LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateTween(t, true, eulerDegrees, duration, mode);
}

Tween Tweens::Jump(Transform& t, const Vec3& to, float jumpPower, int jumps, float duration) {
    auto state = std::make_shared<VecState>();
    int hops = std::max(jumps, 1);
    return TransformTween(
        t, duration,
        [state, to](Transform& tr, bool relative) {
            state->start = tr.Position();
            state->end = relative ? state->start + to : to;
        },
        [state, jumpPower, hops](Transform& tr, float eased, float linear, int loop) {
            float u = std::clamp(linear, 0.f, 1.f) * static_cast<float>(hops);
            // The fraction within the current hop: 2 hops at linear 0.75 give u 1.5 and s 0.5, the
            // top of the second hop.
            float s = u - std::floor(u);
            if (linear >= 1.f) s = 0.f;
            Vec3 p = detail::TweenLerp(state->start, state->end, eased, loop);
            // The parabola is 0 at both ends of a hop and 1 in its middle, so jumpPower is the
            // height of each hop. Height follows linear time while the travel follows the ease.
            tr.SetPosition(p + kUp * (jumpPower * 4.f * s * (1.f - s)));
        });
}

Tween Tweens::Fade(AlphaTarget& target, float to, float duration) {
    // The callbacks keep this plain pointer, so the same thing is also passed as an Object for the
    // tween to watch. The cast gives null when the target is not an Object.
    AlphaTarget* a = &target;
    return Fade(
        dynamic_cast<const Object*>(&target), [a] { return a->Alpha(); }, [a](float v) { a->SetAlpha(v); }, to,
        duration);
}

Tween Tweens::ColorTo(ColorTarget& target, const Color& to, float duration) {
    ColorTarget* c = &target;
    return Value<Color>(
        dynamic_cast<const Object*>(&target), [c] { return c->TargetColor(); }, [c](Color v) { c->SetTargetColor(v); },
        to, duration);
}

Tween Tweens::Fade(const Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration) {
    return Value<float>(target, std::move(getter), std::move(setter), to, duration);
}

// ---- acting on a target's tweens ----

namespace {
// Runs fn on the live tweens whose target is this object and returns how many it visited, whether
// or not fn changed them. Tweens that are merely linked to the object do not match. Without a
// runtime, a system or a target the result is 0.
template <class Fn>
int ForTarget(const Object* target, Fn&& fn) {
    auto* rt = Runtime::CurrentOrNull();
    auto* system = rt ? rt->FindService<TweenSystem>() : nullptr;
    if (!system || !target) return 0;
    int n = 0;
    system->ForEachActive([&](detail::TweenCore& c) {
        // Checked at each visit because callbacks run by fn on an earlier tween may have killed
        // this one.
        if (c.killed || c.target.Get() != target) return;
        fn(c);
        ++n;
    });
    return n;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    return ForTarget(target, [&](detail::TweenCore& c) { c.Kill(complete); });
}
int Tweens::Kill(const Transform& target, bool complete) { return Kill(&target.Owner(), complete); }
int Tweens::Complete(const Object* target) {
    return ForTarget(target, [](detail::TweenCore& c) { c.Complete(); });
}
int Tweens::Pause(const Object* target) {
    return ForTarget(target, [](detail::TweenCore& c) { c.playing = false; });
}
int Tweens::Play(const Object* target) {
    return ForTarget(target, [](detail::TweenCore& c) {
        if (!c.complete) c.playing = true;
    });
}
bool Tweens::IsTweening(const Object* target) {
    return ForTarget(target, [](detail::TweenCore&) {}) > 0;
}

int Tweens::KillAll(bool complete) {
    auto* rt = Runtime::CurrentOrNull();
    auto* system = rt ? rt->FindService<TweenSystem>() : nullptr;
    if (!system) return 0;
    int n = 0;
    system->ForEachActive([&](detail::TweenCore& c) {
        // A tween already killed by another one's callback is passed over and not counted.
        if (c.killed) return;
        c.Kill(complete);
        ++n;
    });
    return n;
}

size_t Tweens::ActiveCount() {
    auto* rt = Runtime::CurrentOrNull();
    auto* system = rt ? rt->FindService<TweenSystem>() : nullptr;
    return system ? system->ActiveCount() : 0;
}

void Tweens::SetCapacity(size_t tweens) { Runtime::Current().Service<TweenSystem>().Reserve(tweens); }

}  // namespace engine
