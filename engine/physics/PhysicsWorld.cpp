/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, steps it, and turns
 * the resulting manifolds into enter, stay and exit calls on behaviours. An added or moved
 * component puts its proxy in a queue; SyncChanged drains the queues, settling attachment, shape,
 * Bullet object and pose, and rebuilding bodies from their colliders. Step depends on its order:
 * sync, forces, Bullet's step, poses written back, a second sync, pair search, delivery. The
 * counter findRound links the last parts: a pair not seen in the current round has parted.
 * Handlers may remove colliders or step again, so pairs that end during delivery are parked until
 * it is over.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace detail {

namespace {

// Solid contacts closer than this count as touching (Bullet keeps points a little beyond contact).
constexpr float kContactOffset = 0.01f;
// Shared by controllers, static objects and bodies. Bullet multiplies the frictions of the two
// sides, so a contact between any two of them gets 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;

// The user index tells which proxy type the user pointer holds, so it must be checked before the
// cast. A body answers with the layer of its rigidbody's object, whatever layers its colliders are
// on; a null or untagged object counts as layer 0.
int LayerOfDynamicsObject(const btCollisionObject* o) {
    if (!o) return 0;
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderProxy*>(o->getUserPointer())->Layer();
    if (o->getUserIndex() == kTagBody) return static_cast<BodyProxy*>(o->getUserPointer())->rigidbody->Owner().Layer();
    return 0;
}

// Bullet builds algorithms in the dispatcher's own memory, so one is destroyed by hand and its
// block given back, never deleted. Its manifolds go with it, which ends the contact. The null
// pointer lets the default callback make a new algorithm if the pair is allowed again.
void DropAlgorithm(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
    if (!pair.m_algorithm) return;
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
}

// Within rounding: a shape that kept its place on its body.
bool SamePose(const btTransform& a, const btTransform& b) {
    // The limit is on the squared distance, so 1e-8 means 0.0001 units. A quaternion and its
    // negative are the same rotation: a dot product of -1 must pass like 1, hence the inner fabs.
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-6f;
}

}  // namespace

// The dispatcher re-checks the layer matrix (and, for triggers, the pair rules) on every step, so a layer
// or attachment change takes effect at once and drops any contact the pair had.
class WorldDispatcher : public btCollisionDispatcher {
public:
    WorldDispatcher(btCollisionConfiguration* config, WorldImpl& w) : btCollisionDispatcher(config), world(w) {
        setNearCallback(&Near);
    }
    WorldImpl& world;
    // Bullet's step tests the solid pairs; the trigger pairs are tested after it, once the scene has taken
    // the step's moves, so each pair gets one test a step.
    bool triggerPass = false;

    // Reads the filter groups the objects were added with, not the colliders' flags, so a pair is
    // sorted by what Bullet was last told. One trigger side is enough.
    static bool IsTriggerPair(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        return ((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & kGroupTrigger) != 0;
    }

    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto& self = static_cast<WorldDispatcher&>(d);
        const bool trigger = IsTriggerPair(pair.m_pProxy0, pair.m_pProxy1);
        // A pair of the other kind is left as it is, not dropped: its algorithm and points must
        // last until its own pass.
        if (trigger != self.triggerPass) return;
        if (trigger)
            NearTrigger(self, pair, info);
        else
            NearSolid(self, pair, info);
    }

    // Solid pairs are filtered here by the layer of each Bullet object, so all shapes of one body
    // share its rigidbody's layer. Trigger pairs go by the layer of each collider instead, through
    // PairAllowed.
    static void NearSolid(WorldDispatcher& self, btBroadphasePair& pair, const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.world.owner.LayersCollide(LayerOfDynamicsObject(a), LayerOfDynamicsObject(b))) {
            DropAlgorithm(pair, self);
            return;
        }
        defaultNearCallback(pair, self, info);
    }

    static void NearTrigger(WorldDispatcher& self, btBroadphasePair& pair, const btDispatcherInfo& info) {
        auto* a = WorldImpl::ProxyOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        auto* b = WorldImpl::ProxyOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        // A pair that may no longer touch loses its algorithm and so its manifolds; otherwise
        // FindPairs would still find the old points and report the contact.
        if (!a || !b || !self.world.PairAllowed(*a, *b)) {
            DropAlgorithm(pair, self);
            return;
        }
        // Neither collider moved nor changed since this pair's last test: its manifold still holds that
        // test's points (static trigger spots resting on a static floor are most pairs of a scene).
        const auto tested = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
        // A change is stamped with the coming round. If a collider moves after round 7, its
        // `changed` is 8, and a pair last tested in 7 is tested again (8 > 7). That test stores 8,
        // so in round 9 the pair is skipped unless something was stamped 9.
        if (pair.m_algorithm && a->changed <= tested && b->changed <= tested) return;
        pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<uintptr_t>(self.world.findRound));
        // Bullet's manifolds keep points from earlier tests (not every algorithm refreshes them): emptied
        // first, a manifold holds only what this test found, so a trigger pair touches only while the
        // shapes overlap now.
        if (pair.m_algorithm) {
            // One scratch array serves all pairs; setting its size to 0 keeps the storage, so no
            // memory is allocated per pair. An algorithm may own several manifolds, and each one
            // is emptied.
            auto& manifolds = self.world.manifoldScratch;
            manifolds.resizeNoInitialize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        defaultNearCallback(pair, self, info);
    }
};

namespace {
// Bullet refreshes every object's bounds each step. The world already refreshes an object's bounds
// whenever it places one (a collider moved, a body teleported), so only the bodies Bullet moves itself
// need it here: the colliders' objects, most of a scene, are skipped.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            // Kinematic bodies are given zero mass, for which Bullet also sets its static flag, so
            // they need the second test to be let in. Sleeping bodies have not moved and keep
            // their bounds.
            if (o->isActive() && (!o->isStaticObject() || o->isKinematicObject())) updateSingleAabb(o);
        }
    }
};
}  // namespace

// The dispatcher must exist first: the Bullet world keeps plain pointers to it, the broadphase,
// the solver and the configuration, and so must be destroyed before them.
WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
    dispatcher = std::make_unique<WorldDispatcher>(&config, *this);
    bullet = std::make_unique<DynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    bullet->setGravity(ToBt(gravity));
}

WorldImpl::~WorldImpl() {
    // Transforms hold this world as their listener and can live longer than it does, so each is
    // unhooked before anything else goes.
    for (auto& [t, w] : watched) const_cast<Transform*>(t)->NotifyNextChange(nullptr);
    for (auto& b : bodies) {
        RemoveBodyFromWorld(*b);
        PhysicsAccess::Proxy(*b->rigidbody) = nullptr;
        PhysicsAccess::World(*b->rigidbody) = nullptr;
    }
    // Components may also outlive the world, so their back pointers are cleared. Each object
    // leaves Bullet before its proxy, which owns the object and its shape, is freed.
    for (auto& p : colliders) {
        if (p->OwnsObject()) bullet->removeCollisionObject(p->object);
        PhysicsAccess::Proxy(*p->collider) = nullptr;
        PhysicsAccess::World(*p->collider) = nullptr;
    }
    bodies.clear();
    colliders.clear();
    // Destroyed here by hand, while the dispatcher and broadphase it points to are still alive.
    bullet.reset();
}

