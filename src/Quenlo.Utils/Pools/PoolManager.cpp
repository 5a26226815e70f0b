/*
 * Hands out scene objects by pool id and takes them back for reuse. SetUp pre-fills the pools of
 * the group, and Take hands out a free object or copies the template when none is left.
 * Deactivating a pooled object queues its return, which a routine carries out on a later frame. A
 * hand-out count kept on the object links the two paths: a return queued before a newer hand-out
 * is dropped. Returns find their pool by the object's name, so a pooled object must not be
 * renamed.
 */
#include "src/Quenlo.Utils/Pools/PoolManager.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

namespace {
constexpr engine::Quat kNoRotation{1.f, 0.f, 0.f, 0.f};

// The pools being filled right now: a template whose copy fills the same pool again would recurse
// until the stack runs out.
std::set<int64_t>& PoolsFilling() {
    // Shared by all managers, so one that sits inside a copied template sees what the outer
    // manager is filling.
    static std::set<int64_t> filling;
    return filling;
}
}  // namespace

// Makes a plain SetActive(false) enough to return an object; users need not call the pool.
void PoolManager::PoolObjectDeactivationCaller::OnDisable() { PoolManager::ReturnObjectToPool(&Owner()); }

bool PoolManager::SetUp() {
    PoolerStartSize();
    return Singleton::SetUp();
}

// Keeps a caller that is already there, because it carries the object's hand-out count.
PoolManager::PoolObjectDeactivationCaller& PoolManager::EnsureCaller(engine::SceneObject& object) {
    if (auto* caller = object.GetComponent<PoolObjectDeactivationCaller>()) return *caller;
    return *object.AddComponent<PoolObjectDeactivationCaller>();
}

// Null means a canvas pool for which no canvas container is set.
engine::Transform* PoolManager::ContainerFor(const ObjectPool& pool) {
    if (!pool.IsCanvasObject) return &GetTransform();
    engine::ui::RectTransform* canvas = canvasObjectPool.Get();
    return canvas ? &canvas->GetTransform() : nullptr;
}

// Ids are unique in templates, since PoolerStartSize skips duplicates, so the first match is the
// only one.
ObjectPool* PoolManager::PoolOfId(const std::string& id) const {
    for (auto& [poolId, pool] : templates)
        if (poolId == id) return pool.Get();
    return nullptr;
}

void PoolManager::PoolerStartSize() {
    PoolGroup* group = poolGroup.Get();
    if (!group) return;
    auto& rt = GetRuntime();
    const engine::Vec3 at = GetTransform().Position();
    for (auto& entry : group->Pools()) {
        ObjectPool* pool = entry.Get();
        if (!pool) continue;
        // A second pool under the same id would share the first one's free list and mix copies of
        // two templates.
        if (pools.contains(pool->Id)) {
            engine::Log::Error("Pool id '{}' is listed twice in '{}'; the second pool is skipped.", pool->Id,
                               group->Name());
            continue;
        }
        // The id is entered before the template is checked, so a pool without a template is still
        // known to Take, which then reports the missing template.
        pools.try_emplace(pool->Id);
        templates.emplace_back(pool->Id, engine::Ref<ObjectPool>(pool));
        engine::SceneObject* source = pool->Template.Get();
        if (!source) {
            if (pool->StartSize > 0) engine::Log::Error("Pool '{}' has no template.", pool->Id);
            continue;
        }
        // The inner manager has already entered the pool with an empty list, so it can still make
        // copies on demand.
        if (PoolsFilling().contains(pool->InstanceId())) {
            engine::Log::Error(
                "Pool '{}': its template '{}' fills the same pool again when it is made; the pool is not filled "
                "from inside itself.",
                pool->Id, source->Name());
            continue;
        }
        int32_t count = pool->StartSize;
        // The bound applies to the pre-fill only; Take can make further objects. A zero or
        // negative size makes none.
        if (count > MaxStartSize) {
            engine::Log::Warning("Pool '{}' asks for {} objects at start; {} are made.", pool->Id, count, MaxStartSize);
            count = MaxStartSize;
        }
        PoolsFilling().insert(pool->InstanceId());
        for (int32_t i = 0; i < count; ++i) {
            engine::SceneObject* copy = rt.Instantiate(*source, at, kNoRotation, ContainerFor(*pool));
            // The name must be the pool id before the copy can come back, because ListReturned
            // looks the pool up by it.
            copy->SetName(pool->Id);
            EnsureCaller(*copy);
            copy->SetActive(false);
            pools[pool->Id].Add(*copy);
        }
        PoolsFilling().erase(pool->InstanceId());
    }
}

