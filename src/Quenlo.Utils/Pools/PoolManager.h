// Pools by id: the scene singleton that pre-fills one free list per pool id when it is created, hands
// objects out by id or by template (growing one object at a time), and takes each object back one frame
// after it is deactivated, recognising it by its name.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Utils/Pools/ObjectPool.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Utils {

class PoolManager : public Singleton<PoolManager> {
public:
    // The most objects one pool makes at start; more would exhaust memory rather than help.
    static constexpr int32_t MaxStartSize = 10000;

    // Added to every object the manager makes: deactivating the object gives it back.
    class PoolObjectDeactivationCaller : public engine::Behaviour {
    protected:
        void OnDisable() override;

    private:
        friend class PoolManager;
        // Times its object was handed out from a free list: kept on the object, which a give-back
        // touches anyway, rather than in a table by id that grows with every object ever made.
        uint64_t handOuts = 0;
    };

    // The objects of one id waiting to be handed out, oldest first; each listed object's `poolQueue`
    // names its list, so no object is listed twice.
    struct FreeList {
        FreeList() = default;
        FreeList(const FreeList&) = delete;
        FreeList& operator=(const FreeList&) = delete;
        // The listed objects outlive the list: they must not look listed in a later one at this address.
        ~FreeList() {
            for (auto& entry : objects)
                if (engine::SceneObject* o = entry.Get(); o && o->poolQueue == this) o->poolQueue = nullptr;
        }
        std::deque<engine::Ref<engine::SceneObject>> objects;
        size_t Count() const { return objects.size(); }
        // Lists the object unless it is listed already.
        void Add(engine::SceneObject& object) {
            if (object.poolQueue == this) return;
            object.poolQueue = this;
            objects.emplace_back(&object);
        }
    };

    engine::Ref<engine::ui::RectTransform> canvasObjectPool;
    engine::Ref<PoolGroup> poolGroup;
    bool showLogs = false;

    std::unordered_map<std::string, FreeList> pools;
    // In registration order.
    std::vector<std::pair<std::string, engine::Ref<ObjectPool>>> templates;

    // An object of that id at the pose, activated when `activate`; nothing when the id has no pool.
    static engine::SceneObject* GetObject(const std::string& name, const engine::Vec3& position,
                                          const engine::Quat& rotation = engine::Quat(1.f, 0.f, 0.f, 0.f));
    static engine::SceneObject* GetObject(const std::string& name, const engine::Vec3& position,
                                          const engine::Quat& rotation, bool activate);
    // The same for the id of the first pool (in registration order) whose template this is.
    static engine::SceneObject* GetObject(const engine::SceneObject* template_, const engine::Vec3& position,
                                          const engine::Quat& rotation = engine::Quat(1.f, 0.f, 0.f, 0.f),
                                          bool activate = true);
    // Deactivates the object and, while the manager's object is active, queues its return for the next frame.
    static void ReturnObjectToPool(engine::SceneObject* object);
    static bool ShowLogs();

    void PoolerStartSize();
    engine::Routine AddObjectToPool(engine::Ref<engine::SceneObject> object);

    static void Describe(engine::Schema<PoolManager>& s);

protected:
    bool SetUp() override;
    void OnDestroy() override;

private:
    engine::SceneObject* Take(const std::string& name, const engine::Vec3& position, const engine::Quat& rotation,
                              bool activate);
    ObjectPool* PoolOfId(const std::string& id) const;
    engine::Transform* ContainerFor(const ObjectPool& pool);
    static PoolObjectDeactivationCaller& EnsureCaller(engine::SceneObject& object);
    uint64_t HandOutsOf(const engine::SceneObject* object) const;
    // Lists a returned object unless it was destroyed or handed out again since `handedOut` was read.
    void ListReturned(engine::SceneObject* target, uint64_t handedOut);
    engine::Routine ListQueuedReturns();

    // Returns waiting for the frame after their deactivation, in the order they came; one routine serves
    // them all, so a return costs no routine of its own.
    struct QueuedReturn {
        engine::Ref<engine::SceneObject> object;
        uint64_t handedOut = 0;
        uint64_t frame = 0;
    };
    std::deque<QueuedReturn> queuedReturns;
    engine::RoutineHandle returnsRoutine;
};

}  // namespace Quenlo::Utils
