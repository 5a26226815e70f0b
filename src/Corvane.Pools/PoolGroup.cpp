/*
 * Picks a pool from an authored list and passes the request on to it. Each Instantiate overload
 * finds its pool with PoolFor and each InstantiateARandom overload with RandomPool; both can
 * return null, which the overloads turn into a null result. The pools do the growing, placing and
 * activating. Returns do not search the list: they go through PoolManager, which knows the pool
 * each object came from.
 */
#include "src/Corvane.Pools/PoolGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"
#include "src/Corvane.Pools/PoolManager.h"

namespace Corvane::Pools {

// Linear search in list order, skipping dead entries, so when two pools share a template the later
// one is not reached by template. A null template skips the search and ends in the same warning,
// rather than matching a pool that has no template.
Pool* PoolGroup::PoolFor(engine::SceneObject* template_) const {
    if (template_)
        for (auto& entry : pools)
            if (Pool* pool = entry.Get(); pool && pool->Template() == template_) return pool;
    engine::Log::Warning("Pools no contains prefab in list!");
    return nullptr;
}

Pool* PoolGroup::RandomPool() const {
    if (pools.empty()) {
        engine::Log::Warning("Pools empty list!");
        return nullptr;
    }
    // Index must not be called on an empty list, hence the check above. The draw is over entries,
    // not live pools: a dead entry can be picked and gives null without a warning.
    return pools[engine::Random::Index(pools.size())].Get();
}

engine::SceneObject* PoolGroup::Instantiate(engine::SceneObject* template_) {
    Pool* pool = PoolFor(template_);
    return pool ? pool->Instantiate() : nullptr;
}

engine::SceneObject* PoolGroup::Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                            const engine::Quat& rotation) {
    Pool* pool = PoolFor(template_);
    return pool ? pool->Instantiate(position, rotation) : nullptr;
}

engine::SceneObject* PoolGroup::Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                            const engine::Quat& rotation, engine::Transform* parent) {
    Pool* pool = PoolFor(template_);
    return pool ? pool->Instantiate(position, rotation, parent) : nullptr;
}

engine::SceneObject* PoolGroup::Instantiate(engine::SceneObject* template_, engine::Transform* parent) {
    Pool* pool = PoolFor(template_);
    return pool ? pool->Instantiate(parent) : nullptr;
}

engine::SceneObject* PoolGroup::Instantiate(engine::SceneObject* template_, engine::Transform* parent,
                                            bool instantiateInWorldSpace) {
    Pool* pool = PoolFor(template_);
    return pool ? pool->Instantiate(parent, instantiateInWorldSpace) : nullptr;
}

engine::SceneObject* PoolGroup::InstantiateARandom() {
    Pool* pool = RandomPool();
    return pool ? pool->Instantiate() : nullptr;
}

engine::SceneObject* PoolGroup::InstantiateARandom(const engine::Vec3& position, const engine::Quat& rotation) {
    Pool* pool = RandomPool();
    return pool ? pool->Instantiate(position, rotation) : nullptr;
}

engine::SceneObject* PoolGroup::InstantiateARandom(const engine::Vec3& position, const engine::Quat& rotation,
                                                   engine::Transform* parent) {
    Pool* pool = RandomPool();
    return pool ? pool->Instantiate(position, rotation, parent) : nullptr;
}

engine::SceneObject* PoolGroup::InstantiateARandom(engine::Transform* parent) {
    Pool* pool = RandomPool();
    return pool ? pool->Instantiate(parent) : nullptr;
}

engine::SceneObject* PoolGroup::InstantiateARandom(engine::Transform* parent, bool instantiateInWorldSpace) {
    Pool* pool = RandomPool();
    return pool ? pool->Instantiate(parent, instantiateInWorldSpace) : nullptr;
}

// The object need not come from a pool of this group, since the registry alone decides where it
// goes.
void PoolGroup::Destroy(engine::SceneObject* object) { PoolManager::Destroy(object); }

// Empties the queues of the live pools; the list itself stays, so the group can go on serving and
// its pools grow again on demand.
void PoolGroup::Clear() {
    for (auto& entry : pools)
        if (Pool* pool = entry.Get()) pool->Clear();
}

// Duplicates are kept and weigh on the random pick: with A, A and B in the list, A is drawn two
// times in three.
void PoolGroup::AddPoolToList(Pool* pool) { pools.emplace_back(pool); }

void PoolGroup::Describe(engine::Schema<PoolGroup>& s) { s.Field("pools", &PoolGroup::pools); }

}  // namespace Corvane::Pools

ENGINE_REGISTER_TYPE(Corvane::Pools::PoolGroup, "Corvane.Pools.PoolGroup", engine::DataAsset)
