/*
 * Evaluates keyframed curves and builds simple ones. A time outside the keys is first folded into
 * their range by the wrap mode of that side; then a binary search finds the two keys around it,
 * and a cubic Hermite segment blends them. The search relies on keys sorted by time, an order that
 * AddKey keeps and the constructor takes on trust.
 */
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Keyframe::Describe(Schema<Keyframe>& s) {
    s.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Describe(Schema<AnimationCurve>& s) {
    s.Field("keys", &AnimationCurve::keys)
        .Field("preWrapMode", &AnimationCurve::preWrapMode)
        .Field("postWrapMode", &AnimationCurve::postWrapMode);
}

namespace {

// Maps a time outside [start, end] back into it.
float Wrap(float t, float start, float end, CurveWrapMode mode) {
    float length = end - start;
    if (mode == CurveWrapMode::Clamp || length <= 0.f) return std::clamp(t, start, end);
    float u = t - start;
    if (mode == CurveWrapMode::Loop) {
        u = std::fmod(u, length);
        // fmod keeps the sign of its first operand, so a time before the start leaves a negative
        // remainder. On keys from 0 to 2, time -0.5 becomes 1.5.
        if (u < 0.f) u += length;
        return start + u;
    }
    // One cycle runs forward and back, hence twice the length. On keys from 0 to 2, time 3 gives u
    // = 3, past the length, and maps to 4 - 3 = 1.
    float period = 2.f * length;
    u = std::fmod(u, period);
    if (u < 0.f) u += period;
    return start + (u > length ? period - u : u);
}

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
    float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    // An infinite tangent would fill the polynomial with infinities or NaN, so the segment holds
    // its left key's value until the next key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per second while s runs from 0 to 1, so they are scaled by the segment's
    // duration.
    float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    return (2.f * s3 - 3.f * s2 + 1.f) * a.value + (s3 - 2.f * s2 + s) * m0 + (-2.f * s3 + 3.f * s2) * b.value +
           (s3 - s2) * m1;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (keys.size() == 1) return keys.front().value;
    float start = keys.front().time, end = keys.back().time;
    if (time < start)
        time = Wrap(time, start, end, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, postWrapMode);
    if (time <= start) return keys.front().value;
    if (time >= end) return keys.back().value;
    // The first key later than time ends the segment. With keys at 0, 1 and 2, time 1 selects the
    // segment from 1 to 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    return Hermite(a, b, time);
}

size_t AnimationCurve::AddKey(const Keyframe& key) {
    auto it =
        std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time) {
        *it = key;
        return static_cast<size_t>(it - keys.begin());
    }
    it = keys.insert(it, key);
    return static_cast<size_t>(it - keys.begin());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

}  // namespace engine
