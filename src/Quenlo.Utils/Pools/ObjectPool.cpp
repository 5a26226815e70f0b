/*
 * Gives each pool asset a reference back to the group that lists it, set when the group loads.
 */
#include "src/Quenlo.Utils/Pools/ObjectPool.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

// A pool listed by several groups keeps the one that called last.
void ObjectPool::Initialize(PoolGroup* group) { pooler.Reset(group); }

void ObjectPool::Describe(engine::Schema<ObjectPool>& s) {
    s.Field("Id", &ObjectPool::Id)
        .Field("Template", &ObjectPool::Template)
        .Field("StartSize", &ObjectPool::StartSize)
        .Field("IsCanvasObject", &ObjectPool::IsCanvasObject);
}

// AddPool only appends, so a pool added after loading is not told its group here.
void PoolGroup::OnLoaded() {
    for (auto& pool : pools)
        if (ObjectPool* p = pool.Get()) p->Initialize(this);
}

void PoolGroup::Describe(engine::Schema<PoolGroup>& s) { s.Field("pools", &PoolGroup::pools); }

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::ObjectPool, "Quenlo.Utils.ObjectPool", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Utils::PoolGroup, "Quenlo.Utils.PoolGroup", engine::DataAsset)
