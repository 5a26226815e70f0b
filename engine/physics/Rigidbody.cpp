/*
 * Connects a component to a Bullet body kept by the physics world. Enabling adds the component to
 * the world; after that the body is reached through proxy_ and world_. Calls that set velocity,
 * push, sleep or wake go through Ready first, and do nothing without a body or while kinematic.
 * The getters read the body as it stands, while continuous forces and move targets wait in the
 * proxy.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Types.h"
#include "engine/physics/PhysicsInternal.h"

ENGINE_REGISTER_TYPE(engine::Rigidbody, "Rigidbody", engine::Behaviour)

namespace engine {

void Rigidbody::Describe(Schema<Rigidbody>& s) {
    s.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Impl().RemoveBody(*this, true);
}

void Rigidbody::OnEnable() { GetRuntime().Service<PhysicsWorld>().Impl().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Impl().RemoveBody(*this, false);
}

namespace {
// The Bullet body with the component's current settings applied, or nullptr when it has none.
btRigidBody* Ready(detail::BodyProxy* proxy, PhysicsWorld* world) {
    if (!proxy || !world) return nullptr;
    // Syncing comes before the body is fetched, so callers work with the current mass and axis
    // factors. The result can still be nullptr.
    world->Impl().SyncBodyNow(*proxy);
    return proxy->body.get();
}
}  // namespace

Vec3 Rigidbody::Velocity() const {
    if (!proxy_ || !proxy_->body) return Vec3(0.f);
    return detail::FromBt(proxy_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& v) {
    btRigidBody* body = Ready(proxy_, world_);
    if (!body || isKinematic) return;
    // The factor scales each axis: (3, 4, 5) with a factor of (1, 0, 1) becomes (3, 0, 5), so a
    // frozen axis gains no speed.
    body->setLinearVelocity(detail::ToBt(v) * body->getLinearFactor());
    // Bullet does not move a sleeping body, so the new velocity would have no effect without this.
    body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    if (!proxy_ || !proxy_->body) return Vec3(0.f);
    return detail::FromBt(proxy_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    btRigidBody* body = Ready(proxy_, world_);
    if (!body || isKinematic) return;
    body->setAngularVelocity(detail::ToBt(w) * body->getAngularFactor());
    body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* body = Ready(proxy_, world_);
    if (!body || isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            proxy_->pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels the later division: 2 on a mass of 5 is stored as 10 and
            // still accelerates by 2.
            proxy_->pendingForce += force * proxy_->mass;
            break;
        case ForceMode::Impulse:
            // Bullet divides by mass here, so an impulse of 10 on a mass of 5 changes the velocity
            // by 2.
            body->applyCentralImpulse(detail::ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + detail::ToBt(force) * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::MovePosition(const Vec3& position) {
    // With a proxy only the target is stored, and a later call replaces it; without one the
    // transform moves at once.
    if (proxy_)
        proxy_->movePosition = position;
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (proxy_)
        proxy_->moveRotation = rotation;
    else
        GetTransform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const {
    return proxy_ && proxy_->body && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* body = Ready(proxy_, world_);
    if (!body || isKinematic) return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    // Forces added earlier but not yet applied are dropped too, so they cannot act on the resting
    // body.
    proxy_->pendingForce = Vec3(0.f);
    // The plain setter ignores the request when deactivation is disabled on the body; the forced
    // one does not.
    body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody* body = Ready(proxy_, world_);
    if (body && !isKinematic) body->activate(true);
}

}  // namespace engine
