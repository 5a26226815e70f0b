/*
 * Evaluates a path of cubic Bezier segments and converts between normalised position and world
 * distance. Segment picks the piece for a position, Handles builds its four control points in
 * local space, and the transform is applied to the result. Distance queries read a table of
 * running world lengths from Measured, rebuilt when points, flags or transform change. Segment and
 * Handles need at least two points, which their callers check first.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace engine {

namespace {
constexpr size_t kSamplesPerSegment = 32;
}

void SplinePoint::Describe(Schema<SplinePoint>& s) {
    s.Field("position", &SplinePoint::position)
        .Field("inTangent", &SplinePoint::inTangent)
        .Field("outTangent", &SplinePoint::outTangent);
}

void Spline::Describe(Schema<Spline>& s) {
    s.Field("points", &Spline::points).Field("closed", &Spline::closed).Field("autoTangents", &Spline::autoTangents);
}

size_t Spline::SegmentCount() const {
    if (points.size() < 2) return 0;
    return closed ? points.size() : points.size() - 1;
}

Vec3 Spline::ControlPointPosition(size_t i) const {
    if (points.empty()) return GetTransform().Position();
    return GetTransform().TransformPoint(points[std::min(i, points.size() - 1)].position);
}

// NaN and infinity go to 0. When closed, -0.25 becomes 0.75 and 2.25 becomes 0.25, but exactly 1
// stays 1, so DistanceAt(1) gives the full length and not 0.
float Spline::Normalise(float t) const {
    if (!std::isfinite(t)) return 0.f;
    if (closed) {
        if (t == 1.f) return 1.f;
        t = std::fmod(t, 1.f);
        return t < 0.f ? t + 1.f : t;
    }
    return std::clamp(t, 0.f, 1.f);
}

void Spline::Segment(float t, size_t& index, float& s) const {
    size_t segments = SegmentCount();
    float u = Normalise(t) * static_cast<float>(segments);
    // With four segments, t = 0.6 gives u = 2.4, so index 2 and s = 0.4. At t = 1, u is 4 and the
    // min keeps index 3, with s = 1.
    index = std::min(static_cast<size_t>(u), segments - 1);
    s = std::clamp(u - static_cast<float>(index), 0.f, 1.f);
}

void Spline::Handles(size_t i, Vec3& p0, Vec3& c1, Vec3& c2, Vec3& p1) const {
    const size_t n = points.size();
    auto at = [&](long k) -> Vec3 {
        if (closed)
            return points[static_cast<size_t>(((k % static_cast<long>(n)) + static_cast<long>(n)) %
                                              static_cast<long>(n))]
                .position;
        // Open ends continue straight, so two points make a straight, evenly paced line.
        if (k < 0) return 2.f * points[0].position - points[1].position;
        if (k >= static_cast<long>(n)) return 2.f * points[n - 1].position - points[n - 2].position;
        return points[static_cast<size_t>(k)].position;
    };
    long k = static_cast<long>(i);
    p0 = at(k);
    p1 = at(k + 1);
    // Automatic handles lie a sixth of the line between a point's neighbours away from it. For two
    // open points at 0 and 6, the mirrored neighbours are -6 and 12, so the handles are 2 and 4
    // and the pace is even.
    if (autoTangents) {
        c1 = p0 + (p1 - at(k - 1)) / 6.f;
        c2 = p1 - (at(k + 2) - p0) / 6.f;
    } else {
        c1 = p0 + points[i].outTangent;
        c2 = p1 + points[(i + 1) % n].inTangent;
    }
}

Vec3 Spline::EvaluateLocalPosition(float t) const {
    if (points.empty()) return Vec3(0.f);
    if (points.size() == 1) return points[0].position;
    size_t i;
    float s;
    Segment(t, i, s);
    Vec3 p0, c1, c2, p1;
    Handles(i, p0, c1, c2, p1);
    float r = 1.f - s;
    return r * r * r * p0 + 3.f * r * r * s * c1 + 3.f * r * s * s * c2 + s * s * s * p1;
}

Vec3 Spline::LocalDerivative(float t) const {
    if (points.size() < 2) return Vec3(0.f);
    size_t i;
    float s;
    Segment(t, i, s);
    Vec3 p0, c1, c2, p1;
    Handles(i, p0, c1, c2, p1);
    float r = 1.f - s;
    Vec3 d = 3.f * r * r * (c1 - p0) + 6.f * r * s * (c2 - c1) + 3.f * s * s * (p1 - c2);
    if (glm::dot(d, d) < 1e-12f) d = p1 - p0;  // a handle on its point: the chord gives the direction
    return d;
}

Vec3 Spline::EvaluatePosition(float t) const { return GetTransform().TransformPoint(EvaluateLocalPosition(t)); }

Vec3 Spline::EvaluateTangent(float t) const {
    Vec3 d = GetTransform().TransformVector(LocalDerivative(t));
    float len = glm::length(d);
    return len > 1e-6f ? d / len : GetTransform().Forward();
}

// The points and flags are public and can change without notice, so copies of them are compared on
// each call. The transform's version counts too, because the distances are in world space.
const Spline::Cache& Spline::Measured() const {
    uint64_t version = GetTransform().Version();
    if (cache_.valid && cache_.transformVersion == version && cache_.closed == closed &&
        cache_.autoTangents == autoTangents && cache_.points == points)
        return cache_;
    cache_.points = points;
    cache_.closed = closed;
    cache_.autoTangents = autoTangents;
    cache_.transformVersion = version;
    cache_.valid = true;
    cache_.distances.clear();
    size_t samples = SegmentCount() * kSamplesPerSegment;
    cache_.distances.reserve(samples + 1);
    // Added even without segments, so Length can read back() on a spline of fewer than two points.
    cache_.distances.push_back(0.f);
    if (samples == 0) return cache_;
    Vec3 previous = EvaluatePosition(0.f);
    float total = 0.f;
    for (size_t k = 1; k <= samples; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(samples);
        Vec3 p = EvaluatePosition(closed && k == samples ? 1.f : t);
        total += glm::length(p - previous);
        cache_.distances.push_back(total);
        previous = p;
    }
    return cache_;
}

float Spline::Length() const { return Measured().distances.back(); }

float Spline::DistanceAt(float t) const {
    const auto& d = Measured().distances;
    if (d.size() < 2) return 0.f;
    float u = Normalise(t) * static_cast<float>(d.size() - 1);
    // One segment has 33 entries, so t = 0.26 gives u = 8.32, a point 0.32 of the way from d[8] to
    // d[9]. The min keeps k + 1 in the table at t = 1.
    size_t k = std::min(static_cast<size_t>(u), d.size() - 2);
    float f = u - static_cast<float>(k);
    return d[k] + (d[k + 1] - d[k]) * f;
}

float Spline::PositionAtDistance(float distance) const {
    const auto& d = Measured().distances;
    if (d.size() < 2 || d.back() <= 0.f) return 0.f;
    float length = d.back();
    if (closed) {
        // With length 10, a distance of 23 becomes 3 and -3 becomes 7.
        distance = std::fmod(distance, length);
        if (distance < 0.f) distance += length;
    } else {
        distance = std::clamp(distance, 0.f, length);
    }
    // Running lengths never decrease, so a binary search works. The entry before the found one is
    // smaller, so the distance lies between the two.
    auto it = std::lower_bound(d.begin(), d.end(), distance);
    if (it == d.begin()) return 0.f;
    if (it == d.end()) return 1.f;
    size_t k = static_cast<size_t>(it - d.begin()) - 1;
    float span = d[k + 1] - d[k];
    float f = span > 0.f ? (distance - d[k]) / span : 0.f;
    return (static_cast<float>(k) + f) / static_cast<float>(d.size() - 1);
}

float Spline::Travel(float t, float distance) const { return PositionAtDistance(DistanceAt(t) + distance); }

float Spline::NearestPosition(const Vec3& world) const {
    const auto& d = Measured().distances;
    if (d.size() < 2) return 0.f;
    const size_t samples = d.size() - 1;
    auto distSq = [&](float t) {
        Vec3 p = EvaluatePosition(t);
        return glm::dot(p - world, p - world);
    };
    // The scan picks the stretch to refine, since the distance to a curve can have several low
    // points. A tie keeps the earlier sample.
    size_t best = 0;
    float bestDist = distSq(0.f);
    for (size_t k = 1; k <= samples; ++k) {
        float dk = distSq(static_cast<float>(k) / static_cast<float>(samples));
        if (dk < bestDist) {
            bestDist = dk;
            best = k;
        }
    }
    // Refine between the neighbouring samples.
    float step = 1.f / static_cast<float>(samples);
    float lo = std::max(0.f, static_cast<float>(best) * step - step);
    float hi = std::min(1.f, static_cast<float>(best) * step + step);
    // Each pass drops the outer third next to the farther probe. Forty passes leave about a
    // ten-millionth of the range.
    for (int i = 0; i < 40; ++i) {
        float a = lo + (hi - lo) / 3.f, b = hi - (hi - lo) / 3.f;
        if (distSq(a) < distSq(b))
            hi = b;
        else
            lo = a;
    }
    return (lo + hi) / 2.f;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Spline, "Spline", engine::Component)
