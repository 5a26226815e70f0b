/*
 * Forwards taking and giving back pooled objects to PoolManager or to a given IPool, and adds a
 * delayed return. The receiver is ignored when taking; when giving back it only hosts the
 * DestroyLater routine, and only for t above zero. That routine holds Refs across the wait and
 * resolves them afterwards.
 */
#include "src/Corvane.Pools/ExtensionMethods.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Corvane::Pools::ExtensionMethods {

namespace {
// The object or the pool may be gone by the time the wait ends; then nothing is given back.
engine::Routine DestroyLater(engine::Ref<engine::SceneObject> object, engine::Ref<IPool> pool, bool toPool, float t) {
    co_await engine::Seconds{t};
    engine::SceneObject* target = object.Get();
    if (!target) co_return;
    // toPool tells a pool that has gone from one never given, as both leave the Ref empty; a lost
    // pool must not fall back to PoolManager.
    if (!toPool) {
        PoolManager::Destroy(target);
    } else if (IPool* p = pool.Get()) {
        p->Destroy(target);
    }
}
}  // namespace

engine::SceneObject* InstantiateFromPool(engine::Behaviour&, engine::SceneObject* template_) {
    return PoolManager::Instantiate(template_);
}

engine::SceneObject* InstantiateFromPool(engine::Behaviour&, engine::SceneObject* template_,
                                         const engine::Vec3& position, const engine::Quat& rotation) {
    return PoolManager::Instantiate(template_, position, rotation);
}

engine::SceneObject* InstantiateFromPool(engine::Behaviour&, IPool* pool) {
    // Without a pool the result is nullptr; PoolManager is not tried instead.
    return pool ? pool->Instantiate() : nullptr;
}

engine::SceneObject* InstantiateFromPool(engine::Behaviour&, IPool* pool, const engine::Vec3& position,
                                         const engine::Quat& rotation) {
    return pool ? pool->Instantiate(position, rotation) : nullptr;
}

void DestroyInPool(engine::Behaviour& receiver, engine::SceneObject* object, float t) {
    if (t <= 0.f) {
        PoolManager::Destroy(object);
        return;
    }
    receiver.StartRoutine(DestroyLater(engine::Ref<engine::SceneObject>(object), {}, false, t));
}

void DestroyInPool(engine::Behaviour& receiver, engine::SceneObject* object, IPool* pool, float t) {
    if (t <= 0.f) {
        if (pool) pool->Destroy(object);
        return;
    }
    receiver.StartRoutine(DestroyLater(engine::Ref<engine::SceneObject>(object), engine::Ref<IPool>(pool), true, t));
}

}  // namespace Corvane::Pools::ExtensionMethods
