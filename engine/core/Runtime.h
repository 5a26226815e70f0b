// The runtime: loaded scenes, assets, clocks, routines and services, advanced one frame per Step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Frame.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace engine {

// Base of runtime-owned services reached by type.
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
};

// A private runtime (the content check's) never becomes the current one and raises nothing
// process-wide, so it can run beside a live game.
enum class RuntimeScope { Current, Private };

class Runtime {
public:
    explicit Runtime(RuntimeScope scope = RuntimeScope::Current);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime being run (the most recently created one that still exists).
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // One frame of `dt` real seconds.
    void Step(double dt);
    // Frames of `dt` until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds, double dt = 1.0 / 60.0);
    void StepFrames(int frames, double dt = 1.0 / 60.0);

    TimeState& Clock() { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    // ---- scenes ----
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene);
    Event<Scene*, Scene*> OnActiveSceneChanged;  // previous, new
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    // Takes in a scene built elsewhere (a loader builds it dormant, then brings its roots to life).
    Scene& AddScene(std::unique_ptr<Scene> scene);
    // The scene of objects kept across loads.
    Scene& PersistentScene();
    // The same, without creating it: nullptr until something is kept across loads.
    Scene* FindPersistentScene() const { return persistentScene_; }
    void KeepAcrossLoads(SceneObject& object);
    // OnDisable for every object, then OnDestroy for every object, then frees the scene.
    void UnloadScene(Scene& scene);
    Event<Scene&> OnSceneUnloaded;

    // ---- objects ----
    // A new live object (in the active scene unless told), active, with no components yet.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr, Scene* scene = nullptr);
    // An object for a tree that comes to life later through BringToLife (scene loads, instantiation).
    SceneObject& CreateDormantObject(std::string name, Transform* parent, Scene& scene);
    // Awake and OnEnable in hierarchy order for the active parts of a dormant tree.
    void BringToLife(SceneObject& root);
    // The same for several trees at once (a scene's roots): every object of them is live, and found by
    // lookups, before the first Awake of any; then the roots come to life one by one in order.
    void BringToLife(const std::vector<Ref<SceneObject>>& roots);
    // Copies an object tree: authored fields, references inside the tree remapped to the copies.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    // Builds a dormant copy without bringing it to life (for callers that adjust it first).
    SceneObject* CloneDormant(const SceneObject& original, Transform* parent, Scene& scene);
    // The same in two steps, for a loader whose original's fields are not read yet: the objects and
    // components now (`map` takes every original to its copy), the fields later with CopyClonedFields.
    using ClonedComponents = std::vector<std::pair<Ref<Component>, Ref<Component>>>;
    SceneObject* CloneDormantTree(const SceneObject& original, Transform* parent, Scene& scene, CloneContext& map,
                                  ClonedComponents& components);
    static void CopyClonedFields(const ClonedComponents& components, CloneContext& map);

    // Removes at the end of the frame (or after `delay` scaled seconds): objects, components, assets.
    void Destroy(Object* object, float delay = 0.f);
    // Runs OnDisable and OnDestroy now; the memory goes at the end of the frame.
    void DestroyImmediate(Object* object);

    // ---- assets ----
    template <class T>
    T* CreateAsset(std::string name = {}) {
        auto* a = static_cast<T*>(AddAsset(std::unique_ptr<DataAsset>(new T())));
        a->SetName(std::move(name));
        return a;
    }
    DataAsset* AddAsset(std::unique_ptr<DataAsset> asset);
    // A run-time copy: a new asset with the same authored values.
    DataAsset* CopyAsset(const DataAsset& original);
    template <class T>
    T* CopyAsset(const T& original) {
        return static_cast<T*>(CopyAsset(static_cast<const DataAsset&>(original)));
    }
    const std::vector<std::unique_ptr<DataAsset>>& Assets() const { return assets_; }

