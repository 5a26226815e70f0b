// The physics world of one runtime: keeps Bullet's world in step with the scene, runs the physics step,
// raises contacts and answers queries. Game code goes through Physics (Physics.h) and the components.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;

namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public RuntimeService, public RuntimeSystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current runtime's world, made on first use.
    static PhysicsWorld& Current();

    // After the other systems' fixed steps (agents and animation have moved their objects by then).
    int Order() const override { return SystemOrder::kPhysics; }
    void FixedStep(float dt) override;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    // The layer collision matrix: which layers' colliders touch (contacts and bodies). All pairs by default.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Physics steps run so far.
    uint64_t StepCount() const { return stepCount_; }

    // Queries; see Physics for the meaning.
    size_t OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers,
                         std::vector<Collider*>& out);
    size_t OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, uint32_t layerMask,
                      QueryTriggers triggers, std::vector<Collider*>& out);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                                       QueryTriggers triggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t layerMask,
                    QueryTriggers triggers, RaycastHit* hit);
    bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, const Vec3& direction,
                 float maxDistance, uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit);
    std::vector<RaycastHit> BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                       const Vec3& direction, float maxDistance, uint32_t layerMask,
                                       QueryTriggers triggers);

    // For the physics components and queries; its type is private to engine/physics.
    detail::WorldImpl& Impl() { return *impl_; }

private:
    friend struct detail::PhysicsAccess;
    Runtime& runtime_;
    std::unique_ptr<detail::WorldImpl> impl_;
    std::array<uint32_t, 32> layerMatrix_;
    bool queriesHitTriggers_ = true;
    uint64_t stepCount_ = 0;
};

}  // namespace engine
