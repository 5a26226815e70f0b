// Component lookups that report whether they found something, for a component or a scene-object receiver.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace QenComponentExtensions {

// The first T on the object or its descendants (the object first; active objects only).
template <class T>
bool TryGetComponentInChildren(const engine::SceneObject& receiver, T*& component) {
    component = receiver.GetComponentInChildren<T>();
    return component != nullptr;
}
template <class T>
bool TryGetComponentInChildren(const engine::Component& receiver, T*& component) {
    return TryGetComponentInChildren(receiver.Owner(), component);
}

// The first T on the object or its ancestors, nearest first (active objects only).
template <class T>
bool TryGetComponentInParent(const engine::SceneObject& receiver, T*& component) {
    component = receiver.GetComponentInParent<T>();
    return component != nullptr;
}
template <class T>
bool TryGetComponentInParent(const engine::Component& receiver, T*& component) {
    return TryGetComponentInParent(receiver.Owner(), component);
}

}  // namespace QenComponentExtensions
