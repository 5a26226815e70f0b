// An axis-aligned box (centre and half-sizes): renderer and mesh bounds.
#pragma once

#include <algorithm>
#include <array>

#include "engine/core/Math.h"

namespace engine {

// Stores a box as centre and half-size, but grows it by going through its min and max corners and
// back. The constructor takes the full size and halves it, which is why FromMinMax passes max -
// min. A default box is a point at the origin, not an empty box, so encapsulating (4, 4, 4) into
// it gives a box from the origin to there.
struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};  // half the size

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.f; }
    void SetMinMax(const Vec3& min, const Vec3& max) { *this = FromMinMax(min, max); }

    void Encapsulate(const Vec3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
    // The amount is added to the full size: Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }

    bool Contains(const Vec3& p) const {
        Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // Faces count, so boxes that only touch intersect.
    bool Intersects(const Bounds& b) const {
        Vec3 lo = Min(), hi = Max(), blo = b.Min(), bhi = b.Max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
    }

    // The box around this box carried through a matrix (its eight corners).
    Bounds Transformed(const Mat4& m) const {
        Vec3 lo = Min(), hi = Max();
        Bounds out;
        bool first = true;
        for (int i = 0; i < 8; ++i) {
            Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            Vec3 p = Vec3(m * Vec4(corner, 1.f));
            // Starting from the default box would pull the origin into the result.
            if (first)
                out = Bounds(p, Vec3(0.f));
            else
                out.Encapsulate(p);
            first = false;
        }
        return out;
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