// Walks from the collider's own object up through its parents and returns the first rigidbody that
// is enabled, not being destroyed and already added to a world. With an inner and an outer body
// above a collider the inner one wins; if that is disabled, the outer one does. Character
// controllers never attach.
Rigidbody* FindAttachedRigidbody(const Collider& c) {
    if (const_cast<Collider&>(c).As<CharacterController>()) return nullptr;
    const uint32_t id = LookupTypeId<Rigidbody>();
    for (const SceneObject* o = &c.Owner(); o; o = o->ParentObject())
        for (auto& comp : o->Components())
            if (auto* rb = comp->As<Rigidbody>(id))
                if (!rb->IsDestroying() && rb->Enabled() && PhysicsAccess::Proxy(*rb)) return rb;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Membership

void WorldImpl::AddCollider(Collider& c) {
    // The proxy pointer on the component marks membership, so adding a collider twice does
    // nothing.
    if (PhysicsAccess::Proxy(c)) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &c;
    // Null for every other kind of collider; ApplyRole reads this pointer to choose the controller
    // role.
    p.controller = dynamic_cast<CharacterController*>(&c);
    p.transform = &c.GetTransform();
    p.id = c.InstanceId();
    p.desc = PhysicsAccess::DescribeShape(c);
    p.scale = p.transform->LossyScale();
    p.built = BuildShape(p.desc, p.scale, c.Owner().Name().c_str());
    p.trigger = c.isTrigger;
    p.version = p.transform->Version();
    p.pose = ShapePose(p.desc, p.built, *p.transform);
    PhysicsAccess::Proxy(c) = &p;
    PhysicsAccess::World(c) = &owner;
    // Only the owning pointer moves into the list. The proxy stays where it is on the heap, so `p`
    // and the pointers in the component, the watches and Bullet remain good.
    colliders.push_back(std::move(owned));
    Watch(p);
    Rigidbody* rb = FindAttachedRigidbody(c);
    p.attachDirty = false;
    Attach(p, rb ? PhysicsAccess::Proxy(*rb) : nullptr);
    // Attach returns at once when there is no body, since the proxy starts without one, so the
    // role must be applied here as well. For an attached collider this second call finds nothing
    // to change.
    ApplyRole(p);
    // Described once more at the next sync: code commonly sets a new collider's fields right after adding it.
    Queue(p);
}

// Pair states go first, then the collider leaves its body and Bullet, then the proxy is freed, and
// only then are exits delivered, so handlers never meet a half-removed collider. `silent` is for
// destructors: no exits are sent and no body is rebuilt.
void WorldImpl::RemoveCollider(Collider& c, bool silent) {
    ColliderProxy* p = PhysicsAccess::Proxy(c);
    if (!p) return;
    std::vector<ContactEvent> exits;
    auto involved = [&](const PairKey& k) { return k.a == p->id || k.b == p->id; };
    // pairOrder points into `pairs`, so it is compacted before any state is erased. keptSorted
    // counts the survivors of the sorted front part: with five entries, three of them sorted,
    // removing entries 1 and 4 leaves three, of which two are sorted.
    size_t kept = 0, keptSorted = 0;
    for (size_t i = 0; i < pairOrder.size(); ++i) {
        if (involved(pairOrder[i]->key)) continue;
        if (i < pairOrderSorted) ++keptSorted;
        pairOrder[kept++] = pairOrder[i];
    }
    pairOrder.resize(kept);
    pairOrderSorted = keptSorted;
    const bool delivering = deliveryDepth > 0 || raising > 0;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (involved(it->first)) {
            // Only a pair whose enter was delivered gets an exit, so handlers always see the two
            // in matching order.
            if (it->second.entered && !silent)
                exits.push_back({ContactPhase::Exit, it->first, it->second.serial, it->second.a, it->second.b});
            if (delivering) {
                // Events still waiting hold a pointer to this state. Moving the whole node to
                // `departed` keeps that address valid, and serial 0 makes Deliver see that the
                // pair has ended.
                it->second.serial = 0;
                // Taken before the extraction, which would leave `it` unable to advance.
                auto next = std::next(it);
                departed.push_back(pairs.extract(it));
                it = next;
            } else {
                it = pairs.erase(it);
            }
        } else {
            ++it;
        }
    }
    // Handlers run in key order, whatever order the container gave.
    std::sort(exits.begin(), exits.end(), [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
    if (silent) {
        // From a destructor: the body's other parts may be gone too, so only unhook this shape.
        if (BodyProxy* b = p->body) {
            if (b->standIn == p) {
                b->standIn = nullptr;
                p->object = nullptr;
            }
            // The compound holds a plain pointer to the shape, which is freed with the proxy
            // further down.
            if (p->inCompound && b->compound) b->compound->removeChildShape(p->built.shape.get());
            // A body made of this one shape holds it directly: out of the world until it is rebuilt.
            if (b->body && b->body->getCollisionShape() == p->built.shape.get()) {
                RemoveBodyFromWorld(*b);
                b->body->setCollisionShape(b->placeholder.get());
            }
            std::erase(b->attached, p);
            std::erase(b->solids, p);
            // Taken up by the next SyncBody, which SyncAll runs for every body, queued or not.
            b->rebuild = true;
            p->body = nullptr;
            p->inCompound = false;
        }
    } else {
        // Rebuilds the body without this shape while the shape is still alive. Attach then gives
        // the collider an object of its own for a moment, which is removed just below.
        Attach(*p, nullptr);
    }
    if (p->OwnsObject()) bullet->removeCollisionObject(p->object);
    p->object = nullptr;
    // Also blanks the proxy's place in the queue, so a running or later sync cannot reach freed
    // memory.
    Unwatch(*p->transform, p, nullptr);
    PhysicsAccess::Proxy(c) = nullptr;
    PhysicsAccess::World(c) = nullptr;
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](auto& o) { return o.get() == p; });
    if (it != colliders.end()) colliders.erase(it);
    if (!exits.empty()) Deliver(exits);
    // Parked states can go only when no delivery further up the stack still has events that point
    // at them.
    if (deliveryDepth == 0 && raising == 0) departed.clear();
}

