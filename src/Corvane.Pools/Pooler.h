// A component on a pooled template that hears its object leave and enter a pool, and that carries the
// batch size used when a pool is made for its template.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"
#include "src/Corvane.Pools/IPool.h"

namespace Corvane::Pools {

class Pooler : public engine::Behaviour, public IPooler {
public:
    PoolSettings poolSettings;
    engine::AuthoredEvent<> onEnableFromPool;
    engine::AuthoredEvent<> onDisableFromPool;

    void OnPoolerEnable() override { onEnableFromPool.Invoke(); }
    void OnPoolerDisable() override { onDisableFromPool.Invoke(); }

    static void Describe(engine::Schema<Pooler>& s);

protected:
    // A destroyed object must not stay registered as handed out.
    void OnDestroy() override;
};

}  // namespace Corvane::Pools
