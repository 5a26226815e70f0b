// The collider shapes: box, sphere, capsule, and a static triangle mesh.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 center{0.f};
    Vec3 size{1.f};
    void SetCenter(const Vec3& v) { SetShapeField(center, v); }
    void SetSize(const Vec3& v) { SetShapeField(size, v); }

    static void Describe(Schema<BoxCollider>& s);

protected:
    detail::ShapeDesc DescribeShape() const override;
};

class SphereCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    void SetCenter(const Vec3& v) { SetShapeField(center, v); }
    void SetRadius(float v) { SetShapeField(radius, v); }

    static void Describe(Schema<SphereCollider>& s);

protected:
    detail::ShapeDesc DescribeShape() const override;
};

enum class CapsuleDirection { X, Y, Z };
inline EnumNames<CapsuleDirection> DescribeEnum(CapsuleDirection) {
    return {{CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"}};
}

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    CapsuleDirection direction = CapsuleDirection::Y;
    void SetCenter(const Vec3& v) { SetShapeField(center, v); }
    void SetRadius(float v) { SetShapeField(radius, v); }
    void SetHeight(float v) { SetShapeField(height, v); }
    void SetDirection(CapsuleDirection v) { SetShapeField(direction, v); }

    static void Describe(Schema<CapsuleCollider>& s);

protected:
    detail::ShapeDesc DescribeShape() const override;
};

// Built-in meshes, so content can place simple static geometry without authoring triangles.
enum class MeshPrimitive { None, Box, Plane };
inline EnumNames<MeshPrimitive> DescribeEnum(MeshPrimitive) {
    return {{MeshPrimitive::None, "None"}, {MeshPrimitive::Box, "Box"}, {MeshPrimitive::Plane, "Plane"}};
}

// Static geometry only: on a moving rigid body it takes part in queries and triggers, not in dynamics.
class MeshCollider : public Collider {
public:
    // Used when `primitive` is None: three indices per triangle into `vertices`.
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    // A box of `primitiveSize`, or a plane of `primitiveSize.x` by `primitiveSize.z` facing up, centred.
    MeshPrimitive primitive = MeshPrimitive::None;
    Vec3 primitiveSize{1.f};
    void SetPrimitive(MeshPrimitive v) { SetShapeField(primitive, v); }
    void SetPrimitiveSize(const Vec3& v) { SetShapeField(primitiveSize, v); }

    // Replaces the triangles; edits made to the lists in place are picked up only through this call.
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int32_t> newTriangles);

    static void Describe(Schema<MeshCollider>& s);

protected:
    detail::ShapeDesc DescribeShape() const override;

private:
    uint64_t meshRevision_ = 0;
};

}  // namespace engine