void WorldImpl::AddBody(Rigidbody& rb) {
    // Nothing is built in Bullet yet: the body is queued, and its first SyncBody builds it after
    // the colliders have attached.
    if (PhysicsAccess::Proxy(rb)) return;
    auto owned = std::make_unique<BodyProxy>();
    owned->rigidbody = &rb;
    owned->transform = &rb.GetTransform();
    PhysicsAccess::Proxy(rb) = owned.get();
    PhysicsAccess::World(rb) = &owner;
    bodies.push_back(std::move(owned));
    Watch(*bodies.back());
    Queue(*bodies.back());
    // Colliders on this object or below it may now belong to this body instead of an outer one or
    // none, so each of them searches again at the next sync.
    MarkSubtreeForAttachment(rb.Owner());
}

void WorldImpl::RemoveBody(Rigidbody& rb, bool) {
    BodyProxy* b = PhysicsAccess::Proxy(rb);
    if (!b) return;
    // Its colliders find their new place (an outer body, or static) at the next sync.
    RemoveBodyFromWorld(*b);
    // Taken off the body before the loop clears the links, because this one collider needs extra
    // work afterwards: its object is about to be freed with the body.
    ColliderProxy* standIn = std::exchange(b->standIn, nullptr);
    for (auto* p : b->attached) {
        // The links are cut directly rather than through Attach, which would rebuild the leaving
        // body once for each solid collider.
        p->body = nullptr;
        p->inCompound = false;
        p->attachDirty = true;
        Queue(*p);
    }
    if (standIn) {
        // The body's object goes with it: the collider takes its own at once.
        standIn->object = nullptr;
        // With object and group cleared, ApplyRole treats the collider as having nothing in Bullet
        // and adds a new object. It has no body now, so it is static until the next sync finds an
        // outer one.
        standIn->group = 0;
        ApplyRole(*standIn);
    }
    Unwatch(*b->transform, nullptr, b);
    PhysicsAccess::Proxy(rb) = nullptr;
    PhysicsAccess::World(rb) = nullptr;
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& o) { return o.get() == b; });
    if (it != bodies.end()) bodies.erase(it);
}

// attachDirty makes SyncCollider repeat the search for a body even if the collider's transform has
// not changed.
void WorldImpl::MarkSubtreeForAttachment(const SceneObject& root) {
    for (auto* c : root.GetComponentsInChildren<Collider>(true))
        if (auto* p = PhysicsAccess::Proxy(*c)) {
            p->attachDirty = true;
            Queue(*p);
        }
}

// ---------------------------------------------------------------------------------------------------
// Keeping Bullet in step with the scene

void WorldImpl::Watch(ColliderProxy& p) {
    // One entry serves a whole transform: any number of colliders and at most one body share its
    // notice.
    watched[p.transform].colliders.push_back(&p);
    p.transform->NotifyNextChange(this);
}

void WorldImpl::Watch(BodyProxy& b) {
    watched[b.transform].body = &b;
    b.transform->NotifyNextChange(this);
}

// Called with a collider or a body, the other being null. Queue entries are overwritten with null,
// not erased, because SyncChanged may be walking the queue by index at that moment.
void WorldImpl::Unwatch(const Transform& t, ColliderProxy* p, BodyProxy* b) {
    if (p && p->queued)
        std::replace(queuedColliders.begin(), queuedColliders.end(), p, static_cast<ColliderProxy*>(nullptr));
    if (b && b->queued) std::replace(queuedBodies.begin(), queuedBodies.end(), b, static_cast<BodyProxy*>(nullptr));
    auto it = watched.find(&t);
    if (it == watched.end()) return;
    TransformWatch& w = it->second;
    if (p) std::erase(w.colliders, p);
    if (b && w.body == b) w.body = nullptr;
    // The transform stops reporting only once nobody on it is left; the others sharing it still
    // need the notice.
    if (w.colliders.empty() && !w.body) {
        const_cast<Transform&>(t).NotifyNextChange(nullptr);
        watched.erase(it);
    }
}

// The flag keeps a proxy in the queue at most once, however often it changes before the next sync.
void WorldImpl::Queue(ColliderProxy& p) {
    if (p.queued) return;
    p.queued = true;
    queuedColliders.push_back(&p);
}

void WorldImpl::Queue(BodyProxy& b) {
    if (b.queued) return;
    b.queued = true;
    queuedBodies.push_back(&b);
}

// Only queues; no Bullet work is done here. Ten moves between two syncs therefore cost one update.
void WorldImpl::TransformChanged(Transform& t) {
    auto it = watched.find(&t);
    if (it == watched.end()) return;
    for (auto* p : it->second.colliders) Queue(*p);
    if (it->second.body) Queue(*it->second.body);
}

void WorldImpl::SyncChanged() {
    // In place, first in first out: what syncing queues (attaching can) is synced in the same pass, and a
    // proxy removed meanwhile (by a handler of a warning logged here) leaves a null, never a freed pointer.
    while (!queuedColliders.empty() || !queuedBodies.empty()) {
        // Colliders first: a body is built from the colliders attached to it.
        for (size_t i = 0; i < queuedColliders.size(); ++i)
            if (ColliderProxy* p = std::exchange(queuedColliders[i], nullptr)) {
                // Cleared before the sync, so a change made during it puts the proxy at the end of
                // the queue again instead of being lost. The loop goes by index because such an
                // addition can reallocate the vector.
                p->queued = false;
                SyncCollider(*p);
            }
        queuedColliders.clear();
        for (size_t i = 0; i < queuedBodies.size(); ++i)
            if (BodyProxy* b = std::exchange(queuedBodies[i], nullptr)) {
                b->queued = false;
                SyncBody(*b);
            }
        queuedBodies.clear();
    }
}

void WorldImpl::SyncAll() {
    // Attachment and shape changes may add and remove proxies' Bullet objects, never proxies themselves.
    SyncForQueries();
    // Each body is looked at even when not queued: SyncBody finds a changed mass, gravity use or
    // constraint by comparing with what it last applied.
    for (auto& b : bodies) SyncBody(*b);
}

void WorldImpl::SyncForQueries() { SyncChanged(); }

void WorldImpl::SyncCollider(ColliderProxy& p) {
    // Armed before the version is read, so a change from here on gives a new notice.
    p.transform->NotifyNextChange(this);
    uint64_t version = p.transform->Version();
    bool moved = version != p.version;
    const uint64_t shapeVersion = p.collider->ShapeVersion();
    const bool reshaped = shapeVersion != p.shapeVersion;
    p.shapeVersion = shapeVersion;
    ShapeDesc desc = reshaped ? PhysicsAccess::DescribeShape(*p.collider) : p.desc;
    Vec3 scale = moved ? p.transform->LossyScale() : p.scale;
    // The order matters from here on: shape, then attachment and role, then pose. The pose is
    // worked out from the built shape, so a rebuilt shape counts as moved even when the transform
    // did not.
    if (!(desc == p.desc) || scale != p.scale) {
        p.desc = desc;
        p.scale = scale;
        RebuildShape(p);
        moved = true;
    }
    bool roleChanged = false;
    if (p.collider->isTrigger != p.trigger) {
        p.changed = findRound + 1;
        p.trigger = p.collider->isTrigger;
        roleChanged = true;  // in another broadphase group now
    }
    // The body is found by walking up the parents, so it is looked up again after any move.
    // ApplyRole is then cheap if the answer is the same, as it acts only on differences.
    if (moved || p.attachDirty) {
        p.attachDirty = false;
        Rigidbody* rb = FindAttachedRigidbody(*p.collider);
        BodyProxy* body = rb ? PhysicsAccess::Proxy(*rb) : nullptr;
        if (body != p.body) Attach(p, body);
        roleChanged = true;
    }
    if (roleChanged) ApplyRole(p);
    if (moved) {
        p.version = version;
        UpdatePose(p);
    }
}

