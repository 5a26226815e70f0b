/*
 * Turns a clip and a play time into visible changes and method calls. A player first asks
 * CollectPassedEvents which events lie in its step, then has SampleTracks write the pose at the
 * new time, then hands the events one by one to DeliverEvent. The last two can run code that
 * destroys or deactivates the owner, so both return false to tell the player to stop at once. The
 * player owns the sets of reported names, which keep a broken track or event from logging every
 * frame.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ColorTargets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace engine {

void AnimationEvent::Describe(Schema<AnimationEvent>& s) {
    s.Field("time", &AnimationEvent::time)
        .Field("method", &AnimationEvent::method)
        .Field("floatArgument", &AnimationEvent::floatArgument)
        .Field("intArgument", &AnimationEvent::intArgument)
        .Field("stringArgument", &AnimationEvent::stringArgument)
        .Field("objectArgument", &AnimationEvent::objectArgument);
}

void AnimationTrack::Describe(Schema<AnimationTrack>& s) {
    s.Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("x", &AnimationTrack::x)
        .Field("y", &AnimationTrack::y)
        .Field("z", &AnimationTrack::z)
        .Field("w", &AnimationTrack::w);
}

void AnimationClip::Describe(Schema<AnimationClip>& s) {
    s.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events)
        .Field("tracks", &AnimationClip::tracks);
}

namespace detail {

namespace {
// Each component's curve at `t`, or the current value where the curve has no keys.
Vec3 Sample3(const AnimationTrack& track, float t, Vec3 current) {
    if (!track.x.keys.empty()) current.x = track.x.Evaluate(t);
    if (!track.y.keys.empty()) current.y = track.y.Evaluate(t);
    if (!track.z.keys.empty()) current.z = track.z.Evaluate(t);
    return current;
}

// The value of the last key at or before `t` (the first key's before it): a flag switches at its keys, not
// where an interpolated curve would cross a threshold.
float Stepped(const AnimationCurve& curve, float t) {
    // Reads the front key unconditionally, so the curve must have a key; the caller checks. The
    // scan does not stop early and relies on keys in time order: with keys 0 -> 1 and 0.5 -> 0, t
    // = 0.4 gives 1 and t = 0.5 gives 0.
    float value = curve.keys.front().value;
    for (auto& k : curve.keys)
        if (k.time <= t) value = k.value;
    return value;
}
}  // namespace

bool SampleTracks(SceneObject& owner, const AnimationClip& clip, double time, std::set<std::string>& reported) {
    if (clip.tracks.empty()) return true;
    const double length = clip.length;
    double local = time;
    // A clip without length is sampled at 0, which also keeps fmod from dividing by zero. With
    // length 2 and time 5, a looping clip samples at 1 and a non-looping one at 2.
    if (length <= 0.0)
        local = 0.0;
    else if (clip.loop)
        local = std::fmod(time, length);
    else
        local = std::min(time, length);
    // Narrowed to float only after wrapping, so a loop that has run for hours keeps its precision.
    const float t = static_cast<float>(local);
    Ref<SceneObject> alive(&owner);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        Transform* target = track.path.empty() ? &owner.GetTransform() : owner.GetTransform().Find(track.path);
        if (!target) {
            if (reported.insert(track.path).second)
                Log::Warning("Animation '{}' on '{}' has no object at '{}'; its track is skipped", clip.name,
                             owner.Name(), track.path);
            continue;
        }
        SceneObject& object = target->Owner();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                target->SetLocalPosition(Sample3(track, t, target->LocalPosition()));
                break;
            case AnimatedProperty::LocalScale:
                target->SetLocalScale(Sample3(track, t, target->LocalScale()));
                break;
            case AnimatedProperty::LocalRotation: {
                // Only read back (and so re-derived) when some axis is left alone.
                const bool all = !track.x.keys.empty() && !track.y.keys.empty() && !track.z.keys.empty();
                target->SetLocalEulerAngles(Sample3(track, t, all ? Vec3(0.f) : target->LocalEulerAngles()));
                break;
            }
            case AnimatedProperty::Active:
                if (!track.x.keys.empty()) {
                    const bool active = Stepped(track.x, t) > 0.5f;
                    // Set only on a change, so a held flag does not toggle the object every frame.
                    if (object.ActiveSelf() != active) object.SetActive(active);
                    // The toggled object may be the owner or an ancestor's child whose code ends
                    // the owner, so the remaining tracks are dropped here.
                    if (!alive || owner.IsDestroying() || !owner.ActiveInHierarchy()) return false;
                }
                break;
            case AnimatedProperty::Color: {
                auto* tint = object.GetComponent<ColorTarget>();
                if (!tint) {
                    // The suffix keeps this warning apart from the one for a missing object, which
                    // uses the bare path as its key.
                    if (reported.insert(track.path + "#color").second)
                        Log::Warning("Animation '{}' on '{}': '{}' has no colour to animate; its track is skipped",
                                     clip.name, owner.Name(), object.Name());
                    break;
                }
                Color c = tint->TargetColor();
                if (!track.x.keys.empty()) c.r = track.x.Evaluate(t);
                if (!track.y.keys.empty()) c.g = track.y.Evaluate(t);
                if (!track.z.keys.empty()) c.b = track.z.Evaluate(t);
                if (!track.w.keys.empty()) c.a = track.w.Evaluate(t);
                tint->SetTargetColor(c);
                break;
            }
        }
    }
    return alive && !owner.IsDestroying() && owner.ActiveInHierarchy();
}

namespace {
// A long frame over a short looping clip still delivers a bounded number of cycles.
constexpr long kMaxCyclesPerStep = 64;
}  // namespace

void CollectPassedEvents(const AnimationClip& clip, double from, double to, std::vector<PassedEvent>& out) {
    if (clip.events.empty() || !(to > from)) return;
    const double length = clip.length;
    if (length <= 0.0) {
        // A clip without length passes all its events when it first advances.
        if (from <= 0.0)
            for (auto& e : clip.events) out.push_back({0.0, e});
        return;
    }
    size_t first = out.size();
    if (!clip.loop) {
        double a = std::min(from, length), b = std::min(to, length);
        // The half-open test below can't match an event at the very end, because b never exceeds
        // length. This flag lets it through in the one step that crosses the end: with length 1,
        // the step 0.9 to 1.1 delivers it and the step after does not. Event times beyond the
        // length are clamped to the end.
        bool reachesEnd = from < length && to >= length;
        for (auto& e : clip.events) {
            double t = std::clamp<double>(e.time, 0.0, length);
            if ((a <= t && t < b) || (t >= length && reachesEnd)) out.push_back({t, e});
        }
    } else {
        long k0 = static_cast<long>(std::floor(from / length));
        long k1 = static_cast<long>(std::floor(to / length));
        // Skips the oldest cycles of a huge step. With length 0.5 and a step from 0 to 100, k1 is
        // 200 and k0 rises from 0 to 136.
        k0 = std::max(k0, k1 - kMaxCyclesPerStep);
        for (long k = k0; k <= k1; ++k)
            for (auto& e : clip.events) {
                // Places the event on the unwrapped time line. With length 2, an event at 0.5 and
                // a step from 3.9 to 4.6, cycles 1 and 2 give 2.5 and 4.5, and only 4.5 lies in
                // the step.
                double t = static_cast<double>(k) * length + std::clamp<double>(e.time, 0.0, length);
                if (from <= t && t < to) out.push_back({t, e});
            }
    }
    // Events may be authored in any order, so they are sorted by time; the stable sort keeps
    // authored order for equal times. Entries already in out before this call stay in place.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const PassedEvent& x, const PassedEvent& y) { return x.at < y.at; });
}

bool DeliverEvent(SceneObject& owner, const AnimationEvent& event, std::set<std::string>& reported,
                  std::string_view sourceName) {
    Ref<SceneObject> alive(&owner);
    // Held as references in a separate list, because a called method may add or remove components
    // during the loop.
    std::vector<Ref<Component>> components;
    for (auto& c : owner.Components()) components.emplace_back(c.get());
    bool received = false;
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->IsDestroying()) continue;
        const TypeInfo* type = TypeRegistry::Of(*c);
        const MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
        if (!method) continue;
        received = true;
        CallArgument arg;
        if (method->argumentKind == "float")
            arg = event.floatArgument;
        else if (method->argumentKind == "int")
            arg = event.intArgument;
        else if (method->argumentKind == "bool")
            arg = event.intArgument != 0;
        else if (method->argumentKind == "string")
            arg = event.stringArgument;
        else if (method->argumentKind == "object")
            arg = event.objectArgument;
        method->call(c, arg);
        // Only the owner's destruction ends the loop; if it is merely deactivated, the remaining
        // components still get the call and the final return reports it.
        if (!alive) return false;
    }
    if (!received && reported.insert(event.method).second)
        Log::Warning("Animation event '{}' of '{}' on '{}' has no receiver", event.method, sourceName, owner.Name());
    return alive && !owner.IsDestroying() && owner.ActiveInHierarchy();
}

}  // namespace detail
}  // namespace engine
