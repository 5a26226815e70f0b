/*
 * Keeps two process-wide maps, one from template to pool and one from handed-out object to pool,
 * so callers can take and return objects without holding a pool. Taking by template looks up the
 * first map and makes a pool on a miss; returning looks up the second and drops the entry. Both
 * maps hold Refs, so an entry whose pool has died counts as absent and may be overwritten.
 */
#include "src/Corvane.Pools/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/Corvane.Pools/Pool.h"
#include "src/Corvane.Pools/Pooler.h"

namespace Corvane::Pools {

PoolManager::Map& PoolManager::PoolsFromTemplate() {
    static Map map;
    return map;
}

PoolManager::Map& PoolManager::PoolsFromObjects() {
    static Map map;
    return map;
}

IPool* PoolManager::PoolOf(engine::SceneObject* template_) {
    if (!template_) return nullptr;
    auto it = PoolsFromTemplate().find(template_->InstanceId());
    return it == PoolsFromTemplate().end() ? nullptr : it->second.pool.Get();
}

engine::SceneObject* PoolManager::Instantiate(engine::SceneObject* template_) {
    return Instantiate(template_, engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
}

engine::SceneObject* PoolManager::Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                              const engine::Quat& rotation) {
    if (!engine::IsValid(template_)) return nullptr;
    IPool* pool = PoolOf(template_);
    if (!pool) {
        // The batch size comes from the template's Pooler if it has one, else the default of 4;
        // Setup then raises anything below 1, so a Pooler with 0 gives batches of 1.
        PoolSettings settings{defaultIncreaseSize};
        if (auto* pooler = template_->GetComponent<Pooler>()) settings.IncreaseSize = pooler->poolSettings.IncreaseSize;
        auto* made = engine::Runtime::Current().CreateAsset<Pool>(template_->Name());
        made->Setup(settings, template_);
        RegisterPool(made);
        pool = made;
    }
    engine::SceneObject* object = pool->Instantiate(position, rotation);
    // Pool::Take has already registered its object, which makes this a no-op there; it covers
    // other IPool types. A null object is ignored.
    RegisterPoolWithSceneObjectIfNotExists(pool, object);
    return object;
}

engine::SceneObject* PoolManager::Instantiate(IPool* pool) {
    return Instantiate(pool, engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
}

engine::SceneObject* PoolManager::Instantiate(IPool* pool, const engine::Vec3& position, const engine::Quat& rotation) {
    return pool ? pool->Instantiate(position, rotation) : nullptr;
}

void PoolManager::Destroy(engine::SceneObject* object) {
    if (!engine::IsValid(object)) return;
    auto& objects = PoolsFromObjects();
    auto it = objects.find(object->InstanceId());
    if (it != objects.end()) {
        // The Ref is copied out because erase invalidates the iterator. Erasing first also means
        // the pool's callbacks run with the object no longer listed as handed out; the next take
        // lists it again.
        engine::Ref<IPool> pool = it->second.pool;
        objects.erase(it);
        if (IPool* p = pool.Get()) {
            p->Destroy(object);
            return;
        }
    }
    engine::Log::Warning("Error on trying to destroy object to pool: trying this.InstantianteInPool before.");
    object->GetRuntime().Destroy(object);
}

void PoolManager::Destroy(engine::SceneObject* object, IPool* pool) {
    if (pool) pool->Destroy(object);
}

void PoolManager::RegisterPool(IPool* pool) {
    engine::SceneObject* template_ = pool ? pool->Template() : nullptr;
    if (!template_) return;
    // The first live pool of a template wins. A later one still works when used directly, and its
    // objects are mapped to it, but requests by template do not reach it.
    if (PoolOf(template_)) {
        engine::Log::Warning("A pool for '{}' is registered already; the new one is not registered.",
                             template_->Name());
        return;
    }
    PoolsFromTemplate()[template_->InstanceId()] = {engine::Ref<engine::SceneObject>(template_),
                                                    engine::Ref<IPool>(pool)};
}

void PoolManager::RegisterPoolIfNotExists(IPool* pool) {
    // The test is by template, not by pool, so a second pool for a registered template passes
    // quietly here on every take instead of repeating RegisterPool's warning.
    if (!ContainPoolInTemplatesList(pool)) RegisterPool(pool);
}

void PoolManager::RegisterPoolWithSceneObjectIfNotExists(IPool* pool, engine::SceneObject* object) {
    if (!pool || !engine::IsValid(object) || ContainSceneObjectInPoolList(object)) return;
    PoolsFromObjects()[object->InstanceId()] = {engine::Ref<engine::SceneObject>(object), engine::Ref<IPool>(pool)};
}

bool PoolManager::ContainPoolInTemplatesList(IPool* pool) { return pool && PoolOf(pool->Template()) != nullptr; }

bool PoolManager::ContainSceneObjectInPoolList(engine::SceneObject* object) {
    if (!object) return false;
    auto it = PoolsFromObjects().find(object->InstanceId());
    // An entry whose pool is gone does not count, which lets the object be registered to a new
    // pool.
    return it != PoolsFromObjects().end() && it->second.pool;
}

bool PoolManager::RemoveFromPool(engine::SceneObject* object) {
    return object && PoolsFromObjects().erase(object->InstanceId()) > 0;
}

// Objects already handed out stay mapped to their pool and can still be returned to it.
void PoolManager::Unregister(engine::SceneObject* template_) {
    if (template_) PoolsFromTemplate().erase(template_->InstanceId());
}

// Objects still out lose their way back: returning one by object alone then destroys it with a
// warning.
void PoolManager::Clear() {
    PoolsFromTemplate().clear();
    PoolsFromObjects().clear();
}

}  // namespace Corvane::Pools