void WorldImpl::RebuildShape(ColliderProxy& p) {
    p.changed = findRound + 1;
    // Keeps the old shape alive to the end of the method, since the Bullet object or the body's
    // compound still points to it.
    BuiltShape old = std::move(p.built);
    p.built = BuildShape(p.desc, p.scale, p.collider->Owner().Name().c_str());
    if (p.OwnsObject()) {
        p.object->setCollisionShape(p.built.shape.get());
        // Its pairs' algorithms were made for the old shape.
        if (p.object->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p.object->getBroadphaseHandle(),
                                                                      dispatcher.get());
    }
    // If the new shape enters or leaves the compound, ApplyRole rebuilds the body itself; only a
    // shape that stays in needs the rebuild below.
    bool wasInCompound = p.inCompound;
    ApplyRole(p);  // a shape that became concave leaves its body's compound
    // The body's compound still points at the old shape until it is rebuilt, which must happen before
    // `old` goes.
    if (wasInCompound && p.inCompound && p.body) RebuildBody(*p.body);
}

void WorldImpl::Attach(ColliderProxy& p, BodyProxy* body) {
    if (p.body == body) return;
    if (BodyProxy* old = p.body) {
        std::erase(old->attached, &p);
        p.body = nullptr;
        if (p.inCompound) {
            p.inCompound = false;
            RebuildBody(*old);
        }
    }
    p.body = body;
    if (body) body->attached.push_back(&p);
    ApplyRole(p);
}

// Settles two separate things: which object the collider has in Bullet, and whether its shape is
// part of its body's compound. A box under a body usually has both, a query object and a compound
// place; a concave mesh there has only the query object, and a trigger only a trigger object. It
// acts on differences, so it may be called at any time.
void WorldImpl::ApplyRole(ColliderProxy& p) {
    bool wantStatic = !p.trigger && !p.controller && !p.body;
    bool wantController = !p.trigger && p.controller;
    bool wantCompound = !p.trigger && p.body && !p.built.concave;
    if (!p.trigger && p.body && p.built.concave && !p.warnedConcave) {
        // Set before logging, so that a log handler that leads back here cannot repeat the
        // warning.
        p.warnedConcave = true;
        Log::Warning(
            "MeshCollider on '{}' is under a rigid body; it takes part in queries and triggers, not in "
            "the body's collisions",
            p.collider->Owner().Name());
    }
    const bool standIn = wantCompound && p.body->standIn == &p;
    const int group = standIn          ? kGroupStandIn
                      : wantController ? kGroupController
                      : wantStatic     ? kGroupStatic
                      : p.trigger      ? kGroupTrigger
                                       : kGroupQuery;
    if (group != p.group) {
        // Done even when the same object is used again below, because Bullet takes an object's
        // group and mask only when it is added.
        if (p.OwnsObject()) bullet->removeCollisionObject(p.object);
        p.object = nullptr;
        p.group = group;
        if (standIn) {
            p.staticObject.reset();
            p.controllerBody.reset();
            p.object = p.body->body.get();
        } else if (wantController) {
            p.staticObject.reset();
            if (!p.controllerBody) {
                btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, p.built.shape.get());
                p.controllerBody = std::make_unique<btRigidBody>(info);
                p.controllerBody->setCollisionFlags(p.controllerBody->getCollisionFlags() |
                                                    btCollisionObject::CF_KINEMATIC_OBJECT);
                // A controller that fell asleep would drop out of the bounds refresh in
                // updateAabbs.
                p.controllerBody->setActivationState(DISABLE_DEACTIVATION);
                p.controllerBody->setFriction(kFriction);
                p.controllerBody->setUserIndex(kTagCollider);
                p.controllerBody->setUserPointer(&p);
            }
            p.controllerBody->setWorldTransform(p.pose);
            // Bullet derives a kinematic body's velocity from the gap between these two
            // transforms. Setting both keeps this first placement from counting as a fast move.
            p.controllerBody->setInterpolationWorldTransform(p.pose);
            p.object = p.controllerBody.get();
            bullet->addRigidBody(p.controllerBody.get(), group, kMaskController);
        } else {
            p.controllerBody.reset();
            // The same object serves the static, query and trigger roles; only its flags, group
            // and mask differ.
            if (!p.staticObject) {
                p.staticObject = std::make_unique<btCollisionObject>();
                p.staticObject->setCollisionShape(p.built.shape.get());
                p.staticObject->setFriction(kFriction);
                p.staticObject->setUserIndex(kTagCollider);
                p.staticObject->setUserPointer(&p);
            }
            // Placed by the world only, so static to Bullet even on a moving body; a collision-only object
            // gives contacts no response.
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (!wantStatic) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            p.staticObject->setCollisionFlags(flags);
            p.staticObject->setWorldTransform(p.pose);
            p.object = p.staticObject.get();
            bullet->addCollisionObject(p.object, group,
                                       wantStatic  ? kMaskStatic
                                       : p.trigger ? kMaskTrigger
                                                   : kMaskQuery);
        }
    }
    if (wantCompound != p.inCompound) {
        // Stored before the rebuild, which reads it to collect the solid shapes and may call this
        // method again for the same collider.
        p.inCompound = wantCompound;
        if (p.body) RebuildBody(*p.body);
    }
}

namespace {
// A shape's pose relative to its body's object (origin and rotation, no scale).
btTransform RelativePose(const btTransform& shapePose, const Transform& bodyObject) {
    // Scale is left out because it is already built into the shape. For an unrotated body at x = 2
    // and a shape at x = 5 the result is x = 3.
    btTransform object = MakeTransform(bodyObject.Position(), bodyObject.Rotation());
    return object.inverse() * shapePose;
}
}  // namespace

