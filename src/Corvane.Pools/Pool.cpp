/*
 * Serves copies of one template from a queue, so that objects given back are used again. The
 * Instantiate overloads all go through Take, which grows an empty queue, pops the front, tells the
 * poolers and registers the result with PoolManager; the caller then places the object and
 * activates it. Enqueue is the way back. The object's poolQueue field ties the two together: it
 * names this pool while the object waits in the queue and is cleared on the way out.
 */
#include "src/Corvane.Pools/Pool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Corvane.Pools/PoolManager.h"

namespace Corvane::Pools {

engine::SceneObject* Pool::MakeCopy() {
    engine::SceneObject* source = template_.Get();
    if (!source) return nullptr;
    engine::SceneObject* copy = engine::Runtime::Current().Instantiate(*source);
    copy->SetActive(false);
    return copy;
}

engine::SceneObject* Pool::Take() {
    if (!template_) {
        engine::Log::Error("{}: the pool has no template.", Name());
        return nullptr;
    }
    // With IncreaseSize 4, the first take makes four copies and hands out one; the next three
    // takes drain the queue, and a fifth makes four more if nothing came back meanwhile.
    if (objects.empty()) InstantiateInPoolAmount(settings.IncreaseSize);
    if (objects.empty()) return nullptr;
    engine::SceneObject* object = objects.front().Get();
    objects.pop_front();
    // Cleared before the callbacks below, because Enqueue ignores an object that still carries
    // this pool's mark.
    if (object && object->poolQueue == this) object->poolQueue = nullptr;
    // A queued object can be destroyed from outside while it waits; a fresh copy then takes its
    // place, so the caller still gets a usable object.
    if (!object || object->IsDestroying()) object = MakeCopy();
    if (!object) return nullptr;
    // Poolers and OnDequeue listeners run while the object is still inactive and before the caller
    // gives it a pose or parent.
    OnPoolerEnable(object);
    OnDequeue.Invoke(this, object);
    PoolManager::RegisterPoolIfNotExists(this);
    PoolManager::RegisterPoolWithSceneObjectIfNotExists(this, object);
    return object;
}

engine::SceneObject* Pool::Instantiate() {
    engine::SceneObject* object = Take();
    if (object) object->SetActive(true);
    return object;
}

engine::SceneObject* Pool::Instantiate(const engine::Vec3& position, const engine::Quat& rotation) {
    engine::SceneObject* object = Take();
    if (!object) return nullptr;
    object->GetTransform().SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    return object;
}

engine::SceneObject* Pool::Instantiate(engine::Transform* parent) { return Instantiate(parent, true); }

engine::SceneObject* Pool::Instantiate(engine::Transform* parent, bool instantiateInWorldSpace) {
    engine::SceneObject* object = Take();
    if (!object) return nullptr;
    object->GetTransform().SetParent(parent, instantiateInWorldSpace);
    object->SetActive(true);
    return object;
}

engine::SceneObject* Pool::Instantiate(const engine::Vec3& position, const engine::Quat& rotation,
                                       engine::Transform* parent) {
    engine::SceneObject* object = Take();
    if (!object) return nullptr;
    object->GetTransform().SetPositionAndRotation(position, rotation);
    object->GetTransform().SetParent(parent, true);
    object->SetActive(true);
    return object;
}

void Pool::Destroy(engine::SceneObject* object) { Enqueue(object); }

void Pool::Enqueue(engine::SceneObject* object) {
    if (!engine::IsValid(object) || object->poolQueue == this) return;
    // Marked before deactivation and the callbacks, so a nested call that gives the same object
    // back returns at the check above.
    object->poolQueue = this;
    object->SetActive(false);
    OnPoolerDisable(object);
    // Queued only after the poolers have run, so a pooler that takes from this pool cannot be
    // handed the object being returned.
    objects.emplace_back(object);
    OnEnqueue.Invoke(this, object);
}

void Pool::Setup(PoolSettings newSettings, engine::SceneObject* newTemplate) {
    settings = newSettings;
    // A size of 0 would leave an empty queue empty, and Take would return nothing.
    settings.IncreaseSize = std::max(settings.IncreaseSize, 1);
    template_.Reset(newTemplate);
    // Copies of the former template are forgotten, not destroyed; Clear must run first if they
    // should go.
    Unqueue();
}

// The queued objects outlive the pool: they must not look queued in a later pool at this address.
Pool::~Pool() { Unqueue(); }

void Pool::Unqueue() {
    for (auto& entry : objects)
        if (engine::SceneObject* object = entry.Get(); object && object->poolQueue == this) object->poolQueue = nullptr;
    objects.clear();
}

void Pool::Clear() {
    for (auto& entry : objects)
        if (engine::SceneObject* object = entry.Get()) object->GetRuntime().Destroy(object);
    Unqueue();
}

void Pool::InstantiateInPoolAmount(int amount) {
    for (int i = 0; i < amount; ++i) {
        engine::SceneObject* copy = MakeCopy();
        if (!copy) return;
        // New copies bypass Enqueue: they are inactive already, and neither OnPoolerDisable nor
        // OnEnqueue fires for them.
        objects.emplace_back(copy);
        copy->poolQueue = this;
    }
}

void Pool::OnPoolerEnable(engine::SceneObject* object) {
    // Most pooled templates have no pooler: spare them the list the full lookup builds.
    if (!object || !object->GetComponent<IPooler>()) return;
    for (IPooler* pooler : object->GetComponents<IPooler>()) pooler->OnPoolerEnable();
}

void Pool::OnPoolerDisable(engine::SceneObject* object) {
    if (!object || !object->GetComponent<IPooler>()) return;
    for (IPooler* pooler : object->GetComponents<IPooler>()) pooler->OnPoolerDisable();
}

void Pool::ValidateInEditor() { settings.IncreaseSize = std::max(settings.IncreaseSize, 1); }

void Pool::Describe(engine::Schema<Pool>& s) {
    s.Field("settings", &Pool::settings).Field("template", &Pool::template_);
}

}  // namespace Corvane::Pools

ENGINE_REGISTER_TYPE(Corvane::Pools::Pool, "Corvane.Pools.Pool", engine::DataAsset)
