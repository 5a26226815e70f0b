#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AnimationEvent::Describe(Schema<AnimationEvent>& s) {
    s.Field("time", &AnimationEvent::time)
        .Field("method", &AnimationEvent::method)
        .Field("floatArgument", &AnimationEvent::floatArgument)
        .Field("intArgument", &AnimationEvent::intArgument)
        .Field("stringArgument", &AnimationEvent::stringArgument)
        .Field("objectArgument", &AnimationEvent::objectArgument);
}

void AnimationClip::Describe(Schema<AnimationClip>& s) {
    s.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events);
}

namespace detail {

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
        bool reachesEnd = from < length && to >= length;
        for (auto& e : clip.events) {
            double t = std::clamp<double>(e.time, 0.0, length);
            if ((a <= t && t < b) || (t >= length && reachesEnd)) out.push_back({t, e});
        }
    } else {
        long k0 = static_cast<long>(std::floor(from / length));
        long k1 = static_cast<long>(std::floor(to / length));
        k0 = std::max(k0, k1 - kMaxCyclesPerStep);
        for (long k = k0; k <= k1; ++k)
            for (auto& e : clip.events) {
                double t = static_cast<double>(k) * length + std::clamp<double>(e.time, 0.0, length);
                if (from <= t && t < to) out.push_back({t, e});
            }
    }
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const PassedEvent& x, const PassedEvent& y) { return x.at < y.at; });
}

bool DeliverEvent(SceneObject& owner, const AnimationEvent& event, std::set<std::string>& reported,
                  std::string_view sourceName) {
    Ref<SceneObject> alive(&owner);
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
        if (!alive) return false;
    }
    if (!received && reported.insert(event.method).second)
        Log::Warning("Animation event '{}' of '{}' on '{}' has no receiver", event.method, sourceName, owner.Name());
    return alive && !owner.IsDestroying() && owner.ActiveInHierarchy();
}

}  // namespace detail
}  // namespace engine