void WorldImpl::UpdatePose(ColliderProxy& p) {
    p.changed = findRound + 1;
    p.pose = ShapePose(p.desc, p.built, *p.transform);
    if (p.OwnsObject()) {
        // A controller is kinematic: Bullet derives the velocity that pushes bodies from this move.
        p.object->setWorldTransform(p.pose);
        // Needed here because updateAabbs skips static objects; without it queries and the pair
        // search would use the old bounds.
        bullet->updateSingleAabb(p.object);
    }
    if (p.inCompound && p.body) {
        // When a body carries its colliders along, the relative pose stays the same and nothing is
        // rebuilt. Only a collider that moved on its body costs a rebuild.
        btTransform rel = RelativePose(p.pose, *p.body->transform);
        if (!SamePose(rel, p.childPose)) RebuildBody(*p.body);
    }
}

// Bullet places a body by its centre of mass, the scene by the object's origin. With the object at
// (1, 0, 0), turned a quarter about z, and com (0, 0.5, 0), the offset turns to (-0.5, 0, 0) and
// the body sits at (0.5, 0, 0). WriteBack does the reverse.
btTransform WorldImpl::BodyPose(const BodyProxy& b) const {
    Quat rot = b.transform->Rotation();
    return MakeTransform(b.transform->Position() + rot * b.com, rot);
}

// Harmless to repeat: inWorld guards the removal, and RebuildBody sets it again when it adds the
// body.
void WorldImpl::RemoveBodyFromWorld(BodyProxy& b) {
    if (b.body && b.inWorld) bullet->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Takes the body out of Bullet, sets its shapes, mass, flags and pose anew and adds it back, since
// group and mask are fixed on adding. An existing btRigidBody is reused, so pointers to it stay
// good. The colliders' shapes must be built and their inCompound flags settled beforehand.
void WorldImpl::RebuildBody(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    RemoveBodyFromWorld(b);
    btVector3 velocity(0, 0, 0), spin(0, 0, 0);
    // Speed is carried over only if the body was dynamic and remains so; any switch to or from
    // kinematic starts at rest.
    if (b.body && !b.kinematic && !rb.isKinematic) {
        velocity = b.body->getLinearVelocity();
        spin = b.body->getAngularVelocity();
    }

    b.solids.clear();
    for (auto* p : b.attached)
        if (p->inCompound) b.solids.push_back(p);
    // Centre of mass: the volume-weighted centre of the solid shapes, in the object's frame.
    Vec3 com(0.f);
    float total = 0.f;
    for (auto* p : b.solids) {
        p->pose = ShapePose(p->desc, p->built, *p->transform);
        p->childPose = RelativePose(p->pose, *b.transform);
        // Volumes 1 at x = 0 and 3 at x = 4 give (0 * 1 + 4 * 3) / 4 = 3. The small minimum keeps
        // the total above zero, so shapes without volume are averaged evenly. With no solid shape
        // com stays at the origin.
        float w = std::max(p->built.volume, 1e-9f);
        com += FromBt(p->childPose.getOrigin()) * w;
        total += w;
    }
    if (total > 0.f) com /= total;
    b.com = com;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    // Children go in the order of b.solids: ResolveDynamics uses a contact's child index to look
    // up the collider in that list.
    for (auto* p : b.solids) {
        btTransform child = p->childPose;
        child.setOrigin(child.getOrigin() - ToBt(com));
        compound->addChildShape(child, p->built.shape.get());
    }
    // A Bullet body needs some shape. One without solid colliders gets this small sphere and is
    // added further down with group and mask 0, so it meets nothing.
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    // Mass, inertia and swept tests come from the compound; a body of one shape placed at its centre
    // collides through that shape itself, which spares Bullet the compound's extra pass per pair.
    btCollisionShape* shape = b.solids.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get();
    btCollisionShape* collisionShape = shape;
    // With a single solid, com is that shape's own origin, so its child offset is zero and only
    // its rotation decides. A shape turned relative to its body still goes through the compound.
    if (b.solids.size() == 1 && SamePose(compound->getChildTransform(0), btTransform::getIdentity()))
        collisionShape = b.solids[0]->built.shape.get();

    float mass = rb.mass;
    // Bullet takes zero mass to mean a static body, so a dynamic one needs a small positive value
    // instead.
    if (!(mass > 0.f)) {
        if (b.mass != mass)
            Log::Warning("Rigidbody on '{}' has mass {}; it moves as if it had a tiny mass", rb.Owner().Name(), mass);
        mass = 1e-4f;
    }
    bool kinematic = rb.isKinematic;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // Inertia of a solid sphere, 0.4 * m * r * r, with the placeholder's radius 0.05: a mass
        // of 1 gives 0.001 about each axis.
        if (b.solids.empty())
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.05f * 0.05f);
        else
            compound->calculateLocalInertia(mass, inertia);
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.f : mass, nullptr, collisionShape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kTagBody);
        b.body->setUserPointer(&b);
        b.body->setFriction(kFriction);
        b.body->setSleepingThresholds(0.1f, 0.1f);
    } else {
        b.body->setCollisionShape(collisionShape);
        b.body->setMassProps(kinematic ? 0.f : mass, inertia);
    }
    b.compound = std::move(compound);  // the old compound goes only now that the body points elsewhere

    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    // Otherwise Bullet would give the body the world's gravity whenever it is added; SyncBody sets
    // gravity for each body by its useGravity.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
        b.body->setActivationState(DISABLE_DEACTIVATION);
        velocity = spin = btVector3(0, 0, 0);
    } else if (b.body->getActivationState() == DISABLE_DEACTIVATION || b.kinematic) {
        // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, so a body that
        // stops being kinematic could otherwise never fall asleep.
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0.f);
    }
    b.body->updateInertiaTensor();

    btTransform pose = BodyPose(b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(velocity);
    b.body->setAngularVelocity(spin);
    // Records this placement as already known, so WriteBack does not write it to the transform and
    // SyncBody does not take it for a move by code.
    b.lastWritten = pose;
    b.version = b.transform->Version();

    // Fast small bodies would pass through thin floors without swept tests.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    btScalar smallest = extent[extent.minAxis()];
    // Swept tests start when a step moves the body more than half its thinnest side. A box about 1
    // x 0.2 x 1 gets a threshold near 0.1 and a sphere of radius 0.08, which fits inside it.
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.4f);

    // The value as set on the component, not the replaced one: SyncBody compares against it and
    // would otherwise rebuild the body each time.
    b.mass = rb.mass;
    b.kinematic = kinematic;
    b.constraints = static_cast<RigidbodyConstraints>(~0u);  // re-applied by SyncBody
    // Stored inverted, so the SyncBody call at the end sees a difference and applies gravity.
    b.gravity = !rb.useGravity;
    ColliderProxy* oldStandIn = b.standIn;
    b.standIn = collisionShape != shape ? b.solids[0] : nullptr;
    // A body standing in for its collider also joins the query group and accepts triggers, since
    // that collider has no object of its own to be found by.
    const int standInBits = b.standIn ? kGroupQuery : 0, standInMask = b.standIn ? kGroupTrigger : 0;
    if (b.solids.empty())
        bullet->addRigidBody(b.body.get(), 0, 0);
    else if (kinematic)
        bullet->addRigidBody(b.body.get(), kGroupKinematic | standInBits, kMaskKinematic | standInMask);
    else
        bullet->addRigidBody(b.body.get(), kGroupBody | standInBits, kMaskBody | standInMask);
    b.inWorld = true;
    b.rebuild = false;
    // The collider the body stood for takes its own object again; the new one gives its own up.
    if (oldStandIn && oldStandIn != b.standIn) ApplyRole(*oldStandIn);
    if (b.standIn && b.standIn != oldStandIn) ApplyRole(*b.standIn);
    SyncBody(b);
}

