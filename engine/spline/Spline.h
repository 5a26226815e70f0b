// Splines: a smooth path through control points in the object's local space, open or closed. Positions
// along it are normalised (0 at the first point, 1 at the last, or back at the first when closed), spread
// evenly over the segments, so control point i sits at i / SegmentCount(). Lengths are in world units.
//
// Registered type: "Spline".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace engine {

struct SplinePoint {
    Vec3 position{0.f};
    // Bezier handles as offsets from the point, used when the spline's tangents are not automatic:
    // `inTangent` towards the previous point, `outTangent` towards the next.
    Vec3 inTangent{0.f};
    Vec3 outTangent{0.f};

    friend bool operator==(const SplinePoint&, const SplinePoint&) = default;
    static void Describe(Schema<SplinePoint>& s);
};

class Spline : public Component {
public:
    std::vector<SplinePoint> points;  // authored, local space
    bool closed = false;              // authored: the last point joins the first
    bool autoTangents = true;         // authored: a smooth curve through the points (Catmull-Rom)

    size_t PointCount() const { return points.size(); }
    size_t SegmentCount() const;
    // World position of control point i (clamped to the list).
    Vec3 ControlPointPosition(size_t i) const;

    // World position at normalised position t (clamped to 0..1 when open, wrapped when closed).
    Vec3 EvaluatePosition(float t) const;
    Vec3 EvaluateLocalPosition(float t) const;
    // World direction of travel at t (unit length; the object's forward when the spline has no length).
    Vec3 EvaluateTangent(float t) const;

    float Length() const;
    // World distance from the start to t, and back.
    float DistanceAt(float t) const;
    float PositionAtDistance(float distance) const;
    // The normalised position after moving `distance` from t (clamped when open, wrapped when closed).
    float Travel(float t, float distance) const;
    // The normalised position of the point of the spline nearest to a world point, and that point.
    float NearestPosition(const Vec3& world) const;
    Vec3 NearestPoint(const Vec3& world) const { return EvaluatePosition(NearestPosition(world)); }

    static void Describe(Schema<Spline>& s);

private:
    struct Cache {
        std::vector<SplinePoint> points;
        bool closed = false;
        bool autoTangents = true;
        uint64_t transformVersion = 0;
        bool valid = false;
        std::vector<float> distances;  // world distance at each of the evenly spaced samples
    };
    float Normalise(float t) const;
    void Segment(float t, size_t& index, float& s) const;
    void Handles(size_t i, Vec3& p0, Vec3& c1, Vec3& c2, Vec3& p1) const;
    Vec3 LocalDerivative(float t) const;
    const Cache& Measured() const;
    mutable Cache cache_;
};

}  // namespace engine
