// Private to engine/physics: the Bullet side of the world. Nothing outside this folder includes it.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// A Bullet shape built from a collider's desc and its object's scale, with the mesh data it points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    Vec3 offset{0.f};    // shape centre from the object's origin, in the object's rotation frame, scaled
    float volume = 0.f;  // for a body's centre of mass
    bool concave = false;
};
BuiltShape BuildShape(const ShapeDesc& desc, const Vec3& scale, const char* ownerName);
// The world pose of a shape on an object.
btTransform ShapePose(const ShapeDesc& desc, const BuiltShape& built, const Transform& t);

// Tags stored in btCollisionObject user indices, so a Bullet object maps back to its owner.
enum ObjectTag : int { kTagCollider = 1, kTagBody = 2 };

// Broadphase groups: one world holds bodies, solids and triggers, and the groups' masks keep each kind to
// the pairs it takes part in. Bodies meet solids and each other (kinematic ones only moving bodies); a
// trigger meets every collider's object, never a body's own (its colliders stand for it), except a body
// that stands for its one collider: it is in the query group too and meets triggers.
enum ObjectGroup : int {
    kGroupBody = 1,         // a moving rigid body
    kGroupStatic = 2,       // a solid collider without a body
    kGroupKinematic = 4,    // a kinematic rigid body
    kGroupController = 32,  // a character controller
    kGroupQuery = 64,       // a solid collider on a body, for queries and triggers
    kGroupTrigger = 128,
    kGroupStandIn = -1,  // not a group: the collider's object is its body's
};
constexpr int kMaskBody = kGroupBody | kGroupStatic | kGroupKinematic | kGroupController;
constexpr int kMaskStatic = kGroupBody | kGroupTrigger;
constexpr int kMaskKinematic = kGroupBody;
constexpr int kMaskController = kGroupBody | kGroupTrigger;
constexpr int kMaskQuery = kGroupTrigger;
constexpr int kMaskTrigger = kGroupStatic | kGroupController | kGroupQuery | kGroupTrigger;

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;  // when the collider is one
    Transform* transform = nullptr;
    int64_t id = 0;  // the collider's instance id
    ShapeDesc desc;
    Vec3 scale{1.f};
    BuiltShape built;
    btTransform pose;  // world pose of the shape
    uint64_t version = ~0ull;
    bool trigger = false;
    bool attachDirty = true;
    bool queued = false;            // on the world's list of proxies to sync
    uint64_t shapeVersion = ~0ull;  // the collider's as last described: fields written before are in `desc`
    uint64_t changed = 0;           // the pair search after its last move or reshape

    // The collider's one object in the world, which queries and trigger pairs see: its static object, its
    // controller body, a collision-only object (a trigger, or a solid whose body collides for it), or the
    // body's own object when the body is this one shape (`BodyProxy::standIn`).
    btCollisionObject* object = nullptr;
    int group = 0;  // the object's broadphase group; kGroupStandIn for the body's object
    std::unique_ptr<btCollisionObject> staticObject;  // a static solid, or the collision-only object
    std::unique_ptr<btRigidBody> controllerBody;      // a character controller's kinematic body
    BodyProxy* body = nullptr;                        // attached rigid body (solid or trigger)
    btTransform childPose;                            // relative to the body's object, when attached
    bool inCompound = false;
    bool warnedConcave = false;
    uint64_t queryStamp = 0;    // de-duplicates query results
    uint64_t excludeStamp = 0;  // left out of a sweep (it starts inside the swept shape)

    bool Destroying() const { return collider->IsDestroying() || collider->Owner().IsDestroying(); }
    int Layer() const { return collider->Owner().Layer(); }
    bool OwnsObject() const { return object && (object == staticObject.get() || object == controllerBody.get()); }
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body without solid colliders still falls
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> attached;  // solid and trigger, in attachment order
    std::vector<ColliderProxy*> solids;    // the compound's children, by child index
    // The one solid the body collides through directly (shape and pose the same): the body's object
    // stands for it in queries and trigger pairs, which spares a second object moving with the body.
    ColliderProxy* standIn = nullptr;
    Vec3 com{0.f};  // body origin in the object's frame
    uint64_t version = ~0ull;
    btTransform lastWritten = btTransform::getIdentity();
    bool rebuild = true;
    bool inWorld = false;
    bool queued = false;
    // settings the Bullet body was built with
    float mass = -1.f;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vec3 gravityVector{0.f};
    float drag = -1.f, angularDrag = -1.f, dampingDt = -1.f;
    // requests waiting for the next step
    Vec3 pendingForce{0.f};
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
};

