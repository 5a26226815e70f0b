/*
 * Plays one clip at a time on an object, and runs the per-frame advance of these players and of
 * the animators. Play only picks the clip and zeroes its time; pose and events follow when
 * AnimationSystem::Animate calls Advance. Enabling puts a player in the system's list, disabling
 * takes it out.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine {

void Animation::Describe(Schema<Animation>& s) {
    s.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically);
}

// Enabling again restarts the default clip if playAutomatically is set; otherwise playback resumes
// where it was, because OnDisable leaves playing_ and time_ alone.
void Animation::OnEnable() {
    GetRuntime().Service<AnimationSystem>().Add(this);
    if (playAutomatically) Play();
}

void Animation::OnDisable() {
    if (auto* system = GetRuntime().FindService<AnimationSystem>()) system->Remove(this);
}

bool Animation::Play() {
    if (clips.empty()) return false;
    if (clip.empty()) return Play(clips.front().name);
    return Play(clip);
}

// On an unknown name the clip already playing carries on untouched.
bool Animation::Play(std::string_view name) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) {
            playing_ = static_cast<int>(i);
            time_ = 0.0;
            return true;
        }
    Log::Warning("Animation on '{}' has no clip '{}'", Owner().Name(), name);
    return false;
}

void Animation::Stop() {
    playing_ = -1;
    time_ = 0.0;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && static_cast<size_t>(playing_) < clips.size() &&
           clips[static_cast<size_t>(playing_)].name == name;
}

const std::string& Animation::PlayingClip() const {
    static const std::string none;
    if (playing_ < 0 || static_cast<size_t>(playing_) >= clips.size()) return none;
    return clips[static_cast<size_t>(playing_)].name;
}

void Animation::Advance(double dt) {
    if (playing_ < 0) return;
    if (static_cast<size_t>(playing_) >= clips.size()) return Stop();
    if (!(dt > 0.0)) return;
    const AnimationClip& c = clips[static_cast<size_t>(playing_)];
    int playing = playing_;
    std::vector<detail::PassedEvent> passed;
    detail::CollectPassedEvents(c, time_, time_ + dt, passed);
    // The time moves before tracks and handlers run, so a Play or Stop they call keeps its zeroed
    // time_.
    time_ += dt;
    bool ended = !c.loop && time_ >= c.length;
    // Sampling or a handler may destroy this component, so self is tested before members are read
    // again.
    Ref<Animation> self(this);
    if (!detail::SampleTracks(Owner(), c, time_, reportedTracks_)) return;
    if (!self || !IsActiveAndEnabled() || playing_ != playing) return;
    for (auto& p : passed) {
        if (!detail::DeliverEvent(Owner(), p.event, reportedEvents_, c.name)) return;
        if (!self || !IsActiveAndEnabled()) return;
        if (playing_ != playing) return;  // a handler started another clip
    }
    if (ended && playing_ == playing) Stop();
}

// ---- the system's frame ----

void AnimationSystem::Add(Animation* a) { players_.emplace_back(a); }

void AnimationSystem::Remove(Animation* a) {
    std::erase_if(players_, [a](const Ref<Animation>& r) { return !r || r.Get() == a; });
}

void AnimationSystem::Animate(float) {
    // The frame's scaled time in double precision, so clip times add up exactly.
    const double dt = runtime_.Clock().deltaTime;
    auto animators = animators_;
    for (auto& ref : animators)
        if (Animator* a = ref.Get())
            if (a->IsActiveAndEnabled()) a->Advance(dt);
    // Walks a copy, since a track or handler may enable or disable players and so change players_
    // under the loop. Copied after the animators ran, it includes players added by them.
    auto players = players_;
    for (auto& ref : players)
        if (Animation* p = ref.Get())
            if (p->IsActiveAndEnabled()) p->Advance(dt);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Animation, "Animation", engine::Behaviour)
