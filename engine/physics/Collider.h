// Collider: the base of every physics volume, and the collision record that contact handlers receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class SceneObject;
class Transform;

namespace detail {
struct ColliderProxy;
struct PhysicsAccess;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// What a collider asks the world to build, in the collider's local units (before the object's scale).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};         // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.f;     // capsule, end to end
    int axis = 1;           // capsule: 0 x, 1 y, 2 z
    bool upright = false;   // ignores the object's rotation (character controllers)
    uint8_t primitive = 0;  // mesh: 0 the lists below, 1 a box of `size`, 2 a plane of `size` x by z
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int32_t>* triangles = nullptr;
    size_t vertexCount = 0, indexCount = 0;
    uint64_t meshRevision = 0;
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};
}  // namespace detail

// One point of a solid contact, seen from the collider that receives it.
struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f};        // points away from the other collider, towards this one
    float separation = 0.f;  // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A solid contact as one side sees it: the other collider, its body and the contact points.
struct Collision {
    Ref<Collider> collider;              // the other collider
    Ref<Rigidbody> rigidbody;            // the other collider's body, if any
    Vec3 relativeVelocity{0.f};          // velocity of the other side relative to this one
    Vec3 impulse{0.f};                   // total impulse the solver applied this step, towards this side
    std::vector<ContactPoint> contacts;  // empty on exit

    SceneObject* Object() const;  // the other collider's object
    Transform* GetTransform() const;
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

class Collider : public Behaviour {
public:
    // Shape settings (this and each shape's fields) change through the setters, which tell the world at
    // once. Fields written directly are seen only when written before the collider's first physics step
    // or query, or when ShapeSettingsChanged() follows (as after an edit by field name in the inspector).
    bool isTrigger = false;
    void SetTrigger(bool trigger) { SetShapeField(isTrigger, trigger); }
    void ShapeSettingsChanged();
    // Counts the shape settings' changes made through the setters and ShapeSettingsChanged().
    uint64_t ShapeVersion() const { return shapeVersion_; }

    ~Collider() override;

    // World-space axis-aligned bounds of the volume as it stands now.
    ::engine::Bounds Bounds() const;
    // The point of the volume nearest to `position`; the position itself when it lies inside.
    Vec3 ClosestPoint(const Vec3& position) const;
    // The enabled rigid body on this object or the nearest parent that has one.
    Rigidbody* AttachedRigidbody() const;

    static void Describe(Schema<Collider>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual detail::ShapeDesc DescribeShape() const = 0;
    template <class T>
    void SetShapeField(T& field, const T& value) {
        field = value;
        ShapeSettingsChanged();
    }

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;
    detail::ColliderProxy* proxy_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    uint64_t shapeVersion_ = 0;
};

}  // namespace engine
