// Clips as the animation components play them: a length, looping, tracks that change what is seen (a
// transform's local position, rotation and scale, an object's active flag, a graphic's or renderer's colour)
// sampled from curves, and events that call named methods on the behaviours of the playing object. Also the
// shared helpers that sample the tracks, find the events a step passes and deliver them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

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

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Active, Color };
inline EnumNames<AnimatedProperty> DescribeEnum(AnimatedProperty) {
    return {{AnimatedProperty::LocalPosition, "LocalPosition"},
            {AnimatedProperty::LocalRotation, "LocalRotation"},
            {AnimatedProperty::LocalScale, "LocalScale"},
            {AnimatedProperty::Active, "Active"},
            {AnimatedProperty::Color, "Color"}};
}

// One property of the playing object or of a descendant, one curve per component over the clip's time:
// x, y, z of a position, scale or rotation (Euler degrees); r, g, b, a (x, y, z, w) of a colour; the active
// flag in x, which changes only at keys: the last key passed says active (above 0.5) or not. A curve
// without keys leaves its component as it is.
struct AnimationTrack {
    std::string path;  // '/'-separated child names below the playing object; empty: the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    AnimationCurve x, y, z, w;

    static void Describe(Schema<AnimationTrack>& s);
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks{};

    static void Describe(Schema<AnimationClip>& s);
};

namespace detail {
// Applies the clip's tracks at its play time (seconds since it started, not wrapped; a looping clip wraps, a
// non-looping one holds its end). A track whose path names no object is reported once per path in `reported`.
// Returns whether the owner is still alive and active afterwards (a toggled object may run code).
bool SampleTracks(SceneObject& owner, const AnimationClip& clip, double time, std::set<std::string>& reported);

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
