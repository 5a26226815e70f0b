/*
 * Ties collider components to the Bullet world and answers geometric questions about one collider.
 * Enabling adds the collider to the runtime's PhysicsWorld, and disabling or destroying it takes
 * it out; in between, a changed setting raises a version and queues the proxy for a later sync.
 * Bounds and ClosestPoint get their shape from ViewOf, which uses the world's synced copy or
 * builds a temporary one, so a collider without a proxy can answer too. The shape classes only
 * translate their fields into a ShapeDesc.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

ENGINE_REGISTER_TYPE(engine::Collider, "Collider", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::BoxCollider, "BoxCollider", engine::Collider)
ENGINE_REGISTER_TYPE(engine::SphereCollider, "SphereCollider", engine::Collider)
ENGINE_REGISTER_TYPE(engine::CapsuleCollider, "CapsuleCollider", engine::Collider)
ENGINE_REGISTER_TYPE(engine::MeshCollider, "MeshCollider", engine::Collider)

namespace engine {

using detail::PhysicsAccess;

SceneObject* Collision::Object() const {
    Collider* c = collider.Get();
    return c ? &c->Owner() : nullptr;
}

Transform* Collision::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::GetRigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

// ---- Collider ----

Collider::~Collider() {
    if (world_) world_->Impl().RemoveCollider(*this, /*silent=*/true);
}

void Collider::ShapeSettingsChanged() {
    // Counted even without a world. A proxy's own copy starts at ~0 and this counter at 0, so the
    // two differ until the collider is first described.
    ++shapeVersion_;
    if (world_ && proxy_) world_->Impl().Queue(*proxy_);
}

void Collider::Describe(Schema<Collider>& s) { s.Field("isTrigger", &Collider::isTrigger); }

void Collider::OnEnable() { GetRuntime().Service<PhysicsWorld>().Impl().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->Impl().RemoveCollider(*this, false);
}

