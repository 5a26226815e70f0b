// Keyframed curves: keys with tangents, Hermite interpolation, and what happens before the first and after
// the last key (clamp, loop, ping-pong). An authored field type: a record with keys and two wrap modes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    // Slopes (value per second) arriving at and leaving the key; an infinite slope holds the value (a step).
    float inTangent = 0.f;
    float outTangent = 0.f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
    static void Describe(Schema<Keyframe>& s);
};

enum class CurveWrapMode { Clamp, Loop, PingPong };
inline EnumNames<CurveWrapMode> DescribeEnum(CurveWrapMode) {
    return {{CurveWrapMode::Clamp, "Clamp"}, {CurveWrapMode::Loop, "Loop"}, {CurveWrapMode::PingPong, "PingPong"}};
}

class AnimationCurve {
public:
    // Keys in time order; AddKey keeps the order, authored keys are expected in order.
    std::vector<Keyframe> keys;
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;   // before the first key
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;  // after the last key

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // 0 for a curve without keys; the key's value for a single key.
    float Evaluate(float time) const;

    // Inserts in time order (replacing a key at the same time); returns its index.
    size_t AddKey(const Keyframe& key);
    size_t AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }
    size_t Length() const { return keys.size(); }
    float StartTime() const { return keys.empty() ? 0.f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.f : keys.back().time; }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
    static void Describe(Schema<AnimationCurve>& s);
};

}  // namespace engine
