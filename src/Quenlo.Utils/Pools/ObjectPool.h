// Pools by id: one pool (an id, the template it copies, its pre-fill) and the group that lists the pools a
// PoolManager serves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

class PoolGroup;

class ObjectPool : public engine::DataAsset {
public:
    // Also the name of every object of the pool: returns are recognised by it.
    std::string Id;
    engine::Ref<engine::SceneObject> Template;
    int32_t StartSize = 0;
    bool IsCanvasObject = false;
    // Objects made on demand because the free list was empty; never reset.
    int32_t Instantiations = 0;

    void Initialize(PoolGroup* group);
    PoolGroup* Pooler() const { return pooler.Get(); }

    static void Describe(engine::Schema<ObjectPool>& s);

private:
    engine::Ref<PoolGroup> pooler;
};

class PoolGroup : public engine::DataAsset {
public:
    std::vector<engine::Ref<ObjectPool>> pools;

    const std::vector<engine::Ref<ObjectPool>>& Pools() const { return pools; }
    void AddPool(ObjectPool* pool) { pools.emplace_back(pool); }

    // Tells each listed pool its group.
    void OnLoaded() override;

    static void Describe(engine::Schema<PoolGroup>& s);
};

}  // namespace Quenlo::Utils
