// Simple clip playback for objects without an animator controller: plays one of its clips by name,
// applying the clip's tracks and delivering its events, until a non-looping clip ends or it is stopped.
//
// Registered type: "Animation".
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Behaviour {
public:
    std::vector<AnimationClip> clips;  // authored
    std::string clip;                  // authored: the default clip's name (empty: the first clip)
    bool playAutomatically = true;     // authored: play the default clip when enabled

    // Plays the default clip from its start; false without clips.
    bool Play();
    // Plays the named clip from its start; an unknown name is reported and returns false.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Empty when nothing plays.
    const std::string& PlayingClip() const;
    // Seconds since the playing clip started.
    double Time() const { return time_; }

    void Advance(double dt);

    static void Describe(Schema<Animation>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int playing_ = -1;
    double time_ = 0.0;
    std::set<std::string> reportedEvents_;
    std::set<std::string> reportedTracks_;
};

}  // namespace engine