void WorldImpl::SyncBody(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    // These changes need the body taken out and set up again; everything below can be changed
    // while it is in the world.
    if (b.rebuild || !b.body || rb.mass != b.mass || rb.isKinematic != b.kinematic) {
        RebuildBody(b);  // calls back here once the body is up to date
        return;
    }
    b.transform->NotifyNextChange(this);
    btRigidBody& body = *b.body;
    if (rb.useGravity != b.gravity || gravity != b.gravityVector) {
        b.gravity = rb.useGravity;
        b.gravityVector = gravity;
        body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        // A sleeping body would ignore the new gravity and hang where it is.
        if (rb.useGravity && !b.kinematic) body.activate(true);
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        auto c = rb.constraints;
        body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                       HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                       HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
        body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                        HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                        HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
        // The factors only stop further changes along a frozen axis, so speed already there is
        // removed too: with Y frozen, (1, 2, 3) becomes (1, 0, 3).
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
    uint64_t version = b.transform->Version();
    // WriteBack stores the version after its own writes, so a difference here comes from
    // elsewhere.
    if (version != b.version) {
        // Moved by code (or by a parent): the body follows; a kinematic body pushes on the way.
        b.version = version;
        btTransform pose = BodyPose(b);
        body.setWorldTransform(pose);
        // A dynamic body is teleported: its interpolation pose follows and it is woken. For a
        // kinematic one that pose stays behind, and Bullet derives its velocity from the gap.
        if (!b.kinematic) {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        b.lastWritten = pose;
        if (b.inWorld) bullet->updateSingleAabb(&body);
    }
}

void WorldImpl::SyncBodyNow(BodyProxy& b) {
    // Colliders first, since they decide what the body is made of; the body itself is then brought
    // up to date even if it was not queued.
    SyncChanged();
    SyncBody(b);
}

// ---------------------------------------------------------------------------------------------------
// The step

void WorldImpl::ApplyForces(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    if (!b.body || b.kinematic) {
        // Forces on a body that cannot take them are dropped, not saved for when it becomes
        // dynamic.
        b.pendingForce = Vec3(0.f);
        return;
    }
    if (b.pendingForce != Vec3(0.f)) {
        b.body->applyCentralForce(ToBt(b.pendingForce));
        // Bullet does not move a sleeping body, whatever force it has been given.
        b.body->activate(true);
        b.pendingForce = Vec3(0.f);
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingDt) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dampingDt = dt;
        // Drag takes drag * dt of the velocity each step; Bullet's damping is per second, compounded.
        auto damping = [dt](float drag) {
            // Drag 2 with dt 0.02 keeps 0.96 of the velocity per step. Over 50 steps that is
            // 0.96^50, about 0.13, so damping is about 0.87, and Bullet's (1 - 0.87)^0.02 gives
            // 0.96 again. Negative drag counts as none, and drag * dt of 1 or more stops the body.
            float keep = std::clamp(1.f - std::max(drag, 0.f) * dt, 0.f, 1.f);
            return dt > 0.f ? 1.f - std::pow(keep, 1.f / dt) : 0.f;
        };
        b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
}

void WorldImpl::WriteBack() {
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        // Kinematic bodies follow their transforms, never the other way round.
        if (!b.body || !b.inWorld || b.kinematic) continue;
        const btTransform& pose = b.body->getWorldTransform();
        if (pose == b.lastWritten) continue;  // asleep, or not moved
        b.lastWritten = pose;
        Quat rot = FromBt(pose.getRotation());
        // Undoes BodyPose: from the centre of mass back to the object's origin.
        Vec3 pos = FromBt(pose.getOrigin()) - rot * b.com;
        Transform& t = b.rigidbody->GetTransform();
        t.SetPositionAndRotation(pos, rot);
        // Read after the write, so SyncBody does not mistake the simulation's own move for one by
        // code and teleport the body.
        b.version = t.Version();
        if (b.standIn) KeepBoundsCurrent(*b.body);
    }
}

// The step refreshed a body's bounds before moving it (to cover its predicted motion). A body standing
// for its collider must cover where it ended too, before the trigger pairs and queries see it; it
// usually does, so only a body that left them is refreshed.
void WorldImpl::KeepBoundsCurrent(btCollisionObject& o) {
    const btBroadphaseProxy* h = o.getBroadphaseHandle();
    if (!h) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    for (int i = 0; i < 3; ++i)
        if (lo[i] < h->m_aabbMin[i] || hi[i] > h->m_aabbMax[i]) {
            bullet->updateSingleAabb(&o);
            return;
        }
}

void WorldImpl::Step(float dt) {
    for (auto& b : bodies) {
        // Requested moves go through the transform, so SyncBody handles them like any other move
        // by code. Each request is used once.
        if (b->movePosition) b->rigidbody->GetTransform().SetPosition(*b->movePosition);
        if (b->moveRotation) b->rigidbody->GetTransform().SetRotation(*b->moveRotation);
        b->movePosition.reset();
        b->moveRotation.reset();
    }
    SyncAll();
    for (auto& b : bodies) ApplyForces(*b, dt);
    // With zero substeps Bullet advances by exactly dt in one go, without saving up or splitting
    // time.
    bullet->stepSimulation(dt, 0, dt);
    WriteBack();
    // Writing back queued the colliders of the moved bodies. Their own objects must stand at the
    // new poses before the trigger pairs are tested.
    SyncChanged();
    FindPairs();
    RaiseContacts();
}

// ---------------------------------------------------------------------------------------------------
// Contacts

bool WorldImpl::PairAllowed(const ColliderProxy& a, const ColliderProxy& b) const {
    // Two solids are left to Bullet's step, so at least one side must be a trigger. Two triggers
    // may meet as well.
    if (!a.trigger && !b.trigger) return false;
    if (&a.collider->Owner() == &b.collider->Owner()) return false;
    // Two colliders without a body both hold null here and must not count as parts of the same
    // one.
    if (a.body && a.body == b.body) return false;
    return owner.LayersCollide(a.Layer(), b.Layer());
}

namespace {
// A body of one solid collides through that shape directly, so the child index means nothing and
// is ignored. Otherwise it must lie within the solids; if not, the result is null and the contact
// is skipped.
ColliderProxy* ResolveDynamics(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() != kTagBody) return nullptr;
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    if (b->solids.size() == 1) return b->solids[0];
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b->solids.size()) return nullptr;
    return b->solids[static_cast<size_t>(childIndex)];
}

