/*
 * Turns a list of authored steps into live tweens and drives them as one group. Build makes one
 * tween per usable step and keeps the handles, so later calls can pause, rewind or replay the same
 * tweens. Play and Restart build when there are no handles or one has gone inactive. A shared
 * count of finished tweens decides when the group's completion event is raised, so whatever sends
 * the tweens back to their start must also reset that count.
 */
#include "engine/tween/TweenPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine {

void TweenStep::Describe(Schema<TweenStep>& s) {
    s.Field("type", &TweenStep::type)
        .Field("target", &TweenStep::target)
        .Field("endValue", &TweenStep::endValue)
        .Field("endColor", &TweenStep::endColor)
        .Field("relative", &TweenStep::relative)
        .Field("duration", &TweenStep::duration)
        .Field("delay", &TweenStep::delay)
        .Field("ease", &TweenStep::ease)
        .Field("loops", &TweenStep::loops)
        .Field("loopType", &TweenStep::loopType)
        .Field("rotateMode", &TweenStep::rotateMode)
        .Field("jumpPower", &TweenStep::jumpPower)
        .Field("jumps", &TweenStep::jumps)
        .Field("vibrato", &TweenStep::vibrato)
        .Field("elasticity", &TweenStep::elasticity)
        .Field("unscaledTime", &TweenStep::unscaledTime);
}

// Only authored fields are listed; the tween handles and the completion count are runtime state
// that Build makes anew.
void TweenPlayer::Describe(Schema<TweenPlayer>& s) {
    s.Field("steps", &TweenPlayer::steps).Field("playOnEnable", &TweenPlayer::playOnEnable);
    s.Method("Play", &TweenPlayer::Play)
        .Method("Rewind", &TweenPlayer::Rewind)
        .Method("Restart", &TweenPlayer::Restart)
        .Method("Pause", &TweenPlayer::Pause)
        .Method("Complete", &TweenPlayer::Complete);
}

void TweenPlayer::Build() {
    // Killing without completing leaves the targets at their current values, and the new tweens
    // read their start from there.
    for (auto& t : tweens_) t.Kill();
    tweens_.clear();
    completed_ = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TweenStep& step = steps[i];
        // A target that was never assigned means the player's own object, while one that was
        // assigned but has since been destroyed gives null. Without this distinction a lost target
        // would make the step animate the player itself.
        SceneObject* target = step.target.WasAssigned() ? step.target.Get() : &Owner();
        if (!target) {
            Log::Warning("Tween player on '{}': step {} has a target that no longer exists and is skipped",
                         Owner().Name(), i);
            continue;
        }
        Transform& tr = target->GetTransform();
        const Vec3& v = step.endValue;
        Tween tween;
        switch (step.type) {
            case TweenStepType::Move:
                tween = Tweens::Move(tr, v, step.duration);
                break;
            case TweenStepType::LocalMove:
                tween = Tweens::LocalMove(tr, v, step.duration);
                break;
            case TweenStepType::Scale:
                tween = Tweens::Scale(tr, v, step.duration);
                break;
            case TweenStepType::PunchScale:
                tween = Tweens::PunchScale(tr, v, step.duration, step.vibrato, step.elasticity);
                break;
            case TweenStepType::PunchPosition:
                tween = Tweens::PunchPosition(tr, v, step.duration, step.vibrato, step.elasticity);
                break;
            case TweenStepType::ShakePosition:
                tween = Tweens::ShakePosition(tr, step.duration, v, step.vibrato);
                break;
            case TweenStepType::Rotate:
                tween = Tweens::Rotate(tr, v, step.duration, step.rotateMode);
                break;
            case TweenStepType::LocalRotate:
                tween = Tweens::LocalRotate(tr, v, step.duration, step.rotateMode);
                break;
            case TweenStepType::Jump:
                tween = Tweens::Jump(tr, v, step.jumpPower, step.jumps, step.duration);
                break;
            case TweenStepType::Fade: {
                AlphaTarget* alpha = nullptr;
                // Takes the first alpha target, replaced only by one that fades its whole subtree
                // when the current pick does not. With a graphic listed before a canvas group, the
                // group wins; of two groups, the first stays.
                for (auto* a : target->GetComponents<AlphaTarget>())
                    if (!alpha || (a->FadesSubtree() && !alpha->FadesSubtree())) alpha = a;
                if (!alpha) {
                    Log::Warning("Tween player on '{}': step {} fades '{}', which has no alpha to fade; skipped",
                                 Owner().Name(), i, target->Name());
                    // Leaves the switch and moves on to the next step, so no empty handle is
                    // stored. An empty handle reads inactive and would make Built fail every time.
                    continue;
                }
                tween = Tweens::Fade(*alpha, v.x, step.duration);
                break;
            }
            case TweenStepType::Color: {
                auto* tint = target->GetComponent<ColorTarget>();
                if (!tint) {
                    Log::Warning("Tween player on '{}': step {} colours '{}', which has no colour to change; skipped",
                                 Owner().Name(), i, target->Name());
                    continue;
                }
                tween = Tweens::ColorTo(*tint, step.endColor, step.duration);
                break;
            }
        }
        // Settings shared by all step types. Auto-kill is off so that finished tweens can be
        // rewound and restarted, and the link stops them once the player is destroyed, since the
        // callback captures it.
        tween.SetEase(step.ease)
            .SetDelay(step.delay)
            .SetLoops(step.loops, step.loopType)
            .SetRelative(step.relative)
            .SetUnscaled(step.unscaledTime)
            .SetAutoKill(false)
            .SetLink(this)
            .OnComplete([this] {
                // Compares with the tweens made, not the steps authored: with four steps and one
                // skipped, the third completion raises the event.
                if (++completed_ == tweens_.size()) OnComplete.Invoke();
            });
        tweens_.push_back(tween);
    }
}

// One inactive handle, such as a tween whose target was destroyed, is enough to force a full
// rebuild.
bool TweenPlayer::Built() const {
    if (tweens_.empty()) return false;
    for (auto& t : tweens_)
        if (!t.IsActive()) return false;
    return true;
}

void TweenPlayer::Play() {
    if (!Built()) return Build();
    // Checked before resuming, because playing a completed tween leaves it completed.
    if (IsComplete()) return Restart();
    for (auto& t : tweens_) t.Play();
}

void TweenPlayer::Rewind() {
    completed_ = 0;
    for (auto& t : tweens_) t.Rewind();
}

void TweenPlayer::Restart() {
    if (!Built()) return Build();
    // Without the reset, a second run of three tweens would count from 4 to 6 and never match 3.
    completed_ = 0;
    for (auto& t : tweens_) t.Restart();
}

void TweenPlayer::Pause() {
    for (auto& t : tweens_) t.Pause();
}

void TweenPlayer::Complete() {
    for (auto& t : tweens_) t.Complete();
}

bool TweenPlayer::IsPlaying() const {
    for (auto& t : tweens_)
        if (t.IsPlaying()) return true;
    return false;
}

bool TweenPlayer::IsComplete() const {
    // An empty list would otherwise pass the loop and read as complete before anything was built.
    if (tweens_.empty()) return false;
    for (auto& t : tweens_)
        if (!t.IsComplete()) return false;
    return true;
}

void TweenPlayer::OnEnable() {
    // Restart rather than Play, so a group paused halfway begins again instead of resuming.
    if (playOnEnable) Restart();
}

void TweenPlayer::OnDestroy() {
    for (auto& t : tweens_) t.Kill();
    tweens_.clear();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::TweenPlayer, "TweenPlayer", engine::Behaviour)