// Filters applied to query results.
struct QueryFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    bool solidOnly = false;
    bool skipMovingBodies = false;        // leave out colliders of non-kinematic bodies
    const ColliderProxy* self = nullptr;  // a controller's own collider
    int selfLayer = -1;                   // when set, the layer matrix against it applies
    const SceneObject* selfObject = nullptr;
    uint64_t excludeStamp = 0;    // proxies marked with it are skipped
    bool frontFacesOnly = false;  // sweeps: ignore surfaces the motion leaves or grazes
    Vec3 sweepDirection{0.f};
};

struct PairKey {
    int64_t a = 0, b = 0;  // instance ids, a < b
    bool trigger = false;
    friend bool operator<(const PairKey& x, const PairKey& y) {
        return std::tie(x.a, x.b, x.trigger) < std::tie(y.a, y.b, y.trigger);
    }
    friend bool operator==(const PairKey&, const PairKey&) = default;
};

// A solid contact found this step, before it is turned into each side's Collision.
struct RawContact {
    Vec3 pointA{0.f}, pointB{0.f};
    Vec3 normalOnB{0.f};  // towards A
    float distance = 0.f;
    float impulse = 0.f;
};

struct PairKeyHash {
    size_t operator()(const PairKey& k) const noexcept {
        uint64_t h = static_cast<uint64_t>(k.a) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.b) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h ^ (k.trigger ? 0xA5A5A5A5ull : 0ull));
    }
};

// A pair touching now (or until its exit is raised). Its contact list keeps its capacity from step to
// step, so a pair that stays in contact costs no allocation.
struct PairState {
    PairKey key;
    Ref<Collider> a, b;
    uint64_t serial = 0;
    uint64_t seen = 0;                 // the last pair search that found it touching
    bool entered = false;              // Enter has been delivered (or is being delivered)
    bool fresh = true;                 // found for the first time: Enter is still to be raised
    std::vector<RawContact> contacts;  // solid pairs, this step's
    Vec3 velocityA{0.f}, velocityB{0.f};
};

enum class ContactPhase { Enter, Stay, Exit };

// Contact points and velocities are read from the pair's state at delivery; an exit has none. `state` is
// current while its serial is the event's: a pair that parts during delivery is kept with serial 0.
struct ContactEvent {
    ContactPhase phase;
    PairKey key;
    uint64_t serial = 0;
    Ref<Collider> a, b;
    PairState* state = nullptr;
};

class WorldDispatcher;

struct WorldImpl final : TransformObserver {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    // One Bullet world: bodies, one object per collider (queries and triggers see these), one broadphase.
    std::unique_ptr<WorldDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> bullet;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
    // Pairs that parted while contacts were being delivered, kept until the delivery ends: its events
    // still point at them.
    std::vector<decltype(pairs)::node_type> departed;
    int raising = 0;  // RaiseContacts is delivering
    // The pairs in delivery order (triggers first, then by key). The first `pairOrderSorted` are in order;
    // pairs that arrive since are sorted and merged in before the next delivery.
    std::vector<PairState*> pairOrder;
    std::vector<PairState*> pairOrderScratch;
    size_t pairOrderSorted = 0;
    uint64_t pairSerial = 0;
    // Counts pair searches. A collider placed or reshaped after search N is stamped N + 1; a trigger pair
    // whose two colliders are both stamped no later than its last test keeps that test's result.
    uint64_t findRound = 0;
    std::vector<ContactEvent> exits, enters, stays;
    // One set of delivery buffers per nesting level (a handler can destroy a collider, whose exits are
    // delivered at once), each kept between steps.
    struct DeliveryScratch {
        std::vector<Ref<Behaviour>> behaviours;
        Collision collision;
    };
    std::vector<std::unique_ptr<DeliveryScratch>> deliveryScratch;
    size_t deliveryDepth = 0;
    btAlignedObjectArray<btPersistentManifold*> manifoldScratch;
    uint64_t queryStamp = 0;
    Vec3 gravity{0.f, -9.81f, 0.f};
    std::vector<Collider*> scratch;

