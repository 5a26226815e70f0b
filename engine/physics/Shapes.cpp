/*
 * Turns a collider description and a scale into a Bullet shape, with the local offset and, for
 * boxes, spheres and capsules, the volume. BuildShape bakes the scale into the dimensions, and
 * hands meshes to BuildMesh, which filters the triangles and keeps the buffers that Bullet reads.
 * ShapePose later combines the built offset with a transform's position and rotation, so the scale
 * must not be applied again there.
 */
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {

constexpr float kBoxMargin = 0.04f;

// Fills v and t with a mesh centred on the origin. A plane is one quad at y = 0 and ignores
// size.y. A box has corners 0 to 3 at -z and 4 to 7 at +z, and its 12 triangles are wound to face
// outwards.
void PrimitiveMesh(MeshPrimitive primitive, const Vec3& size, std::vector<Vec3>& v, std::vector<int32_t>& t) {
    Vec3 h = size * 0.5f;
    if (primitive == MeshPrimitive::Plane) {
        v = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
        t = {0, 2, 1, 0, 3, 2};  // counter-clockwise seen from above
        return;
    }
    v = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
         {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    t = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
}

void BuildMesh(const ShapeDesc& desc, const Vec3& scale, const char* ownerName, BuiltShape& out) {
    std::vector<Vec3> primVerts;
    std::vector<int32_t> primTris;
    const std::vector<Vec3>* verts = desc.vertices;
    const std::vector<int32_t>* tris = desc.triangles;
    // A nonzero primitive replaces the described mesh: 2 gives a plane, other values a box. The
    // generated lists are locals, which is enough because their contents are copied into out
    // below.
    if (desc.primitive != 0) {
        PrimitiveMesh(desc.primitive == 2 ? MeshPrimitive::Plane : MeshPrimitive::Box, desc.size, primVerts, primTris);
        verts = &primVerts;
        tris = &primTris;
    }
    out.concave = true;
    if (verts && tris) {
        if (tris->size() % 3 != 0)
            Log::Error(
                "MeshCollider on '{}': the triangle list has {} indices, not a multiple of 3; the rest is ignored",
                ownerName, tris->size());
        size_t bad = 0;
        // The bound drops an incomplete last triangle: with 7 indices the loop runs at 0 and 3 and
        // stops at 6.
        for (size_t i = 0; i + 3 <= tris->size(); i += 3) {
            int a = (*tris)[i], b = (*tris)[i + 1], c = (*tris)[i + 2];
            auto n = static_cast<int>(verts->size());
            // Bullet does not check indices when it reads the vertices, so a bad one would reach
            // outside the array.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                ++bad;
                continue;
            }
            out.meshIndices.insert(out.meshIndices.end(), {a, b, c});
        }
        if (bad)
            Log::Error("MeshCollider on '{}': {} triangles point outside the {} vertices and are left out", ownerName,
                       bad, verts->size());
        out.meshVertices.reserve(verts->size() * 3);
        // Unused vertices are copied as well, which keeps the indices valid without renumbering.
        // The scale keeps its sign, so a negative one mirrors the mesh.
        for (auto& p : *verts) {
            Vec3 s = p * scale;
            out.meshVertices.insert(out.meshVertices.end(), {s.x, s.y, s.z});
        }
    }
    if (out.meshIndices.empty()) {
        if (verts && tris && !tris->empty())
            Log::Error("MeshCollider on '{}' has no usable triangles; it collides with nothing", ownerName);
        // The empty shape keeps out.shape non-null. A missing or empty list gets here without an
        // error.
        out.shape = std::make_unique<btEmptyShape>();
        return;
    }
    // Bullet stores these pointers and does not copy the data. Both vectors must outlive the shape
    // and must not be resized from here on.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.meshIndices.size() / 3), out.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(out.meshVertices.size() / 3), out.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
}

}  // namespace

BuiltShape BuildShape(const ShapeDesc& desc, const Vec3& scale, const char* ownerName) {
    BuiltShape out;
    // Extents use the absolute scale, but the centre keeps the sign: a centre of 1 with scale -2
    // gives an offset of -2.
    Vec3 s = glm::abs(scale);
    out.offset = desc.center * scale;
    constexpr float pi = std::numbers::pi_v<float>;
    switch (desc.kind) {
        case ShapeKind::Box: {
            Vec3 half = glm::abs(desc.size) * s * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            float smallest = std::min({half.x, half.y, half.z});
            // The margin lies inside the box, so it must stay below the smallest half extent. A
            // half extent of 0.1 gives 0.02, and 0.5 is capped at 0.04.
            box->setMargin(std::min(kBoxMargin, smallest * 0.2f));
            out.volume = 8.f * half.x * half.y * half.z;
            out.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            float r = std::max(0.f, desc.radius) * std::max({s.x, s.y, s.z});
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.f / 3.f * pi * r * r * r;
            break;
        }
        case ShapeKind::Capsule: {
            int a = std::clamp(desc.axis, 0, 2);
            float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            float r = std::max(0.f, desc.radius) * across;
            float h = std::max(0.f, desc.height) * s[a];
            // Bullet wants the length between the cap centres, not the full height. Height 2 with
            // radius 0.5 leaves 1; height 0.5 leaves 0, which is a sphere.
            float cylinder = std::max(0.f, h - 2.f * r);
            if (a == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (a == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            out.volume = pi * r * r * cylinder + 4.f / 3.f * pi * r * r * r;
            break;
        }
        case ShapeKind::Mesh:
            // Meshes ignore desc.center.
            out.offset = Vec3(0.f);
            BuildMesh(desc, scale, ownerName, out);
            break;
    }
    return out;
}

btTransform ShapePose(const ShapeDesc& desc, const BuiltShape& built, const Transform& t) {
    Quat rot = t.Rotation();
    Vec3 pos = t.Position() + rot * built.offset;
    // An upright shape drops the rotation, yet its position still follows the rotated offset.
    return MakeTransform(pos, desc.upright ? Quat(1, 0, 0, 0) : rot);
}

}  // namespace engine::detail
