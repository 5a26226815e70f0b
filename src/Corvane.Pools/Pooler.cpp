/*
 * Ties a pooled object's lifetime to the registry and describes the component's authored fields.
 */
#include "src/Corvane.Pools/Pooler.h"

#include "engine/core/Types.h"
#include "src/Corvane.Pools/PoolManager.h"

namespace Corvane::Pools {

// Erasing is harmless when the object has no entry, as when it was returned through PoolManager.
void Pooler::OnDestroy() { PoolManager::RemoveFromPool(&Owner()); }

void Pooler::Describe(engine::Schema<Pooler>& s) {
    s.Field("poolSettings", &Pooler::poolSettings)
        .Field("onEnableFromPool", &Pooler::onEnableFromPool)
        .Field("onDisableFromPool", &Pooler::onDisableFromPool);
}

}  // namespace Corvane::Pools

ENGINE_REGISTER_TYPE(Corvane::Pools::Pooler, "Corvane.Pools.Pooler", engine::Behaviour)
