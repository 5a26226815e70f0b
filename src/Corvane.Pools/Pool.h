// A template pool: a data asset holding a first-in first-out queue of inactive copies of one template,
// growing by its batch size whenever the queue is empty.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Corvane.Pools/IPool.h"

namespace Corvane::Pools {

class Pool : public engine::DataAsset, public IPool {
public:
    PoolSettings settings;
    // Authored as "template" (a keyword in C++).
    engine::Ref<engine::SceneObject> template_;

    // Raised whenever any pool hands out or takes back an object.
    static inline engine::Event<Pool*, engine::SceneObject*> OnDequeue;
    static inline engine::Event<Pool*, engine::SceneObject*> OnEnqueue;

    const PoolSettings& Settings() const { return settings; }
    engine::SceneObject* Template() const override { return template_.Get(); }
    const std::deque<engine::Ref<engine::SceneObject>>& Objects() const { return objects; }

    // Each takes an object (growing the queue when it is empty), places it and activates it last;
    // nothing when the pool has no template.
    engine::SceneObject* Instantiate() override;
    engine::SceneObject* Instantiate(const engine::Vec3& position, const engine::Quat& rotation) override;
    virtual engine::SceneObject* Instantiate(engine::Transform* parent);
    virtual engine::SceneObject* Instantiate(engine::Transform* parent, bool instantiateInWorldSpace);
    virtual engine::SceneObject* Instantiate(const engine::Vec3& position, const engine::Quat& rotation,
                                             engine::Transform* parent);
    void Destroy(engine::SceneObject* object) override;
    void Setup(PoolSettings newSettings, engine::SceneObject* newTemplate) override;
    // Destroys the queued objects; objects handed out are untouched.
    void Clear() override;
    void InstantiateInPoolAmount(int amount) override;
    ~Pool() override;

    // Gives an object back: deactivated, its poolers told, queued. An object already queued is ignored.
    virtual void Enqueue(engine::SceneObject* object);

    // The IPooler components of the object itself (not of its children).
    void OnPoolerEnable(engine::SceneObject* object);
    void OnPoolerDisable(engine::SceneObject* object);

    void ValidateInEditor();
    // Authored content gets the editor check too.
    void OnLoaded() override { ValidateInEditor(); }

    static void Describe(engine::Schema<Pool>& s);

private:
    engine::SceneObject* Take();
    engine::SceneObject* MakeCopy();

    // Each queued object's `poolQueue` names this pool, so giving one back twice cannot queue it twice.
    std::deque<engine::Ref<engine::SceneObject>> objects;
    void Unqueue();
};

}  // namespace Corvane::Pools