    // ---- lookups across loaded scenes ----
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachLiveObject(includeInactive, [&](SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachLiveObject(includeInactive, [&](SceneObject& o) {
            for (auto* c : o.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    SceneObject* FindObjectByName(std::string_view name) const;
    template <class T>
    T* FindAsset() const {
        for (auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }

    // ---- systems and services ----
    void AddSystem(RuntimeSystem* system);
    void RemoveSystem(RuntimeSystem* system);
    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it != services_.end()) return static_cast<T&>(*it->second);
        std::unique_ptr<RuntimeService> s;
        if constexpr (std::is_constructible_v<T, Runtime&>)
            s = std::make_unique<T>(*this);
        else
            s = std::make_unique<T>();
        auto& ref = static_cast<T&>(*s);
        services_.emplace(key, std::move(s));
        serviceOrder_.push_back(key);
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Runs after pending destroys at the end of the frame (scene loads are finished here).
    void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

    // ---- application ----
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // OnApplicationQuit to every behaviour, then every scene unloaded. Idempotent.
    void Quit();
    bool HasQuit() const { return quit_; }
    Event<> OnQuit;
    // Raised by every runtime as the last step of its quit, after all OnDestroy (stores flush here).
    static inline Event<> OnAnyQuit;

private:
    // The lifecycle hooks behind SetActive, SetEnabled, AddComponent and SetParent: only the core calls them.
    friend class SceneObject;
    friend class Behaviour;
    void ActivateTree(SceneObject& root);
    void StopAwaitingLife(SceneObject& root);
    void DeactivateTree(SceneObject& root);
    void EnableBehaviour(Component& c);
    void DisableBehaviour(Component& c);
    void OnComponentAdded(Component& c);
    // Moves an object and its descendants into another scene's storage (the caller fixes the roots list).
    void MoveToScene(SceneObject& object, Scene& scene);

    template <class Fn>
    void ForEachLiveObject(bool includeInactive, Fn&& fn) const {
        for (auto& s : scenes_) {
            if (!s->loaded_) continue;
            for (auto* r : s->roots_)
                if (!VisitLive(*r, includeInactive, fn)) return;
        }
    }
    template <class Fn>
    static bool VisitLive(Transform& t, bool includeInactive, Fn& fn) {
        auto& o = t.Owner();
        if (o.destroying_ || !o.live_) return true;
        if (!includeInactive && !o.activeInHierarchy_ && !o.awaitingLife_) return true;
        if (!fn(o)) return false;
        for (auto* c : t.Children())
            if (!VisitLive(*c, includeInactive, fn)) return false;
        return true;
    }

    void RunFixedStep();
    void RunStarts();
    void ProcessDestroys();
    void DestroyObjectNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void DestroyAssetNow(DataAsset& a);
    void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out, bool childrenFirst);
    void AddToUpdates(Component& c);
    void RemoveFromUpdates(Component& c);
    void RemoveFromPhase(Component& c, int phase);
    void RunPhase(int phase, void (Behaviour::*call)());
    void CompactUpdates();
    void FreeGraveyard();
    // OnDisable for every component of the objects, then OnDestroy for every one; frees nothing.
    void TearDown(const std::vector<SceneObject*>& objects);
    static std::unique_ptr<SceneObject> TakeFromStorage(Scene& scene, SceneObject& o);
    template <class Fn>
    void ForEachSystem(Fn&& fn) {
        auto systems = systems_;
        for (auto* s : systems) fn(*s);
    }

    TimeState time_;
    RoutineScheduler routines_{time_};
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::unique_ptr<DataAsset>> assets_;

    // Started, enabled behaviours per phase (Component::kUpdatePhase...), in the order they started.
    std::vector<Behaviour*> phases_[Component::kPhaseCount];
    size_t phaseHoles_[Component::kPhaseCount] = {};
    int iteratingUpdates_ = 0;
    std::vector<Ref<Component>> pendingStarts_;

    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::vector<std::unique_ptr<Scene>> graveyardScenes_;
    std::vector<std::unique_ptr<DataAsset>> graveyardAssets_;
    std::vector<std::function<void()>> endOfFrame_;

    std::vector<RuntimeSystem*> systems_;
    std::unordered_map<std::type_index, std::unique_ptr<RuntimeService>> services_;
    std::vector<std::type_index> serviceOrder_;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
    Runtime* previous_ = nullptr;
    bool private_ = false;
};

}  // namespace engine
