/*
 * Moves a capsule character through the physics world by sweeping its shape and sliding along what
 * blocks it, rather than by applying forces. Move first pushes the capsule out of overlaps, then
 * runs three passes in a fixed order: up by the step height and any rise, sideways along the
 * horizontal motion, and down again by the step and any fall. The passes share one Mover, which
 * holds the query filter and gathers the collision flags. The final position goes back to the
 * transform, and the flags, grounded state and velocity are stored from that same call.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsInternal.h"

ENGINE_REGISTER_TYPE(engine::CharacterController, "CharacterController", engine::Collider)

namespace engine {

using detail::FromBt;
using detail::MakeTransform;
using detail::ToBt;

// No range is enforced here; Move clamps skinWidth and slopeLimit and treats a negative stepOffset
// as zero on each call.
void CharacterController::Describe(Schema<CharacterController>& s) {
    s.Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
}

detail::ShapeDesc CharacterController::DescribeShape() const {
    detail::ShapeDesc s;
    s.kind = detail::ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    s.upright = true;
    return s;
}

namespace {

// Bounds the bends one Slide can take, for instance in a corner; motion still left after the last
// one is dropped.
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;

// Collide-and-slide of a capsule through the world with Bullet sweeps.
struct Mover {
    detail::WorldImpl& world;
    const btConvexShape& shape;
    detail::QueryFilter filter;
    float skin;
    float walkable;  // cosine of the slope limit
    CollisionFlags flags = CollisionFlags::None;

    bool Sweep(const Vec3& from, const Vec3& dir, float length, detail::WorldImpl::SweepResult& hit) {
        filter.sweepDirection = dir;
        std::vector<detail::WorldImpl::SweepResult> hits;
        btQuaternion upright = btQuaternion::getIdentity();
        world.Sweep(shape, btTransform(upright, ToBt(from)), btTransform(upright, ToBt(from + dir * length)), filter,
                    false, hits);
        if (hits.empty()) return false;
        hit = hits.front();
        return true;
    }

    // Pushes the capsule out of anything it has sunk into (a body moved into it, or it was placed there).
    void Recover(Vec3& pos) {
        // Each pass resolves only the deepest contact, since leaving one body can press the
        // capsule into another. After four passes the position is kept even if some overlap
        // remains.
        for (int i = 0; i < 4; ++i) {
            btCollisionObject probe;
            probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
            probe.setWorldTransform(MakeTransform(pos, Quat(1, 0, 0, 0)));
            struct Deepest : btCollisionWorld::ContactResultCallback {
                detail::WorldImpl* world;
                const detail::QueryFilter* filter;
                const btCollisionObject* probe;
                // Bullet reports penetration as a negative distance, so starting at zero ignores
                // contacts that are merely close.
                btScalar depth = 0;
                btVector3 push{0, 0, 0};
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    auto* p = detail::WorldImpl::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
                    return p && world->Accept(*p, *filter);
                }
                btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                         const btCollisionObjectWrapper*, int, int) override {
                    if (cp.getDistance() < depth) {
                        depth = cp.getDistance();
                        // The normal points from the second object to the first.
                        push = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                    }
                    return 0;
                }
            } cb;
            cb.world = &world;
            cb.filter = &filter;
            cb.probe = &probe;
            world.bullet->contactTest(&probe, cb);
            if (cb.depth > -1e-4f) return;
            // The extra 1e-4 ends just outside the surface: a depth of -0.03 moves the capsule
            // 0.0301 along the push.
            pos += FromBt(cb.push) * (-cb.depth + 1e-4f);
        }
    }

    // How far along `dir` the capsule may go towards a hit and still keep the skin gap to its surface.
    float Allowed(const detail::WorldImpl::SweepResult& hit, const Vec3& dir, float swept, float len) const {
        // Dividing by the facing turns the gap, measured along the normal, into distance along the
        // path. With skin 0.1, a head-on hit stops 0.1 short, while one with facing 0.5 stops 0.2
        // short. The floor avoids dividing by zero on grazing hits.
        float facing = std::max(-glm::dot(dir, hit.normal), 1e-3f);
        return std::clamp(hit.fraction * swept - skin / facing, 0.f, len);
    }

    // Moves straight along `delta` until blocked; returns the distance covered.
    float Straight(Vec3& pos, const Vec3& delta, detail::WorldImpl::SweepResult* blocked) {
        float len = glm::length(delta);
        if (len < kMinMove) return 0.f;
        Vec3 dir = delta / len;
        detail::WorldImpl::SweepResult hit;
        // Sweeping one skin further than the move finds surfaces just past its end, so the gap
        // holds there too.
        if (!Sweep(pos, dir, len + skin, hit)) {
            pos += delta;
            return len;
        }
        float moved = Allowed(hit, dir, len + skin, len);
        pos += dir * moved;
        if (blocked) *blocked = hit;
        return moved;
    }

    // Moves along `delta`, sliding along what it meets. Going down, a walkable surface stops the slide.
    void Slide(Vec3& pos, const Vec3& delta, bool down) {
        Vec3 remaining = delta;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = glm::length(remaining);
            if (len < kMinMove) return;
            Vec3 dir = remaining / len;
            detail::WorldImpl::SweepResult hit;
            if (!Sweep(pos, dir, len + skin, hit)) {
                pos += remaining;
                return;
            }
            float moved = Allowed(hit, dir, len + skin, len);
            pos += dir * moved;
            Vec3 n = hit.normal;
            // In the horizontal pass a walkable hit reaches neither branch below, so its normal
            // keeps its upward part and the remaining motion climbs the slope.
            bool canStand = n.y >= walkable;
            if (down) {
                // Any upward-facing hit counts as Below, but only a walkable one ends the descent;
                // on steeper ones the capsule slides on down.
                if (n.y > 1e-3f) flags = flags | CollisionFlags::Below;
                if (canStand) return;
            } else if (n.y < -1e-3f && -n.y >= walkable) {
                flags = flags | CollisionFlags::Above;
            } else if (!canStand) {
                flags = flags | CollisionFlags::Sides;
                // A wall or too steep a slope: slide sideways, never up it.
                n.y = 0.f;
                if (glm::dot(n, n) < 1e-8f) return;
                n = glm::normalize(n);
            }
            remaining = dir * (len - moved);
            // Removes the part that points into the surface. With 0.6 left along +x and normal
            // (-0.8, 0, 0.6), the remainder becomes (0.216, 0, 0.288).
            remaining -= n * glm::dot(remaining, n);
            // Compared with the original delta, not the last direction, so successive deflections
            // in a corner can't send the capsule backwards.
            if (glm::dot(remaining, delta) <= 0.f) return;
        }
    }
};

}  // namespace

CollisionFlags CharacterController::Move(const Vec3& motion) {
    detail::ColliderProxy* proxy = detail::PhysicsAccess::Proxy(*this);
    PhysicsWorld* world = detail::PhysicsAccess::World(*this);
    // An early return here leaves the velocity, grounded state and flags of the previous call in
    // place.
    if (!proxy || !world || !IsActiveAndEnabled()) {
        Log::Warning("CharacterController.Move called on inactive controller '{}'", Owner().Name());
        return CollisionFlags::None;
    }
    detail::WorldImpl& w = world->Impl();
    w.SyncForQueries();
    Transform& t = GetTransform();
    // The sweeps work on the capsule's centre, so the rotated offset is added here and subtracted
    // again before the transform is written.
    Vec3 offset = t.Rotation() * proxy->built.offset;
    Vec3 start = t.Position() + offset;
    // A trigger takes the whole motion without sweeps and reports no contacts.
    if (isTrigger) {
        t.SetPosition(t.Position() + motion);
        velocity_ = Time::DeltaTime() > 0 ? motion / Time::DeltaTime() : Vec3(0.f);
        grounded_ = false;
        flags_ = CollisionFlags::None;
        return flags_;
    }

    Mover m{w, *static_cast<const btConvexShape*>(proxy->built.shape.get()), {}, 0.f, 0.f};
    m.filter.solidOnly = true;
    m.filter.hitTriggers = false;
    m.filter.self = proxy;
    m.filter.selfObject = &Owner();
    m.filter.selfLayer = Owner().Layer();
    m.filter.frontFacesOnly = true;
    m.filter.skipMovingBodies = true;  // those are pushed by the controller's kinematic body instead
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires: a radius of 0.001 would otherwise give 0.0005.
    m.skin = std::clamp(skinWidth, 0.001f, std::max(0.001f, radius * 0.5f));
    m.walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));

    Vec3 pos = start;
    m.Recover(pos);
    float vertical = motion.y;
    Vec3 horizontal(motion.x, 0.f, motion.z);
    bool walking = glm::dot(horizontal, horizontal) > kMinMove * kMinMove;

    // Up: the step height (to climb ledges) plus any upward part of the motion.
    float stepUp = walking ? std::max(0.f, stepOffset) : 0.f;
    float rise = stepUp + std::max(vertical, 0.f);
    float climbed = 0.f;
    if (rise > 0.f) {
        detail::WorldImpl::SweepResult hit;
        // Straight writes the hit only when blocked, so a null proxy afterwards means the way up
        // was free.
        hit.proxy = nullptr;
        climbed = m.Straight(pos, Vec3(0.f, rise, 0.f), &hit);
        // A ceiling met only by the step lift isn't reported, as the caller asked for no upward
        // motion.
        if (hit.proxy && vertical > 0.f) m.flags = m.flags | CollisionFlags::Above;
    }
    if (walking) m.Slide(pos, horizontal, false);
    // Down: back off the step, plus any downward part of the motion.
    float stepBack = std::max(0.f, climbed - std::max(vertical, 0.f));
    float fall = stepBack + std::max(-vertical, 0.f);
    // Below is set only in this pass, so a call with zero motion leaves the controller ungrounded
    // even when it rests on a floor.
    if (fall > 0.f) m.Slide(pos, Vec3(0.f, -fall, 0.f), true);

    t.SetPosition(pos - offset);
    float dt = Time::DeltaTime();
    // Measured from the position before Recover, so it reflects the distance really covered,
    // including any push out of an overlap.
    velocity_ = dt > 0.f ? (pos - start) / dt : Vec3(0.f);
    flags_ = m.flags;
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    return flags_;
}

}  // namespace engine