namespace {

// The shape and pose of a collider as it stands now: the world's copy when it has one, else a fresh one.
struct ShapeView {
    detail::BuiltShape temp;
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    bool concave = false;
};

ShapeView ViewOf(const Collider& c, detail::ColliderProxy* proxy, PhysicsWorld* world) {
    ShapeView v;
    if (proxy && world) {
        // Syncing can replace the built shape, so the pointer is taken only afterwards and should
        // not be kept beyond the query.
        world->Impl().SyncCollider(*proxy);
        v.shape = proxy->built.shape.get();
        v.pose = proxy->pose;
        v.concave = proxy->built.concave;
        return v;
    }
    detail::ShapeDesc desc = PhysicsAccess::DescribeShape(c);
    v.temp = detail::BuildShape(desc, c.GetTransform().LossyScale(), c.Owner().Name().c_str());
    v.shape = v.temp.shape.get();
    v.pose = detail::ShapePose(desc, v.temp, c.GetTransform());
    v.concave = v.temp.concave;
    // Moving `temp` out leaves `shape` valid: the unique_ptr changes hands while its pointee stays
    // at the same address.
    return v;
}

// Closest point of a convex shape to a point; false when the point lies inside.
bool ClosestOnConvex(const btConvexShape& shape, const btTransform& pose, const btVector3& point, btVector3& out,
                     btScalar& distance) {
    btSphereShape dot(0.f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&shape, &dot, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose;
    input.m_transformB = btTransform(btQuaternion::getIdentity(), point);
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult) return false;
    // For a sphere of radius 1 at the origin and the point (3, 0, 0), the distance is 2 and the
    // normal (-1, 0, 0); going 2 along it from the point gives (1, 0, 0).
    distance = result.m_distance;
    if (distance <= 0.f) return false;
    // The collector reports the point on B (the dot) and the normal from A to B.
    out = result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance;
    return true;
}

struct ClosestTriangle : btTriangleCallback {
    btTransform pose;
    btVector3 point;
    btVector3 best{0, 0, 0};
    btScalar bestDistance = std::numeric_limits<btScalar>::max();
    void processTriangle(btVector3* tri, int, int) override {
        btTriangleShape shape(tri[0], tri[1], tri[2]);
        // With Bullet's default margin the distance would be measured to a padded face, not to the
        // triangle itself.
        shape.setMargin(0.f);
        btVector3 p;
        btScalar d;
        // No gap means the point is taken to lie on this triangle, and a distance of 0 cannot be
        // beaten under the strict comparison below.
        if (!ClosestOnConvex(shape, pose, point, p, d)) {
            p = point;
            d = 0;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
};

}  // namespace

::engine::Bounds Collider::Bounds() const {
    ShapeView v = ViewOf(*this, proxy_, world_);
    btVector3 lo, hi;
    v.shape->getAabb(v.pose, lo, hi);
    if (lo.x() > hi.x()) return {};  // an empty mesh
    return ::engine::Bounds::FromMinMax(detail::FromBt(lo), detail::FromBt(hi));
}

Vec3 Collider::ClosestPoint(const Vec3& position) const {
    ShapeView v = ViewOf(*this, proxy_, world_);
    btVector3 p = detail::ToBt(position);
    if (v.concave) {
        auto* mesh = dynamic_cast<const btConcaveShape*>(v.shape);
        if (!mesh) return position;
        // Triangles come in the shape's local frame; test them against the point taken into that frame.
        ClosestTriangle cb;
        cb.pose.setIdentity();
        // The pose holds rotation and translation while scale is built into the shape, so local
        // distances equal world ones and the nearest triangle is the same in both frames.
        cb.point = v.pose.inverse() * p;
        btVector3 lo(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
            hi(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        mesh->processAllTriangles(&cb, lo, hi);
        if (cb.bestDistance == std::numeric_limits<btScalar>::max()) return position;
        return detail::FromBt(v.pose * cb.best);
    }
    // Unchecked cast: BuildShape must set `concave` for whatever is not a btConvexShape.
    auto* convex = static_cast<const btConvexShape*>(v.shape);
    btVector3 out;
    btScalar d;
    if (!ClosestOnConvex(*convex, v.pose, p, out, d)) return position;
    return detail::FromBt(out);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The cached body counts only while the attachment is up to date; otherwise the body is looked
    // up afresh, and the flag stays set.
    if (proxy_ && !proxy_->attachDirty) return proxy_->body ? proxy_->body->rigidbody : nullptr;
    return detail::FindAttachedRigidbody(*this);
}

// ---- shapes ----

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

detail::ShapeDesc BoxCollider::DescribeShape() const {
    detail::ShapeDesc s;
    s.kind = detail::ShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    s.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

detail::ShapeDesc SphereCollider::DescribeShape() const {
    // Members a sphere has no use for keep their defaults, so equal settings give equal descs
    // under the defaulted operator==.
    detail::ShapeDesc s;
    s.kind = detail::ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
    s.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

detail::ShapeDesc CapsuleCollider::DescribeShape() const {
    detail::ShapeDesc s;
    s.kind = detail::ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // Relies on CapsuleDirection numbering X, Y, Z as 0, 1, 2; reordering the enum would turn
    // capsules.
    s.axis = static_cast<int>(direction);
    return s;
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int32_t> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // The desc holds the lists' addresses and counts, which stay the same when 8 vertices replace
    // 8 others; only the revision then makes it compare unequal.
    ++meshRevision_;
    ShapeSettingsChanged();
}

void MeshCollider::Describe(Schema<MeshCollider>& s) {
    s.Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("primitive", &MeshCollider::primitive)
        .Field("primitiveSize", &MeshCollider::primitiveSize);
}

detail::ShapeDesc MeshCollider::DescribeShape() const {
    detail::ShapeDesc s;
    s.kind = detail::ShapeKind::Mesh;
    s.primitive = static_cast<uint8_t>(primitive);
    // A primitive leaves the list pointers null and the revision 0, so SetMesh has no effect on
    // the desc meanwhile.
    if (primitive != MeshPrimitive::None) {
        s.size = primitiveSize;
        return s;
    }
    // Points at this collider's own lists, so a desc must not outlive the collider.
    s.vertices = &vertices;
    s.triangles = &triangles;
    s.vertexCount = vertices.size();
    s.indexCount = triangles.size();
    s.meshRevision = meshRevision_;
    return s;
}

}  // namespace engine
