// The class-wide registry of the template pools: from each template to its pool, and from each object
// handed out to the pool it came from. Taking by template makes the pool on first use.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "src/Corvane.Pools/IPool.h"

namespace Corvane::Pools {

class PoolManager {
public:
    static constexpr int32_t defaultIncreaseSize = 4;

    // Keyed by the object's instance id, which is never reused, so a destroyed key can match nothing new.
    struct Entry {
        engine::Ref<engine::SceneObject> object;
        engine::Ref<IPool> pool;
    };
    using Map = std::unordered_map<int64_t, Entry>;
    static Map& PoolsFromTemplate();
    static Map& PoolsFromObjects();

    // Takes an object from the template's pool, making and registering the pool first when there is none.
    // Without a pose the object goes to the origin with no rotation.
    static engine::SceneObject* Instantiate(engine::SceneObject* template_);
    static engine::SceneObject* Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                            const engine::Quat& rotation);
    static engine::SceneObject* Instantiate(IPool* pool);
    static engine::SceneObject* Instantiate(IPool* pool, const engine::Vec3& position, const engine::Quat& rotation);

    // Gives an object back to the pool it came from; an object the registry does not know is destroyed
    // for good, with a warning.
    static void Destroy(engine::SceneObject* object);
    static void Destroy(engine::SceneObject* object, IPool* pool);

    static void RegisterPool(IPool* pool);
    static void RegisterPoolIfNotExists(IPool* pool);
    static void RegisterPoolWithSceneObjectIfNotExists(IPool* pool, engine::SceneObject* object);
    static bool ContainPoolInTemplatesList(IPool* pool);
    static bool ContainSceneObjectInPoolList(engine::SceneObject* object);
    static bool RemoveFromPool(engine::SceneObject* object);
    static void Unregister(engine::SceneObject* template_);
    // Empties both maps; no object is destroyed.
    static void Clear();

private:
    // The live pool of a template, or nothing.
    static IPool* PoolOf(engine::SceneObject* template_);
};

}  // namespace Corvane::Pools
