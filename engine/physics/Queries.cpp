/*
 * Answers overlap, ray and sweep queries against Bullet's world and turns Bullet's results into
 * colliders and RaycastHits. A call on Physics goes to the current world's method of the same
 * purpose, which builds a filter, brings the world in step with SyncForQueries and runs Bullet's
 * test with a callback. Bullet asks the callback first whether a collider passes the filter, then
 * hands over the contacts or hits it finds. Queries write to shared state: each test takes a new
 * number from the world's queryStamp and marks the proxies it has seen with it, so two queries
 * running at once on one world would overwrite each other's marks.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace detail {

namespace {

// Long enough for any scene; Bullet needs finite ends.
constexpr float kMaxCastDistance = 1e5f;

// An infinite maxDistance becomes 1e5. Bullet's hit fractions are relative to this shortened
// length, so distances must be computed from it and not from maxDistance.
float CastLength(float maxDistance) { return std::min(maxDistance, kMaxCastDistance); }

// Accepts vectors longer than about 1e-6, which can be normalized without dividing by zero. The
// sum catches infinite components, which would pass the length test.
bool ValidDirection(const Vec3& d) { return glm::dot(d, d) > 1e-12f && std::isfinite(d.x + d.y + d.z); }

// Negative half extents count as their absolute values.
std::unique_ptr<btBoxShape> QueryBox(const Vec3& halfExtents) {
    Vec3 h = glm::abs(halfExtents);
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    // A Bullet box keeps its margin inside its half extents, so a margin larger than a thin side
    // would leave a negative core. Half extents of (1, 0.1, 2) give min(0.04, 0.1 * 0.2) = 0.02,
    // while a box of 1 on all sides stays at 0.04.
    box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.2f));
    return box;
}

}  // namespace

// Sets only the layers and the trigger choice; the other conditions keep their defaults until a
// caller sets them. UseGlobal is resolved here, so a later change of the world's flag doesn't
// affect a filter already built.
QueryFilter WorldImpl::Filter(uint32_t layerMask, QueryTriggers triggers) const {
    QueryFilter f;
    f.layerMask = layerMask;
    f.hitTriggers =
        triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && owner.QueriesHitTriggers());
    return f;
}

// The callbacks ask this before Bullet runs the exact shape test, so a rejected collider costs
// little and can't shorten a nearest-hit search.
bool WorldImpl::Accept(const ColliderProxy& p, const QueryFilter& f) const {
    if (p.Destroying()) return false;
    int layer = p.Layer();
    if (!((f.layerMask >> layer) & 1u)) return false;
    // solidOnly wins over hitTriggers: with both set, triggers are still left out.
    if (p.trigger && (!f.hitTriggers || f.solidOnly)) return false;
    if (f.self == &p) return false;
    // The component's flag, not the body's: a switch since the last step counts at once.
    if (f.skipMovingBodies && p.body && !p.body->rigidbody->isKinematic) return false;
    // Leaves out all colliders on that object, where self leaves out just one.
    if (f.selfObject && &p.collider->Owner() == f.selfObject) return false;
    // A negative selfLayer turns off the layer matrix test.
    if (f.selfLayer >= 0 && !owner.LayersCollide(f.selfLayer, layer)) return false;
    // Zero means no exclusion. The stamp is new for each cast, so marks left on proxies by earlier
    // casts don't match and need no clearing.
    if (f.excludeStamp && p.excludeStamp == f.excludeStamp) return false;
    return true;
}

// Collects the colliders touching the shape at the pose, each once, in order of id. It doesn't
// bring the world in step, so the caller must run SyncForQueries first. The probe is a temporary
// object that is never added to the world.
void WorldImpl::Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                        std::vector<ColliderProxy*>& out) {
    btCollisionObject probe;
    // Bullet's setter takes a non-const pointer, hence the cast.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    uint64_t stamp = ++queryStamp;
    struct Callback : btCollisionWorld::ContactResultCallback {
        WorldImpl* world;
        const QueryFilter* filter;
        const btCollisionObject* probe;
        uint64_t stamp;
        std::vector<ColliderProxy*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return p && world->Accept(*p, *filter);
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet may pass the probe as either of the two objects, so the collider is whichever
            // one isn't the probe.
            const btCollisionObject* o =
                w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            // One collider can give many contact points, such as a box lying on a mesh. The first
            // point marks the proxy with this query's stamp and later ones are skipped, without
            // searching the list.
            if (ColliderProxy* p = ProxyOf(o); p && p->queryStamp != stamp) {
                p->queryStamp = stamp;
                out->push_back(p);
            }
            return 0;
        }
    } cb;
    cb.world = this;
    cb.filter = &f;
    cb.probe = &probe;
    cb.stamp = stamp;
    cb.out = &out;
    bullet->contactTest(&probe, cb);
    // Bullet's order depends on its broadphase; sorting by id makes the result repeatable. The
    // sort covers the whole vector, including entries that were there before the call.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->id < b->id; });
}

// Moves the shape from one pose to the other and collects what it hits. With `all` there is one
// entry per collider, its earliest hit, in no set order; otherwise at most one entry, the nearest.
// Pass an empty `out`, since the nearest-hit case overwrites the front element. The caller must
// have run SyncForQueries.
void WorldImpl::Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, const QueryFilter& f,
                      bool all, std::vector<SweepResult>& out) {
    uint64_t stamp = ++queryStamp;
    struct Callback : btCollisionWorld::ConvexResultCallback {
        WorldImpl* world;
        const QueryFilter* filter;
        uint64_t stamp;
        bool all;
        std::vector<SweepResult>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return p && world->Accept(*p, *filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            ColliderProxy* p = ProxyOf(r.m_hitCollisionObject);
            if (!p) return m_closestHitFraction;
            // Bullet gives some normals in the hit object's own space; those are turned by the
            // object's rotation. The normal is a direction, so the object's position plays no
            // part.
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.length2() > 0) n.normalize();
            // Keeps only surfaces that face against the motion. Sweeping down along (0, -1, 0), a
            // floor with normal (0, 1, 0) gives -1 and is kept; a wall with normal (1, 0, 0) gives
            // 0 and is dropped. Returning the fraction unchanged lets the search go on behind the
            // dropped surface.
            if (filter->frontFacesOnly && n.dot(ToBt(filter->sweepDirection)) > -1e-3f) return m_closestHitFraction;
            // Despite its name, m_hitPointLocal is in world space for convex sweeps, so it needs
            // no transform.
            SweepResult hit{p, r.m_hitFraction, FromBt(n), FromBt(r.m_hitPointLocal)};
            if (!all) {
                if (r.m_hitFraction < m_closestHitFraction) {
                    // Lowering the fraction lets Bullet skip anything farther away. The `all` case
                    // must leave it alone, or colliders behind the first hit would be lost.
                    m_closestHitFraction = r.m_hitFraction;
                    if (out->empty())
                        out->push_back(hit);
                    else
                        out->front() = hit;
                }
                return m_closestHitFraction;
            }
            // A collider with several parts or triangles can be reported more than once and not
            // nearest first, so its existing entry is replaced when a smaller fraction arrives.
            if (p->queryStamp == stamp) {
                for (auto& h : *out)
                    if (h.proxy == p && hit.fraction < h.fraction) h = hit;
            } else {
                p->queryStamp = stamp;
                out->push_back(hit);
            }
            return m_closestHitFraction;
        }
    } cb;
    cb.world = this;
    cb.filter = &f;
    cb.stamp = stamp;
    cb.all = all;
    cb.out = &out;
    bullet->convexSweepTest(&shape, from, to, cb, 0.f);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------------
// PhysicsWorld queries

using detail::ColliderProxy;
using detail::FromBt;
using detail::MakeTransform;
using detail::ToBt;

// `out` is cleared before the radius check, so a rejected call also leaves it empty. The check is
// written negated so that NaN is refused along with negative values; a radius of 0 is allowed.
size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers,
                                   std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0.f)) return 0;
    impl_->SyncForQueries();
    btSphereShape sphere(radius);
    std::vector<ColliderProxy*> found;
    impl_->Overlap(sphere, MakeTransform(center, Quat(1, 0, 0, 0)), impl_->Filter(layerMask, triggers), found);
    for (auto* p : found) out.push_back(p->collider);
    return out.size();
}

size_t PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                uint32_t layerMask, QueryTriggers triggers, std::vector<Collider*>& out) {
    out.clear();
    impl_->SyncForQueries();
    auto box = detail::QueryBox(halfExtents);
    std::vector<ColliderProxy*> found;
    // The orientation is normalized because a quaternion that isn't of unit length would not give
    // a pure rotation.
    impl_->Overlap(*box, MakeTransform(center, glm::normalize(orientation)), impl_->Filter(layerMask, triggers), found);
    for (auto* p : found) out.push_back(p->collider);
    return out.size();
}

namespace {

// Ray counterpart of the callback in Sweep, with the same rules for nearest and all hits. It owns
// its hit list, and `world` and `filter` must be set before the test starts.
struct RayCallback : btCollisionWorld::RayResultCallback {
    detail::WorldImpl* world = nullptr;
    const detail::QueryFilter* filter = nullptr;
    bool all = false;
    uint64_t stamp = 0;
    std::vector<detail::WorldImpl::SweepResult> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* p = detail::WorldImpl::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p && world->Accept(*p, *filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* p = detail::WorldImpl::ProxyOf(r.m_collisionObject);
        if (!p) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        // The point stays zero because Bullet's ray result has none; CastRay computes it from the
        // fraction.
        detail::WorldImpl::SweepResult hit{p, r.m_hitFraction, FromBt(n), Vec3(0.f)};
        if (!all) {
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                if (hits.empty())
                    hits.push_back(hit);
                else
                    hits.front() = hit;
            }
            return m_closestHitFraction;
        }
        // Bullet's hasHit() looks at m_collisionObject, so it is set here as well, while the
        // closest fraction stays as it was to keep farther hits coming.
        m_collisionObject = r.m_collisionObject;
        if (p->queryStamp == stamp) {
            for (auto& h : hits)
                if (h.proxy == p && hit.fraction < h.fraction) h = hit;
        } else {
            p->queryStamp = stamp;
            hits.push_back(hit);
        }
        return m_closestHitFraction;
    }
};

// Takes the point and distance from the caller, because rays derive the point from the fraction
// while sweeps get it from Bullet.
RaycastHit MakeHit(const detail::WorldImpl::SweepResult& r, const Vec3& point, float distance) {
    RaycastHit hit;
    hit.collider = r.proxy->collider;
    hit.point = point;
    hit.normal = r.normal;
    hit.distance = distance;
    return hit;
}

// Equal distances are ordered by instance id, so results don't depend on the order in which Bullet
// reports them. The colliders are dereferenced here, so they must still exist.
void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider.Get()->InstanceId() < b.collider.Get()->InstanceId();
    });
}

// Runs a ray; the hits come nearest first.
std::vector<RaycastHit> CastRay(detail::WorldImpl& w, const Vec3& origin, const Vec3& direction, float maxDistance,
                                const detail::QueryFilter& f, bool all) {
    std::vector<RaycastHit> out;
    // Zero, negative and NaN distances give no hits, as does a direction that can't be normalized.
    if (!detail::ValidDirection(direction) || !(maxDistance > 0.f)) return out;
    w.SyncForQueries();
    Vec3 dir = glm::normalize(direction);
    float length = detail::CastLength(maxDistance);
    Vec3 end = origin + dir * length;
    RayCallback cb;
    cb.world = &w;
    cb.filter = &f;
    cb.all = all;
    cb.stamp = ++w.queryStamp;
    // Triangles seen from behind are ignored, so a ray passes out through the back of a mesh
    // surface.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    w.bullet->rayTest(ToBt(origin), ToBt(end), cb);
    // For direction (0, 0, 2) and maxDistance 10, dir is (0, 0, 1) and length is 10; a fraction of
    // 0.25 gives distance 2.5 and a point 2.5 along z from the origin.
    for (auto& h : cb.hits) out.push_back(MakeHit(h, origin + dir * (length * h.fraction), length * h.fraction));
    SortHits(out);
    return out;
}

// Sweeps a convex shape. Colliders it starts inside are left out, or reported first at distance 0 when
// `reportStartInside`.
std::vector<RaycastHit> CastShape(detail::WorldImpl& w, const btConvexShape& shape, const Vec3& origin,
                                  const Quat& orientation, const Vec3& direction, float maxDistance,
                                  detail::QueryFilter f, bool all, bool reportStartInside) {
    std::vector<RaycastHit> out;
    // Unlike a ray, a distance of 0 is accepted: the sweep is skipped below, but colliders
    // overlapping the start can still be reported.
    if (!detail::ValidDirection(direction) || !(maxDistance >= 0.f)) return out;
    w.SyncForQueries();
    Vec3 dir = glm::normalize(direction);
    float length = detail::CastLength(maxDistance);
    Quat rot = glm::normalize(orientation);
    btTransform from = MakeTransform(origin, rot);
    std::vector<ColliderProxy*> inside;
    // The overlap test must come before the sweep, because its result decides which colliders the
    // sweep leaves out.
    w.Overlap(shape, from, f, inside);
    uint64_t exclude = ++w.queryStamp;
    for (auto* p : inside) {
        p->excludeStamp = exclude;
        if (reportStartInside) {
            // A collider overlapped at the start has no surface hit to report, so the normal
            // points back against the motion and the point is the shape's centre.
            detail::WorldImpl::SweepResult r{p, 0.f, -dir, origin};
            out.push_back(MakeHit(r, origin, 0.f));
        }
    }
    // `f` is this function's own copy, so the exclusion ends with this cast. Sweep takes a further
    // stamp for itself, and excludeStamp is a separate field, so the two kinds of mark don't mix.
    f.excludeStamp = exclude;
    std::vector<detail::WorldImpl::SweepResult> hits;
    if (length > 0.f) w.Sweep(shape, from, MakeTransform(origin + dir * length, rot), f, all, hits);
    for (auto& h : hits) out.push_back(MakeHit(h, h.point, length * h.fraction));
    SortHits(out);
    // A nearest cast can still hold several entries when start overlaps are reported, so only the
    // first after sorting is kept.
    if (!all && out.size() > 1) out.resize(1);
    return out;
}

}  // namespace

// `hit` may be null when only the yes or no matters. It is written only when something is hit, so
// a miss leaves the caller's value as it was.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers, RaycastHit* hit) {
    auto hits = CastRay(*impl_, origin, direction, maxDistance, impl_->Filter(layerMask, triggers), false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    return CastRay(*impl_, origin, direction, maxDistance, impl_->Filter(layerMask, triggers), true);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    // A zero or negative radius becomes 0.0001, so the cast acts almost like a ray. OverlapSphere
    // differs: it returns nothing for a negative radius.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // Colliders the sphere already overlaps at the origin are skipped, so the result is the first
    // one it runs into after that.
    auto hits = CastShape(*impl_, sphere, origin, Quat(1, 0, 0, 0), direction, maxDistance,
                          impl_->Filter(layerMask, triggers), false, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

bool PhysicsWorld::BoxCast(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, const Vec3& direction,
                           float maxDistance, uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    auto box = detail::QueryBox(halfExtents);
    auto hits = CastShape(*impl_, *box, center, orientation, direction, maxDistance, impl_->Filter(layerMask, triggers),
                          false, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                                 const Vec3& direction, float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    auto box = detail::QueryBox(halfExtents);
    // The only cast here that reports start overlaps; they come with distance 0.
    return CastShape(*impl_, *box, center, orientation, direction, maxDistance, impl_->Filter(layerMask, triggers),
                     true, true);
}

// ---------------------------------------------------------------------------------------------------
// Physics: the same over the current runtime's world

namespace {
PhysicsWorld& World() { return PhysicsWorld::Current(); }

// Returns the number written, not the number found: with 7 found and room for 4, it writes 4 and
// returns 4. Elements past that count keep their old values. The found list is ordered by proxy
// id, so the lowest ids are the ones that fit.
int CopyInto(const std::vector<Collider*>& found, std::span<Ref<Collider>> results) {
    size_t n = std::min(found.size(), results.size());
    for (size_t i = 0; i < n; ++i) results[i] = found[i];
    return static_cast<int>(n);
}
}  // namespace

Vec3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(const Vec3& gravity) { World().SetGravity(gravity); }
bool Physics::QueriesHitTriggers() { return World().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { World().SetQueriesHitTriggers(hit); }
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores which layers collide, the opposite of ignoring, so the flag is inverted
    // here and in the getter below.
    World().SetLayerCollision(layerA, layerB, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return !World().LayersCollide(layerA, layerB); }

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    World().OverlapSphere(center, radius, layerMask, triggers, out);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vec3& center, float radius, std::span<Ref<Collider>> results,
                                   uint32_t layerMask, QueryTriggers triggers) {
    auto& w = World();
    // The collider list goes into the world's scratch vector, which keeps its capacity between
    // calls. The next NonAlloc query replaces its contents, so nothing may hold on to it after the
    // copy.
    auto& found = w.Impl().scratch;
    w.OverlapSphere(center, radius, layerMask, triggers, found);
    return CopyInto(found, results);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    World().OverlapBox(center, halfExtents, orientation, layerMask, triggers, out);
    return out;
}

int Physics::OverlapBoxNonAlloc(const Vec3& center, const Vec3& halfExtents, std::span<Ref<Collider>> results,
                                const Quat& orientation, uint32_t layerMask, QueryTriggers triggers) {
    auto& w = World();
    auto& found = w.Impl().scratch;
    w.OverlapBox(center, halfExtents, orientation, layerMask, triggers, found);
    return CopyInto(found, results);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

// The unscaled difference serves as direction, since the ray normalizes it, and its length as the
// maximum distance. From (0, 0, 0) to (0, 3, 4) the ray runs 5 units. Equal start and end give a
// zero direction and so return false.
bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggers triggers) {
    return World().Raycast(start, end - start, glm::length(end - start), layerMask, triggers, &hit);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask, QueryTriggers triggers) {
    return World().Raycast(start, end - start, glm::length(end - start), layerMask, triggers, nullptr);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggers triggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return World().BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, triggers, &hit);
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                            const Quat& orientation, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
    return World().BoxCastAll(center, halfExtents, orientation, direction, maxDistance, layerMask, triggers);
}

}  // namespace engine
