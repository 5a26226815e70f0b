// Component and Behaviour: what lives on a scene object, and the lifecycle the frame loop calls.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    bool CompareTag(std::string_view tag) const;
    bool IsDestroying() const { return destroying_; }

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
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    bool destroyCalled_ = false;
    bool pendingStart_ = false;
    int32_t updateSlot_ = -1;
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
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}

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
    bool enabled_ = true;
};

}  // namespace engine
