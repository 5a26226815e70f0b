// Taking from and giving back to the template pools from any component; the component hosts the delayed
// returns, so stopping its routines (or deactivating its object) cancels them.
#pragma once

#include <concepts>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "src/Corvane.Pools/IPool.h"
#include "src/Corvane.Pools/PoolManager.h"

namespace Corvane::Pools::ExtensionMethods {

engine::SceneObject* InstantiateFromPool(engine::Behaviour& receiver, engine::SceneObject* template_);
engine::SceneObject* InstantiateFromPool(engine::Behaviour& receiver, engine::SceneObject* template_,
                                         const engine::Vec3& position, const engine::Quat& rotation);
engine::SceneObject* InstantiateFromPool(engine::Behaviour& receiver, IPool* pool);
engine::SceneObject* InstantiateFromPool(engine::Behaviour& receiver, IPool* pool, const engine::Vec3& position,
                                         const engine::Quat& rotation);

// The component T of an object taken for the component's own scene object (through the registry).
template <class T>
requires std::derived_from<T, engine::Component> T* InstantiateFromPool(engine::Behaviour& receiver, T* component,
                                                                        const engine::Vec3& position,
                                                                        const engine::Quat& rotation) {
    (void)receiver;
    if (!component) return nullptr;
    engine::SceneObject* object = PoolManager::Instantiate(&component->Owner(), position, rotation);
    return object ? object->GetComponent<T>() : nullptr;
}

// The component T of an object taken from the pool.
template <class T>
T* InstantiateFromPool(engine::Behaviour& receiver, IPool* pool, const engine::Vec3& position,
                       const engine::Quat& rotation) {
    engine::SceneObject* object = InstantiateFromPool(receiver, pool, position, rotation);
    return object ? object->GetComponent<T>() : nullptr;
}

// t <= 0 gives the object back at once; otherwise after t scaled seconds, on a routine of the receiver.
void DestroyInPool(engine::Behaviour& receiver, engine::SceneObject* object, float t);
void DestroyInPool(engine::Behaviour& receiver, engine::SceneObject* object, IPool* pool, float t);

}  // namespace Corvane::Pools::ExtensionMethods