engine::SceneObject* PoolManager::Take(const std::string& name, const engine::Vec3& position,
                                       const engine::Quat& rotation, bool activate) {
    auto found = pools.find(name);
    if (found == pools.end()) {
        if (showLogs)
            engine::Log::Error("There is not an Object of name '{}' in pool.", name.empty() ? "<empty>" : name);
        return nullptr;
    }
    FreeList& list = found->second;
    engine::SceneObject* object = nullptr;
    // An object destroyed while free stays listed until its turn; it is dropped, never handed out.
    while (!object && !list.objects.empty()) {
        engine::SceneObject* candidate = list.objects.front().Get();
        list.objects.pop_front();
        if (!candidate) continue;
        // Clears the object's mark only if it names this list; a mark for another list is left
        // alone.
        if (candidate->poolQueue == &list) candidate->poolQueue = nullptr;
        if (!candidate->IsDestroying()) object = candidate;
    }
    if (object) {
        // Makes earlier queued returns stale: one queued at count 3 no longer matches once this
        // hand-out raises it to 4.
        ++EnsureCaller(*object).handOuts;
        // Placement comes before activation, so code that runs on enabling sees the new position
        // and rotation.
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(rotation);
    } else {
        ObjectPool* pool = PoolOfId(name);
        engine::SceneObject* source = pool ? pool->Template.Get() : nullptr;
        if (!source) {
            engine::Log::Error("Pool '{}' has no template.", name);
            return nullptr;
        }
        // Made without a container; ListReturned puts the object under one when it first comes
        // back.
        object = GetRuntime().Instantiate(*source, position, rotation);
        object->SetName(name);
        ++pool->Instantiations;
        EnsureCaller(*object);
    }
    // With activate false a reused object keeps the inactive state it was listed in, and the user
    // has to switch it on.
    if (activate) object->SetActive(true);
    return object;
}

engine::SceneObject* PoolManager::GetObject(const std::string& name, const engine::Vec3& position,
                                            const engine::Quat& rotation) {
    return GetObject(name, position, rotation, true);
}

engine::SceneObject* PoolManager::GetObject(const std::string& name, const engine::Vec3& position,
                                            const engine::Quat& rotation, bool activate) {
    PoolManager* manager = Instance();
    return manager ? manager->Take(name, position, rotation, activate) : nullptr;
}

// Finds the id by comparing pointers, so a copy of a template does not match. If several pools
// share a template, the first one listed serves.
engine::SceneObject* PoolManager::GetObject(const engine::SceneObject* template_, const engine::Vec3& position,
                                            const engine::Quat& rotation, bool activate) {
    PoolManager* manager = Instance();
    if (!manager) return nullptr;
    std::string id;
    bool known = false;
    for (auto& [poolId, pool] : manager->templates)
        if (pool && template_ && pool->Template.Get() == template_) {
            id = poolId;
            known = true;
            break;
        }
    if (!known && manager->showLogs)
        engine::Log::Error("There is not an Object with prefab: '{}' in pool.", template_ ? template_->Name() : "null");
    return manager->Take(id, position, rotation, activate);
}