// Includes the part that comes from spin, so a point on a rolling body has its own speed. Objects
// that are not rigid bodies count as still.
Vec3 PointVelocity(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(o);
    if (!body) return Vec3(0.f);
    return FromBt(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
}
}  // namespace

// Callers pass the lower id first, so a pair has one key whichever way Bullet lists it. Each new
// meeting gets a new serial, which tells it apart from an earlier one of the same two colliders.
PairState& WorldImpl::TouchPair(ColliderProxy* a, ColliderProxy* b, bool trigger) {
    PairKey key{a->id, b->id, trigger};
    auto [it, added] = pairs.try_emplace(key);
    PairState& s = it->second;
    if (added) {
        s.key = key;
        s.a = a->collider;
        s.b = b->collider;
        s.serial = ++pairSerial;
        pairOrder.push_back(&s);
    }
    // The first touch of a round clears the contacts of the last one; further points and manifolds
    // of the same round add to them.
    if (s.seen != findRound) {
        s.seen = findRound;
        s.contacts.clear();
    }
    return s;
}

void WorldImpl::FindPairs() {
    // Raised before the tests, so it equals the `changed` stamps set since the last round.
    ++findRound;
    // The broadphase pairs are the step's; a collider placed since has met its new pairs on the way.
    dispatcher->triggerPass = true;
    dispatcher->dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), bullet->getDispatchInfo(),
                                          dispatcher.get());
    dispatcher->triggerPass = false;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // An object without a handle is no longer in the broadphase, so its filter group cannot be
        // read.
        if (!o0->getBroadphaseHandle() || !o1->getBroadphaseHandle()) continue;
        if (WorldDispatcher::IsTriggerPair(o0->getBroadphaseHandle(), o1->getBroadphaseHandle()))
            FindTriggerContact(*m);
        else
            FindSolidContacts(*m);
    }
}

void WorldImpl::FindTriggerContact(const btPersistentManifold& m) {
    bool touching = false;
    // Triggers need real overlap, a distance of 0 or less, without the margin that solid contacts
    // get.
    for (int j = 0; j < m.getNumContacts() && !touching; ++j) touching = m.getContactPoint(j).getDistance() <= 0.f;
    if (!touching) return;
    ColliderProxy* a = ProxyOf(m.getBody0());
    ColliderProxy* b = ProxyOf(m.getBody1());
    if (!a || !b || a->Destroying() || b->Destroying()) return;
    if (a->id > b->id) std::swap(a, b);
    TouchPair(a, b, true);
}

void WorldImpl::FindSolidContacts(const btPersistentManifold& m) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        if (pt.getDistance() > kContactOffset) continue;
        ColliderProxy* a = ResolveDynamics(o0, pt.m_index0);
        ColliderProxy* b = ResolveDynamics(o1, pt.m_index1);
        if (!a || !b || a == b || a->Destroying() || b->Destroying()) continue;
        RawContact c;
        c.pointA = FromBt(pt.getPositionWorldOnA());
        c.pointB = FromBt(pt.getPositionWorldOnB());
        c.normalOnB = FromBt(pt.m_normalWorldOnB);
        c.distance = pt.getDistance();
        c.impulse = pt.getAppliedImpulse();
        Vec3 va = PointVelocity(o0, pt.getPositionWorldOnA());
        Vec3 vb = PointVelocity(o1, pt.getPositionWorldOnB());
        // Everything that belongs to a side is swapped together. The normal is reversed, so it
        // still points from the new B towards the new A.
        if (a->id > b->id) {
            std::swap(a, b);
            std::swap(c.pointA, c.pointB);
            std::swap(va, vb);
            c.normalOnB = -c.normalOnB;
        }
        PairState& s = TouchPair(a, b, false);
        // The velocities of the first accepted point stand for the whole pair.
        if (s.contacts.empty()) {
            s.velocityA = va;
            s.velocityB = vb;
        }
        s.contacts.push_back(c);
    }
}

void WorldImpl::RaiseContacts() {
    // Leaving first, then arriving, then staying; triggers before solid contacts within each.
    if (pairOrderSorted < pairOrder.size()) {
        auto less = [](const PairState* x, const PairState* y) {
            if (x->key.trigger != y->key.trigger) return x->key.trigger;
            return x->key < y->key;
        };
        // Only the pairs added since the last round are sorted, then merged into the sorted front
        // part: with 200 old pairs and 3 new ones, three entries are sorted.
        const auto mid = pairOrder.begin() + static_cast<std::ptrdiff_t>(pairOrderSorted);
        std::sort(mid, pairOrder.end(), less);
        pairOrderScratch.clear();
        std::merge(pairOrder.begin(), mid, mid, pairOrder.end(), std::back_inserter(pairOrderScratch), less);
        pairOrder.swap(pairOrderScratch);
    }
    exits.clear();
    enters.clear();
    stays.clear();
    bool parted = false;
    for (PairState*& s : pairOrder) {
        if (s->seen != findRound) {
            if (s->entered) exits.push_back({ContactPhase::Exit, s->key, s->serial, s->a, s->b});
            // Copied because erasing the pair destroys the state the key lives in.
            PairKey key = s->key;
            if (raising > 0 || deliveryDepth > 0) {
                // A step inside a handler: the outer delivery's events still point at this pair.
                s->serial = 0;
                departed.push_back(pairs.extract(key));
            } else {
                pairs.erase(key);
            }
            s = nullptr;
            parted = true;
            continue;
        }
        // A new pair gets an enter and also a stay in the same round. The flag is cleared at once,
        // so later rounds give only stays.
        if (s->fresh) {
            s->fresh = false;
            enters.push_back({ContactPhase::Enter, s->key, s->serial, s->a, s->b, s});
        }
        stays.push_back({ContactPhase::Stay, s->key, s->serial, s->a, s->b, s});
    }
    if (parted) std::erase(pairOrder, nullptr);
    pairOrderSorted = pairOrder.size();
    // Counts as delivering across all three lists, so a state that ends in an early one remains
    // readable in a later one. The destructor empties `departed` only when no outer delivery is
    // left.
    struct Raising {
        WorldImpl& w;
        explicit Raising(WorldImpl& world) : w(world) { ++w.raising; }
        ~Raising() {
            if (--w.raising == 0 && w.deliveryDepth == 0) w.departed.clear();
        }
    } raisingScope(*this);
    Deliver(exits);
    Deliver(enters);
    Deliver(stays);
}

