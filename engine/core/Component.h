// Component and Behaviour: what lives on a scene object, and the lifecycle the frame loop calls.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentArena.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collider;
struct Collision;
class Component;

namespace detail {
uint32_t NextLookupTypeId();
// A small dense id for each type that component lookups ask about.
template <class T>
uint32_t LookupTypeId() {
    static const uint32_t id = NextLookupTypeId();
    return id;
}
// A small dense id for each concrete component class, from 1, found once per component by typeid; 0 is a
// component not yet looked up.
uint32_t ClassIdOf(const Component& c);

// What lookups have learnt, per asked-about type: whether each component class (indexed by class id) is one
// (0 not yet known, 1 yes, -1 no). Each answer is found once by a cast and then read, so no lookup casts in
// the frame. Every table spans every class id given out and class 0 is never known, so a read needs no
// bounds check. Trivially destructible, so lookups from static destructors stay safe.
struct KnownTables {
    int8_t** byType = nullptr;
    uint32_t types = 0;
};
inline constinit KnownTables knownTables{};
const int8_t* AddKnownTable(uint32_t typeId);
inline const int8_t* KnownFor(uint32_t typeId) {
    if (typeId < knownTables.types) [[likely]]
        return knownTables.byType[typeId];
    return AddKnownTable(typeId);
}
// Tables read before this may be stale afterwards.
void SetKnown(uint32_t typeId, uint32_t classId, int8_t isA);
class ComponentList;
}  // namespace detail

class Component : public Object {
public:
    // The per-frame calls of a behaviour; the frame loop keeps one list for each.
    static constexpr int kUpdatePhase = 0, kLatePhase = 1, kFixedPhase = 2, kPhaseCount = 3;

    Component() = default;
    ~Component() override;

#if ENGINE_COMPONENT_ARENAS
    // Every component lives in an arena: its class's when made by AddComponent or the type registry
    // (detail::New), one per size when made with a plain `new`.
    static constexpr bool kArenaAllocated = true;
    static void* operator new(std::size_t size) {
        return detail::ArenaOfSize(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__).Take();
    }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return detail::ArenaOfSize(size, static_cast<std::size_t>(align)).Take();
    }
    static void* operator new(std::size_t, detail::ComponentArena& arena) { return arena.Take(); }
    static void operator delete(void* p) { detail::ComponentArena::Give(p); }
    static void operator delete(void* p, std::align_val_t) { detail::ComponentArena::Give(p); }
    static void operator delete(void* p, detail::ComponentArena&) { detail::ComponentArena::Give(p); }
#endif

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    // The runtime of its object.
    Runtime& GetRuntime() const;
    bool CompareTag(std::string_view tag) const;
    bool IsDestroying() const { return destroying_; }

    // This component as a T, or nullptr; `id` is LookupTypeId<T>(), taken once by a lookup's loop.
    template <class T>
    T* As(uint32_t id = detail::LookupTypeId<T>()) {
        int8_t known = detail::KnownFor(id)[classId_];
        if (known == 0) [[unlikely]]
            known = Learn<T>(id);
        return known > 0 ? Cast<T>() : nullptr;
    }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    // Lifecycle, called by the runtime; see Behaviour for the order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual bool IsEnabledForLifecycle() const { return true; }

private:
    friend class Runtime;
    friend class SceneObject;
    friend class Behaviour;
    friend class detail::ComponentList;

    template <class T>
    T* Cast() {
        if constexpr (requires(Component * p) { static_cast<T*>(p); })
            return static_cast<T*>(this);
        else
            return dynamic_cast<T*>(this);  // an interface beside Component
    }
    // Kept out of line so the lookup loops stay small.
    template <class T>
    [[gnu::noinline]] int8_t Learn(uint32_t id) {
        if (classId_ == 0) classId_ = detail::ClassIdOf(*this);
        int8_t known = detail::KnownFor(id)[classId_];
        if (known != 0) return known;
        if constexpr (std::is_base_of_v<T, Component>)
            known = 1;
        else
            known = dynamic_cast<T*>(this) ? 1 : -1;
        detail::SetKnown(id, classId_, known);
        return known;
    }

    SceneObject* owner_ = nullptr;
    uint32_t classId_ = 0;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    bool destroyCalled_ = false;
    bool pendingStart_ = false;
    int32_t phaseSlot_[kPhaseCount] = {-1, -1, -1};
    uint8_t unusedPhases_ = 0;  // phases whose call reached Behaviour's empty default
};

class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    // Runs OnEnable / OnDisable at once when the object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine up to its first wait now; it stops when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    friend class Runtime;
    // The defaults take the behaviour out of the phase for good, so the frame loop stops calling it and
    // checks nothing after the calls that are overridden; an override never calls them.
    virtual void Update() { LeavePhase(kUpdatePhase); }
    virtual void LateUpdate() { LeavePhase(kLatePhase); }
    virtual void FixedUpdate() { LeavePhase(kFixedPhase); }

public:
    // Contacts, delivered by the physics world to the behaviours of both objects.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Application notifications.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    bool IsEnabledForLifecycle() const override { return enabled_; }
    void LeavePhase(int phase);
    bool enabled_ = true;
};

}  // namespace engine