    // ---- membership ----
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool silent);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb, bool silent);

    // ---- keeping Bullet in step with the scene ----
    // Moves reach the world through the transforms it watches: a changed transform (or one under a
    // changed parent) queues its proxies once, and only queued proxies are synced for a move.
    struct TransformWatch {
        std::vector<ColliderProxy*> colliders;
        BodyProxy* body = nullptr;
    };
    std::unordered_map<const Transform*, TransformWatch> watched;
    std::vector<ColliderProxy*> queuedColliders;
    std::vector<BodyProxy*> queuedBodies;
    void TransformChanged(Transform& t) override;
    void Watch(ColliderProxy& p);
    void Watch(BodyProxy& b);
    void Unwatch(const Transform& t, ColliderProxy* p, BodyProxy* b);
    void Queue(ColliderProxy& p);
    void Queue(BodyProxy& b);
    // The step's sync: everything queued, every collider's shape settings and every body's settings.
    void SyncAll();
    // What moved or was queued since the last sync.
    void SyncChanged();
    // Before a query: what moved or changed shape since the last sync.
    void SyncForQueries();
    void SyncCollider(ColliderProxy& p);
    void SyncBody(BodyProxy& b);
    // For calls from the component between steps: the body exists and has the current settings.
    void SyncBodyNow(BodyProxy& b);
    void ApplyRole(ColliderProxy& p);
    void RebuildShape(ColliderProxy& p);
    void UpdatePose(ColliderProxy& p);
    void Attach(ColliderProxy& p, BodyProxy* body);
    void RebuildBody(BodyProxy& b);
    void MarkSubtreeForAttachment(const SceneObject& root);
    btTransform BodyPose(const BodyProxy& b) const;
    void RemoveBodyFromWorld(BodyProxy& b);

    // ---- the step ----
    void Step(float dt);
    void ApplyForces(BodyProxy& b, float dt);
    void WriteBack();
    void KeepBoundsCurrent(btCollisionObject& o);
    void FindPairs();
    void FindTriggerContact(const btPersistentManifold& m);
    void FindSolidContacts(const btPersistentManifold& m);
    PairState& TouchPair(ColliderProxy* a, ColliderProxy* b, bool trigger);
    void RaiseContacts();
    void Deliver(std::span<const ContactEvent> events);
    void DeliverToSide(const ContactEvent& e, bool sideA, const PairState* state);
    bool PairAllowed(const ColliderProxy& a, const ColliderProxy& b) const;

    // ---- queries ----
    bool Accept(const ColliderProxy& p, const QueryFilter& f) const;
    void Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                 std::vector<ColliderProxy*>& out);
    struct SweepResult {
        ColliderProxy* proxy = nullptr;
        float fraction = 1.f;
        Vec3 normal{0.f}, point{0.f};
    };
    void Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, const QueryFilter& f,
               bool all, std::vector<SweepResult>& out);
    QueryFilter Filter(uint32_t layerMask, QueryTriggers triggers) const;

    static ColliderProxy* ProxyOf(const btCollisionObject* o) {
        if (!o) return nullptr;
        if (o->getUserIndex() == kTagCollider) return static_cast<ColliderProxy*>(o->getUserPointer());
        if (o->getUserIndex() == kTagBody) return static_cast<BodyProxy*>(o->getUserPointer())->standIn;
        return nullptr;
    }
};

// Reaches the private parts of the components for the world.
struct PhysicsAccess {
    static ColliderProxy*& Proxy(Collider& c) { return c.proxy_; }
    static PhysicsWorld*& World(Collider& c) { return c.world_; }
    static BodyProxy*& Proxy(Rigidbody& r) { return r.proxy_; }
    static PhysicsWorld*& World(Rigidbody& r) { return r.world_; }
    static ShapeDesc DescribeShape(const Collider& c) { return c.DescribeShape(); }
};

Rigidbody* FindAttachedRigidbody(const Collider& c);

}  // namespace engine::detail
