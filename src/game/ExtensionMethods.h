// The game's own helpers: component lookups, a random point in a box, a light timed wait, routines that
// shrink objects away or rescale them, axis clamps, frustum visibility and digit counts.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "src/Quenlo.Utils/QenBoundsExtensions.h"
#include "src/Quenlo.Utils/QenComponentExtensions.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace Quenlo::Tillbrook::ExtensionMethods {

template <class T>
bool TryGetComponentInChildren(const engine::SceneObject& receiver, T*& component) {
    return QenComponentExtensions::TryGetComponentInChildren(receiver, component);
}
template <class T>
bool TryGetComponentInChildren(const engine::Component& receiver, T*& component) {
    return QenComponentExtensions::TryGetComponentInChildren(receiver, component);
}
template <class T>
bool TryGetComponentInParent(const engine::SceneObject& receiver, T*& component) {
    return QenComponentExtensions::TryGetComponentInParent(receiver, component);
}
template <class T>
bool TryGetComponentInParent(const engine::Component& receiver, T*& component) {
    return QenComponentExtensions::TryGetComponentInParent(receiver, component);
}

// The centre plus a uniform offset within the extents, drawn x, z, then y (none with ignoreY).
inline engine::Vec3 RandomPointInBounds(const engine::Bounds& bounds, bool ignoreY) {
    return QenBoundsExtensions::RandomPointInBounds(bounds, ignoreY);
}

// Ends once |seconds| of scaled game time have passed; a zero wait ends at its first step.
engine::Routine WaitForSecondsLite(const engine::Object* ignored, float seconds);

namespace detail {
using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

inline engine::SceneObject* ObjectOf(engine::SceneObject* o) { return o; }
inline engine::SceneObject* ObjectOf(const engine::Component* c) { return c ? &c->Owner() : nullptr; }
inline engine::SceneObject* ObjectOf(engine::Transform* t) { return t ? &t->Owner() : nullptr; }
template <class Item>
engine::SceneObject* ObjectOfItem(const Item& item) {
    if constexpr (requires { item.Get(); })
        return ObjectOf(item.Get());
    else
        return ObjectOf(item);
}

engine::Routine ShrinkObjects(ObjectList objects, float afterDelay, float timeToShrink);
}  // namespace detail

// After `afterDelay` scaled seconds, moves every item's local scale towards 1/100 of unit scale, each frame
// by the elapsed fraction of `timeToShrink`, without a final snap. Items destroyed meanwhile are skipped.
// The list holds components, scene objects or transforms (pointers or references).
template <class List>
engine::Routine ShrinkList(const List& list, float afterDelay, float timeToShrink) {
    detail::ObjectList objects;
    for (const auto& item : list)
        if (engine::SceneObject* o = detail::ObjectOfItem(item)) objects.emplace_back(o);
    return detail::ShrinkObjects(std::move(objects), afterDelay, timeToShrink);
}

// Shrink, then destroy the component's scene object.
engine::Routine ShrinkAndDestroyMe(const engine::Component& component, float afterDelay, float timeToShrink);
// Shrink the direct children (as they are when the routine starts), then destroy the object.
engine::Routine ShrinkChildrenThenDestroyMe(const engine::Component& component, float afterDelay, float timeToShrink);

// Shrink every rigid body of the object and its descendants (as found when the routine starts), then
// destroy the object.
engine::Routine ShrinkRigidbodiesThenDestroyMe(const engine::Component& component, float afterDelay,
                                               float timeToShrink);

// Moves the object's local scale towards `toScale` by the elapsed fraction of `duration` each frame.
engine::Routine LerpScale(const engine::Component& component, engine::Vec3 toScale, float duration);

// Each component clamped to its own pair (x = min, y = max).
engine::Vec3 ClampEachAxis(const engine::Vec3& v, const engine::Vec2& xMinMax, const engine::Vec2& yMinMax,
                           const engine::Vec2& zMinMax);
engine::Vec3 ClampOnXAxis(const engine::Vec3& v, float min, float max);
engine::Vec3 ClampOnYAxis(const engine::Vec3& v, float min, float max);
engine::Vec3 ClampOnZAxis(const engine::Vec3& v, float min, float max);

// Whether the renderer's world bounds meet the inside of all six planes of the camera's view frustum.
bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera);

// Characters of the value's decimal text, the minus sign included.
int Digits(int32_t n);
int Digits(int64_t n);

}  // namespace Quenlo::Tillbrook::ExtensionMethods
