/*
 * Turns one object's colliders and mesh renderers into a single triangle list with bounds, in
 * world space. CollectGeometry picks the components and hands each shape to a Sink, which applies
 * the object's local-to-world matrix and appends to the result. Boxes, spheres and capsules go in
 * as boxes, planes as two triangles, and other meshes with their own triangles. An object with
 * nothing suitable gives an empty result.
 */
#include "engine/navigation/NavGeometry.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"

namespace engine::detail {

namespace {

// Appends to a NavGeometry that it refers to but doesn't own; `any` records whether the bounds
// have been started.
struct Sink {
    NavGeometry& out;
    bool any = false;

    // Returns the index of the new vertex. Vertices are stored as three floats each, so the second
    // one brings the size to 6 and gets 6 / 3 - 1 = 1.
    int Vertex(const Vec3& p) {
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
        // The first point replaces the bounds, so their initial value doesn't stretch the result.
        if (!any)
            out.bounds = Bounds(p, Vec3(0.f));
        else
            out.bounds.Encapsulate(p);
        any = true;
        return static_cast<int>(out.vertices.size() / 3 - 1);
    }
    // Winds the triangle so its normal points along `outward`.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward) {
        // A negative dot product means the normal points against `outward`; swapping b and c
        // reverses it. Corners are added anew for each triangle and not shared.
        bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.f;
        int ia = Vertex(a), ib = Vertex(flip ? c : b), ic = Vertex(flip ? b : c);
        out.triangles.insert(out.triangles.end(), {ia, ib, ic});
    }
    void Box(const Mat4& m, const Vec3& center, const Vec3& size) {
        Vec3 h = size * 0.5f;
        std::array<Vec3, 8> p;
        // The bits of i choose the sign on x, y and z: i = 5 is binary 101, so corner 5 lies at
        // +x, -y, +z. The face table relies on this numbering.
        for (int i = 0; i < 8; ++i) {
            Vec3 local = center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            p[static_cast<size_t>(i)] = Vec3(m * Vec4(local, 1.f));
        }
        Vec3 mid = Vec3(m * Vec4(center, 1.f));
        // Each row goes round the edge of a face, so it can be split along a-c. The rows don't
        // share one winding; Triangle settles that from the outward direction.
        static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                            {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (auto& f : faces) {
            const Vec3 &a = p[f[0]], &b = p[f[1]], &c = p[f[2]], &d = p[f[3]];
            // Points from the box centre to the face centre, both already transformed, so it also
            // holds under a mirroring matrix.
            Vec3 outward = (a + b + c + d) * 0.25f - mid;
            Triangle(a, b, c, outward);
            Triangle(a, c, d, outward);
        }
    }
    // Triangles as authored, wound so that a mirroring transform keeps their facing.
    void Mesh(const Mat4& m, const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles) {
        bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
        // Taken before the vertices are appended, because the mesh's own indices count from zero.
        int base = static_cast<int>(out.vertices.size() / 3);
        for (auto& v : vertices) Vertex(Vec3(m * Vec4(v, 1.f)));
        // A trailing group of fewer than three indices is ignored.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            int32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            auto n = static_cast<int32_t>(vertices.size());
            // A triangle with an index outside the vertex list is dropped, but the vertices stay
            // and still count in the bounds.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            if (mirrored) std::swap(b, c);
            out.triangles.insert(out.triangles.end(), {base + a, base + b, base + c});
        }
    }
};

}  // namespace

NavGeometry CollectGeometry(const SceneObject& object) {
    NavGeometry g;
    Sink sink{g};
    const Mat4& m = object.GetTransform().LocalToWorld();
    for (auto* c : object.GetComponents<Collider>()) {
        // CharacterController is excluded by type here, since GetComponents<Collider> can return
        // it along with the rest.
        if (!c->Enabled() || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            sink.Box(m, box->center, box->size);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            sink.Box(m, sphere->center, Vec3(sphere->radius * 2.f));
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
            Vec3 size(capsule->radius * 2.f);
            // The size along the capsule's axis is at least its diameter: radius 0.5 with height
            // 0.2 gives 1, not 0.2.
            size[static_cast<int>(capsule->direction)] = std::max(capsule->height, capsule->radius * 2.f);
            sink.Box(m, capsule->center, size);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            if (mesh->primitive == MeshPrimitive::Box) {
                sink.Box(m, Vec3(0.f), mesh->primitiveSize);
            } else if (mesh->primitive == MeshPrimitive::Plane) {
                // The plane lies at local y = 0, so only x and z of its size are used.
                Vec3 h = mesh->primitiveSize * 0.5f;
                Vec3 a(m * Vec4(-h.x, 0.f, -h.z, 1.f)), b(m * Vec4(h.x, 0.f, -h.z, 1.f)),
                    cc(m * Vec4(h.x, 0.f, h.z, 1.f)), d(m * Vec4(-h.x, 0.f, h.z, 1.f));
                Vec3 up = glm::mat3(m) * kUp;
                sink.Triangle(a, b, cc, up);
                sink.Triangle(a, cc, d, up);
            } else {
                sink.Mesh(m, mesh->vertices, mesh->triangles);
            }
        }
    }
    // Colliders don't rule out renderers: an object with both contributes both sets of triangles.
    // A renderer without a filter or mesh adds nothing.
    for (auto* r : object.GetComponents<MeshRenderer>()) {
        if (!r->Enabled()) continue;
        auto* filter = object.GetComponent<MeshFilter>();
        if (const Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr)
            sink.Mesh(m, mesh->Vertices(), mesh->Triangles());
    }
    return g;
}

}  // namespace engine::detail
