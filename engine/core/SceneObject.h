// A scene object: name, tag, layer, activity, a transform and its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Runtime;

namespace detail {
// An object's components, with each one's class id kept beside it (learnt by its first lookup), so a
// lookup reads the ids as one flat array and touches a component only when it matches.
class ComponentList {
public:
    using Owned = std::vector<std::unique_ptr<Component>>;
    const Owned& All() const { return owned_; }
    size_t size() const { return owned_.size(); }
    Component& operator[](size_t i) const { return *owned_[i]; }
    Owned::iterator begin() { return owned_.begin(); }
    Owned::iterator end() { return owned_.end(); }
    Owned::const_iterator begin() const { return owned_.begin(); }
    Owned::const_iterator end() const { return owned_.end(); }

    void push_back(std::unique_ptr<Component> c) {
        classIds_.push_back(c->classId_);
        owned_.push_back(std::move(c));
    }
    void emplace_back(Component* c) { push_back(std::unique_ptr<Component>(c)); }
    Owned::iterator erase(Owned::iterator it) {
        lastType_ = kNoType;  // the indices after it shift
        classIds_.erase(classIds_.begin() + (it - owned_.begin()));
        return owned_.erase(it);
    }

    // The first component from `from` on that is a T and not being destroyed, or size().
    template <class T>
    size_t Next(size_t from) const {
        const uint32_t id = LookupTypeId<T>();
        // The first match found last time is still the first while nothing was removed: components are
        // only appended, and one being destroyed never comes back.
        if (from == 0 && lastType_ == id && !owned_[lastIndex_]->destroying_) return lastIndex_;
        const int8_t* known = KnownFor(id);
        for (size_t i = from, n = classIds_.size(); i < n; ++i) {
            int8_t isA = known[classIds_[i]];
            if (isA < 0) continue;
            if (isA == 0) [[unlikely]] {
                isA = owned_[i]->Learn<T>(id);
                classIds_[i] = owned_[i]->classId_;
                known = KnownFor(id);  // learning may have grown the tables
            }
            if (isA > 0 && !owned_[i]->destroying_) {
                if (from == 0) {
                    lastType_ = id;
                    lastIndex_ = static_cast<uint32_t>(i);
                }
                return i;
            }
        }
        return classIds_.size();
    }

private:
    static constexpr uint32_t kNoType = UINT32_MAX;
    Owned owned_;
    mutable std::vector<uint32_t> classIds_;
    mutable uint32_t lastType_ = kNoType, lastIndex_ = 0;  // the last lookup's type and first match
};
}  // namespace detail

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    // The runtime that made this object and runs its lifecycle.
    Runtime& GetRuntime() const { return *runtime_; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer & 31; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Cascades at once: OnDisable (or Awake and OnEnable) run before this returns.
    void SetActive(bool active);

    // True from Destroy() on: left out of lookups, no more Start, Update or contacts.
    bool IsDestroying() const { return destroying_; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(detail::New<T>())));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        size_t i = components_.Next<T>(0);
        return i < components_.size() ? components_[i].Cast<T>() : nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    // Looks on this object, then up the parents; inactive objects only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->ParentObject())
            if (includeInactive || o->activeInHierarchy_)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* c : transform_.Children()) {
            auto& child = c->Owner();
            if (child.destroying_) continue;
            if (auto* t = child.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_.All(); }
    SceneObject* ParentObject() const { return transform_.Parent() ? &transform_.Parent()->Owner() : nullptr; }

    // Whether the object takes part in the lifecycle yet (scene loads build the tree first).
    bool IsLive() const { return live_; }

    // The pool queue the object waits in, if any: kept by the pools, so "already queued" is one compare
    // on the object itself. A copy starts in no queue.
    const void* poolQueue = nullptr;

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectOwn(std::vector<T*>& out) const {
        for (size_t i = components_.Next<T>(0); i < components_.size(); i = components_.Next<T>(i + 1))
            out.push_back(components_[i].Cast<T>());
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        CollectOwn(out);
        for (auto* c : transform_.Children())
            if (!c->Owner().destroying_) c->Owner().CollectInChildren<T>(out, includeInactive);
    }

    void Reparent(SceneObject* parent, bool keepWorldPose);
    void MoveToSiblingIndex(size_t index);
    const ChildList* RootSiblings() const;
    std::unique_ptr<Component> RemoveComponent(Component* c);

    Transform transform_;
    detail::ComponentList components_;
    Scene* scene_ = nullptr;
    Runtime* runtime_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool awaitingLife_ = false;  // active, in a tree being brought to life, before its own Awake
    bool destroying_ = false;
    size_t storageIndex_ = 0;
};

}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace engine
