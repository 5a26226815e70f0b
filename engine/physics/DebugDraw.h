// Debug shapes (lines, wire boxes, wire spheres) kept for a while so the window can draw them.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

struct DebugShape {
    enum class Kind { Line, WireBox, WireSphere };
    Kind kind = Kind::Line;
    Vec3 from{0.f};  // line start, box or sphere centre
    Vec3 to{0.f};    // line end, box size
    Quat rotation{1, 0, 0, 0};
    float radius = 0.f;
    Color color = Color::White();
    double expiresAt = 0;  // unscaled seconds; the shape is dropped at the end of the frame that reaches it
};

// Shapes with a duration of 0 live for the frame they are added in. Without a runtime nothing is kept.
class DebugDraw {
public:
    static void Line(const Vec3& from, const Vec3& to, const Color& color = Color::White(), float duration = 0.f);
    static void WireBox(const Vec3& center, const Vec3& size, const Color& color = Color::White(), float duration = 0.f,
                        const Quat& rotation = Quat(1, 0, 0, 0));
    static void WireSphere(const Vec3& center, float radius, const Color& color = Color::White(), float duration = 0.f);
    static const std::vector<DebugShape>& Shapes();
    static void Clear();
};

// The per-runtime list behind DebugDraw.
class DebugDrawList : public RuntimeService, public RuntimeSystem {
public:
    explicit DebugDrawList(Runtime& runtime);
    ~DebugDrawList() override;
    void Add(DebugShape shape);
    const std::vector<DebugShape>& Shapes() const { return shapes_; }
    void Clear() { shapes_.clear(); }
    void EndOfFrame() override;

private:
    Runtime& runtime_;
    std::vector<DebugShape> shapes_;
};

}  // namespace engine
