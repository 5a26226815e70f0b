// The two interfaces of the template pools: a pool of copies of one template, and a component that hears
// its object leave or enter a pool.
#pragma once

#include "engine/core/Math.h"
#include "src/Corvane.Pools/PoolSettings.h"

namespace engine {
class SceneObject;
}

namespace Corvane::Pools {

class IPool {
public:
    virtual ~IPool() = default;
    virtual engine::SceneObject* Template() const = 0;
    virtual engine::SceneObject* Instantiate() = 0;
    virtual engine::SceneObject* Instantiate(const engine::Vec3& position, const engine::Quat& rotation) = 0;
    virtual void Destroy(engine::SceneObject* object) = 0;
    virtual void Setup(PoolSettings settings, engine::SceneObject* template_) = 0;
    virtual void Clear() = 0;
    virtual void InstantiateInPoolAmount(int amount) = 0;
};

class IPooler {
public:
    virtual ~IPooler() = default;
    virtual void OnPoolerEnable() = 0;
    virtual void OnPoolerDisable() = 0;
};

}  // namespace Corvane::Pools
