/*
 * Changes a scene object's active flag, component list and place in the hierarchy, and hands the
 * lifecycle consequences to the runtime. Each of these edits also bumps one process-wide counter,
 * so a reader can compare values to notice a change. Edits to an object that is not live are
 * recorded without activation or component hooks.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/HierarchyVersion.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
uint64_t hierarchyVersion = 0;
}

uint64_t HierarchyVersion() { return hierarchyVersion; }
void detail::TouchHierarchy() { ++hierarchyVersion; }

SceneObject::SceneObject(std::string name) : Object(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Members are destroyed after this body, so every component is marked while its siblings still
    // exist.
    for (auto& c : components_) c->MarkDead();
}

void SceneObject::SetActive(bool active) {
    // Setting the same value again leaves the version untouched and runs no hooks.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    detail::TouchHierarchy();
    if (!live_ || destroying_) return;
    // Deactivated before its turn in a scene load: neither it nor its children count as active any more.
    if (!active && awaitingLife_) runtime_->StopAwaitingLife(*this);
    // A root counts as having an active parent; under an inactive parent, only the object's own
    // flag changes.
    bool parentActive = !ParentObject() || ParentObject()->activeInHierarchy_;
    if (active && parentActive)
        runtime_->ActivateTree(*this);
    else if (!active && activeInHierarchy_)
        runtime_->DeactivateTree(*this);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    detail::TouchHierarchy();
    if (live_) runtime_->OnComponentAdded(*c);
    return c;
}

std::unique_ptr<Component> SceneObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return nullptr;
    // Ownership moves out before the erase, which would otherwise destroy the component; the
    // caller decides its lifetime.
    auto owned = std::move(*it);
    components_.erase(it);
    detail::TouchHierarchy();
    return owned;
}

const ChildList* SceneObject::RootSiblings() const { return scene_ ? &scene_->roots_ : nullptr; }

void SceneObject::Reparent(SceneObject* parent, bool keepWorldPose) {
    // The world pose is read before unlinking, while it still reflects the old parent.
    Vec3 pos = transform_.Position();
    Quat rot = transform_.Rotation();
    Vec3 scale = transform_.LossyScale();
    detail::TouchHierarchy();
    if (transform_.parent_) {
        transform_.Detach();
    } else if (scene_) {
        scene_->RemoveRoot(transform_);
    }
    if (parent) {
        transform_.parent_ = &parent->transform_;
        parent->transform_.children_.Append(transform_);
    } else if (scene_) {
        scene_->roots_.Append(transform_);
    }
    // Objects live in their root's scene.
    if (parent && parent->scene_ != scene_ && parent->scene_) runtime_->MoveToScene(*this, *parent->scene_);
    if (keepWorldPose) {
        Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3(1.f);
        // World scale 6 under parent scale 2 gives local 3; a zero parent axis takes the world
        // scale undivided.
        transform_.localScale_ = Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                      parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                      parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
        transform_.MarkDirty();
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
    } else {
        transform_.MarkDirty();
    }
    if (!live_ || destroying_) return;
    // The object's own flag survives the move; only its effective state follows the new parent.
    bool shouldBeActive = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (shouldBeActive && !activeInHierarchy_)
        runtime_->ActivateTree(*this);
    else if (!shouldBeActive && activeInHierarchy_)
        runtime_->DeactivateTree(*this);
}

void SceneObject::MoveToSiblingIndex(size_t index) {
    // Without a parent, siblings are the scene's roots; with neither, nothing is reordered.
    ChildList* list = transform_.parent_ ? &transform_.parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    detail::TouchHierarchy();
    list->Move(transform_, index);
}

}  // namespace engine