void WorldImpl::Deliver(std::span<const ContactEvent> events) {
    // Finds whether the pair an event speaks of is still going on: a pair that ended has serial 0,
    // which no longer matches.
    auto current = [](const ContactEvent& e) -> PairState* {
        return e.state && e.state->serial == e.serial ? e.state : nullptr;
    };
    for (auto& e : events) {
        PairState* s = nullptr;
        if (e.phase != ContactPhase::Exit) {
            s = current(e);
            if (!s) continue;
            if (e.phase == ContactPhase::Enter)
                s->entered = true;
            else if (!s->entered)
                continue;
        }
        DeliverToSide(e, true, s);
        // A handler on the first side may have ended the pair; the second side then hears nothing
        // more of this event.
        if (e.phase != ContactPhase::Exit && !(s = current(e))) continue;
        DeliverToSide(e, false, s);
    }
}

namespace {
bool Receives(const Collider& c) {
    return !c.IsDestroying() && !c.Owner().IsDestroying() && c.Owner().ActiveInHierarchy();
}

// Fills `col` in place: its contact list keeps its capacity from one delivery to the next.
void MakeCollision(Collision& col, const PairState* s, Collider& self, Collider& other, bool sideA) {
    col.collider = &other;
    col.rigidbody = other.AttachedRigidbody();
    col.relativeVelocity = Vec3(0.f);
    col.impulse = Vec3(0.f);
    col.contacts.clear();
    // Exit events carry no state, so their handlers get empty contacts, zero velocity and zero
    // impulse.
    if (!s || s->contacts.empty()) return;
    // The other side's velocity as seen from the receiver.
    col.relativeVelocity = sideA ? s->velocityB - s->velocityA : s->velocityA - s->velocityB;
    for (auto& c : s->contacts) {
        ContactPoint p;
        p.point = (c.pointA + c.pointB) * 0.5f;
        // The normal points towards the receiver. Two points with normal (0, 1, 0) and impulses 2
        // and 3 sum to (0, 5, 0) for side A and (0, -5, 0) for side B.
        p.normal = sideA ? c.normalOnB : -c.normalOnB;
        p.separation = c.distance;
        p.thisCollider = &self;
        p.otherCollider = &other;
        col.impulse += p.normal * c.impulse;
        col.contacts.push_back(std::move(p));
    }
}
}  // namespace

// Calls the behaviours on the collider's own object, then those on its rigidbody's object if that
// is another one. Both colliders are held by reference and may be gone by now, in which case
// nothing is sent.
void WorldImpl::DeliverToSide(const ContactEvent& e, bool sideA, const PairState* state) {
    Collider* self = (sideA ? e.a : e.b).Get();
    Collider* other = (sideA ? e.b : e.a).Get();
    if (!self || !other || !Receives(*self)) return;
    SceneObject* targets[2] = {&self->Owner(), nullptr};
    if (Rigidbody* rb = self->AttachedRigidbody(); rb && &rb->Owner() != targets[0]) targets[1] = &rb->Owner();
    // One scratch per nesting depth: a delivery started inside a handler must not overwrite the
    // collision that handler is reading. They are held by pointer, so growing the list does not
    // move those in use.
    if (deliveryDepth == deliveryScratch.size()) deliveryScratch.push_back(std::make_unique<DeliveryScratch>());
    DeliveryScratch& scratch = *deliveryScratch[deliveryDepth];
    struct Nest {
        WorldImpl& w;
        DeliveryScratch& s;
        explicit Nest(WorldImpl& world, DeliveryScratch& sc) : w(world), s(sc) { ++w.deliveryDepth; }
        ~Nest() {
            --w.deliveryDepth;
            // Weak references only, but released so the freed objects' liveness records can go.
            s.behaviours.clear();
            s.collision.contacts.clear();
            s.collision.collider = nullptr;
            s.collision.rigidbody = nullptr;
        }
    } nest(*this, scratch);
    Collision& collision = scratch.collision;
    if (!e.key.trigger) MakeCollision(collision, state, *self, *other, sideA);
    std::vector<Ref<Behaviour>>& behaviours = scratch.behaviours;
    const uint32_t behaviourId = LookupTypeId<Behaviour>();
    for (SceneObject* target : targets) {
        if (!target) continue;
        behaviours.clear();
        // Collected before any call, since a handler may add or remove components and so change
        // the list being walked.
        for (auto& comp : target->Components())
            if (auto* b = comp->As<Behaviour>(behaviourId); b && !comp->IsDestroying()) behaviours.emplace_back(b);
        for (auto& ref : behaviours) {
            Behaviour* b = ref.Get();
            // Checked before each call, because the handler before it may have destroyed the other
            // collider or switched this object off.
            if (!IsValid(other)) return;
            if (!b || b->IsDestroying() || b->Owner().IsDestroying() || !b->Owner().ActiveInHierarchy()) continue;
            if (e.key.trigger) {
                switch (e.phase) {
                    case ContactPhase::Enter:
                        b->OnTriggerEnter(*other);
                        break;
                    case ContactPhase::Stay:
                        b->OnTriggerStay(*other);
                        break;
                    case ContactPhase::Exit:
                        b->OnTriggerExit(*other);
                        break;
                }
            } else {
                switch (e.phase) {
                    case ContactPhase::Enter:
                        b->OnCollisionEnter(collision);
                        break;
                    case ContactPhase::Stay:
                        b->OnCollisionStay(collision);
                        break;
                    case ContactPhase::Exit:
                        b->OnCollisionExit(collision);
                        break;
                }
            }
        }
    }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {
    // One row of 32 bits per layer; at the start every layer collides with every other.
    layerMatrix_.fill(0xFFFFFFFFu);
    // Built before the world is registered, and in the destructor freed only after it is
    // unregistered, because FixedStep uses it unchecked.
    impl_ = std::make_unique<detail::WorldImpl>(*this);
    runtime_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    runtime_.RemoveSystem(this);
    impl_.reset();
}

PhysicsWorld& PhysicsWorld::Current() { return Runtime::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float dt) {
    ++stepCount_;
    impl_->Step(dt);
}

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    // Bodies do not take gravity from Bullet's world. The next SyncBody compares with this value,
    // sets it on each body that uses gravity and wakes the dynamic ones.
    impl_->gravity = gravity;
    impl_->bullet->setGravity(detail::ToBt(gravity));
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    // Layers wrap into 0 to 31, so 33 means 1.
    layerA &= 31;
    layerB &= 31;
    if (collide) {
        // Both rows are written to keep the matrix symmetric, so LayersCollide can read just one.
        // Layers 3 and 5 use bit 5 of row 3 and bit 3 of row 5.
        layerMatrix_[layerA] |= 1u << layerB;
        layerMatrix_[layerB] |= 1u << layerA;
    } else {
        layerMatrix_[layerA] &= ~(1u << layerB);
        layerMatrix_[layerB] &= ~(1u << layerA);
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (layerMatrix_[layerA & 31] >> (layerB & 31)) & 1u;
}

}  // namespace engine
