// CharacterController: an upright capsule moved by explicit displacements that slide along what blocks them.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// Slides along static and kinematic colliders whose layer collides with its own; moving bodies are pushed
// aside by its kinematic capsule instead, and cannot push it.
class CharacterController : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;       // end to end
    float stepOffset = 0.3f;  // ledges up to this height are climbed
    float slopeLimit = 45.f;  // degrees; steeper surfaces act as walls
    float skinWidth = 0.08f;  // gap kept to what it touches
    void SetCenter(const Vec3& v) { SetShapeField(center, v); }
    void SetRadius(float v) { SetShapeField(radius, v); }
    void SetHeight(float v) { SetShapeField(height, v); }

    // Moves by `motion` (world units, not a velocity) and returns where it was blocked.
    CollisionFlags Move(const Vec3& motion);
    bool IsGrounded() const { return grounded_; }
    // The displacement of the last move divided by the step it ran in.
    Vec3 Velocity() const { return velocity_; }
    CollisionFlags Flags() const { return flags_; }

    static void Describe(Schema<CharacterController>& s);

protected:
    detail::ShapeDesc DescribeShape() const override;

private:
    bool grounded_ = false;
    Vec3 velocity_{0.f};
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