void PoolManager::ReturnObjectToPool(engine::SceneObject* object) {
    if (!engine::IsValid(object)) return;
    // Happens even when no manager exists, so the object is switched off at once in either case.
    object->SetActive(false);
    PoolManager* manager = Instance();
    // A routine cannot run on an inactive or departing manager: the object then stays where it is.
    if (!manager || manager->IsDestroying() || manager->Owner().IsDestroying() || !manager->Owner().ActiveInHierarchy())
        return;
    auto& routines = manager->GetRuntime().Routines();
    // A stopped routine drops the returns it was serving, as stopping one routine per return would.
    const bool serving = routines.IsRunning(manager->returnsRoutine);
    if (!serving) manager->queuedReturns.clear();
    // Records the count and frame at the time of the return: the count shows a later hand-out, the
    // frame makes the return wait.
    manager->queuedReturns.push_back({engine::Ref<engine::SceneObject>(object), manager->HandOutsOf(object),
                                      manager->GetRuntime().Clock().frameCount});
    if (!serving) manager->returnsRoutine = manager->StartRoutine(manager->ListQueuedReturns());
}

// One routine serves all queued returns and ends when the queue is empty. A return queued in frame
// 10 is listed in frame 11 at the earliest. Returns are appended in frame order, so the inner loop
// can stop at the first one that is too recent.
engine::Routine PoolManager::ListQueuedReturns() {
    while (!queuedReturns.empty()) {
        co_await engine::NextFrame{};
        const uint64_t now = GetRuntime().Clock().frameCount;
        while (!queuedReturns.empty() && queuedReturns.front().frame < now) {
            QueuedReturn next = std::move(queuedReturns.front());
            queuedReturns.pop_front();
            ListReturned(next.object.Get(), next.handedOut);
        }
    }
}

// Takes the reference by value, so the coroutine holds its own across the wait and can find the
// object destroyed afterwards.
engine::Routine PoolManager::AddObjectToPool(engine::Ref<engine::SceneObject> object) {
    // Runs up to the wait when queued: an object handed out again before the return runs is in use, and
    // listing it would hand it out twice (the pre-fill lists its copies and also queues their returns).
    const uint64_t handedOut = HandOutsOf(object.Get());
    co_await engine::NextFrame{};
    ListReturned(object.Get(), handedOut);
}

// Drops the return without a message if the object is gone, was handed out since, or has a name
// that matches no pool.
void PoolManager::ListReturned(engine::SceneObject* target, uint64_t handedOut) {
    if (!target || target->IsDestroying() || HandOutsOf(target) != handedOut) return;
    auto list = pools.find(target->Name());
    if (list == pools.end()) return;
    ObjectPool* pool = PoolOfId(target->Name());
    if (!pool) return;
    // Users may have moved the object under another parent, so it goes back under the pool's
    // container before it is listed.
    target->GetTransform().SetParent(ContainerFor(*pool), true);
    list->second.Add(*target);
}

// An object without a caller reads 0 both when queued and when listed, so it passes the count
// check and its name alone decides.
uint64_t PoolManager::HandOutsOf(const engine::SceneObject* object) const {
    auto* caller = object ? object->GetComponent<PoolObjectDeactivationCaller>() : nullptr;
    return caller ? caller->handOuts : 0;
}

bool PoolManager::ShowLogs() {
    PoolManager* manager = Instance();
    return manager && manager->showLogs;
}

void PoolManager::OnDestroy() {
    StopAllRoutines();
    queuedReturns.clear();
    if (!showLogs) return;
    std::string summary = "[PoolManager] Instantiations: ";
    bool first = true;
    // The counts live on the pool assets and are not reset, so they can include objects made under
    // an earlier manager.
    for (auto& [id, pool] : templates) {
        if (!first) summary += ", ";
        first = false;
        summary += fmt::format("{} = {}", id, pool ? pool->Instantiations : 0);
    }
    engine::Log::Info(summary);
}

// The free lists and templates are left out, as PoolerStartSize builds them from poolGroup.
void PoolManager::Describe(engine::Schema<PoolManager>& s) {
    s.Field("canvasObjectPool", &PoolManager::canvasObjectPool)
        .Field("poolGroup", &PoolManager::poolGroup)
        .Field("showLogs", &PoolManager::showLogs);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::PoolManager, "Quenlo.Utils.PoolManager", Quenlo::Utils::SingletonBase)
ENGINE_REGISTER_TYPE(Quenlo::Utils::PoolManager::PoolObjectDeactivationCaller,
                     "Quenlo.Utils.PoolManager.PoolObjectDeactivationCaller", engine::Behaviour)
