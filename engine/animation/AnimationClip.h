// Clips as the animation components play them: a length, looping, and events that call named methods on
// the behaviours of the playing object. Also the shared helpers that find the events a step passes and
// deliver them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class SceneObject;

// At `time` seconds into the clip, calls `method` on every component of the object that registers a method of
// that name (Describe's s.Method). The argument given is the one matching the method's argument kind.
struct AnimationEvent {
    float time = 0.f;
    std::string method;
    float floatArgument = 0.f;
    int32_t intArgument = 0;  // also the bool argument (non-zero is true)
    std::string stringArgument;
    Ref<Object> objectArgument;

    static void Describe(Schema<AnimationEvent>& s);
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;

    static void Describe(Schema<AnimationClip>& s);
};

namespace detail {
struct PassedEvent {
    double at;
    AnimationEvent event;
};
// The events of a clip passed while its play time (seconds since it started, not wrapped) moves from `from`
// to `to`: those at `from` included, those at `to` left for the next step; the end of a non-looping clip is
// included once it is reached. Copies, so a handler may change the clip.
void CollectPassedEvents(const AnimationClip& clip, double from, double to, std::vector<PassedEvent>& out);

// Calls the event's method on every component of `owner` that has it. Reports a missing receiver once per
// method name in `reported`. Returns whether the owner is still alive and active afterwards.
bool DeliverEvent(SceneObject& owner, const AnimationEvent& event, std::set<std::string>& reported,
                  std::string_view sourceName);
}  // namespace detail

}  // namespace engine
