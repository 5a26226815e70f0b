// A list of template pools that serves requests by template, or from a pool picked at random.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Corvane.Pools/Pool.h"

namespace Corvane::Pools {

class PoolGroup : public engine::DataAsset {
public:
    std::vector<engine::Ref<Pool>> pools;

    const std::vector<engine::Ref<Pool>>& Pools() const { return pools; }

    // The first pool of the list whose template is this template serves the request; without one, a
    // warning and nothing.
    engine::SceneObject* Instantiate(engine::SceneObject* template_);
    engine::SceneObject* Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                     const engine::Quat& rotation);
    engine::SceneObject* Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                     const engine::Quat& rotation, engine::Transform* parent);
    engine::SceneObject* Instantiate(engine::SceneObject* template_, engine::Transform* parent);
    engine::SceneObject* Instantiate(engine::SceneObject* template_, engine::Transform* parent,
                                     bool instantiateInWorldSpace);

    // A pool picked uniformly at random serves the request; an empty list gives a warning and nothing.
    engine::SceneObject* InstantiateARandom();
    engine::SceneObject* InstantiateARandom(const engine::Vec3& position, const engine::Quat& rotation);
    engine::SceneObject* InstantiateARandom(const engine::Vec3& position, const engine::Quat& rotation,
                                            engine::Transform* parent);
    engine::SceneObject* InstantiateARandom(engine::Transform* parent);
    engine::SceneObject* InstantiateARandom(engine::Transform* parent, bool instantiateInWorldSpace);

    // Through the registry (PoolManager::Destroy).
    void Destroy(engine::SceneObject* object);
    void Clear();
    void AddPoolToList(Pool* pool);

    static void Describe(engine::Schema<PoolGroup>& s);

private:
    Pool* PoolFor(engine::SceneObject* template_) const;
    Pool* RandomPool() const;
};

}  // namespace Corvane::Pools
