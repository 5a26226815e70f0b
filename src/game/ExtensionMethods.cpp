/*
 * Collects helpers that shrink or scale objects over time, clamp vectors, test a renderer against
 * a camera's view and count the characters of a number. The three calls that shrink and destroy
 * differ only in what they shrink: each turns its component into a reference to the owning object
 * and passes it to one shared routine, which collects the items, waits for ShrinkObjects and then
 * destroys the owner. LerpScale hands over its object in the same way but destroys nothing. The
 * vector, visibility and digit helpers keep no state.
 */
#include "src/game/ExtensionMethods.h"

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"
#include "src/Quenlo.Utils/QenVectorExtensions.h"

namespace Quenlo::Tillbrook::ExtensionMethods {

engine::Routine WaitForSecondsLite(const engine::Object* ignored, float seconds) {
    return QenSceneObjectExtensions::WaitForSecondsLite(ignored, seconds);
}

namespace {
// Moves a share f of the way to the target; the clamp keeps it from overshooting. From 1 towards
// 0.01 with f at 0.5 the result is 0.505.
engine::Vec3 Toward(const engine::Vec3& scale, const engine::Vec3& target, float f) {
    return scale + (target - scale) * std::clamp(f, 0.f, 1.f);
}

enum class ShrinkWhat { Self, Children, Rigidbodies };

// The owner is held by Ref and looked up again after the wait, because it may be destroyed while
// the routine is suspended.
engine::Routine ShrinkThenDestroy(engine::Ref<engine::SceneObject> owner, ShrinkWhat what, float afterDelay,
                                  float timeToShrink) {
    // Filled before the delay starts, so children or bodies added during the wait are not shrunk.
    detail::ObjectList items;
    if (engine::SceneObject* o = owner.Get()) {
        if (what == ShrinkWhat::Self)
            items.emplace_back(o);
        else if (what == ShrinkWhat::Children)
            for (auto* child : o->GetTransform().Children()) items.emplace_back(&child->Owner());
        else
            for (auto* body : o->GetComponentsInChildren<engine::Rigidbody>()) items.emplace_back(&body->Owner());
    }
    co_await detail::ShrinkObjects(std::move(items), afterDelay, timeToShrink);
    // Destroys the owner in all three modes, also when only its children or bodies were shrunk or
    // nothing was found to shrink.
    if (engine::SceneObject* o = owner.Get()) o->GetRuntime().Destroy(o);
}
}  // namespace

engine::Routine detail::ShrinkObjects(ObjectList objects, float afterDelay, float timeToShrink) {
    co_await engine::Seconds{afterDelay};
    // An absolute local scale of 0.01 on each axis, not one percent of an item's own size.
    const engine::Vec3 tiny = engine::Vec3(1.f) * 0.01f;
    // Each pass starts from the scale the last one left, so the steps compound and the shrinking
    // is not linear. With f at 0, 0.25, 0.5 and 0.75, the share of the distance left is 1 × 0.75 ×
    // 0.5 × 0.25, about 9 percent.
    for (float f = 0.f; f < 1.f;) {
        for (auto& item : objects)
            if (engine::SceneObject* o = item.Get()) {
                auto& t = o->GetTransform();
                t.SetLocalScale(Toward(t.LocalScale(), tiny, f));
            }
        // Frames of 0.1 seconds with a timeToShrink of 0.5 add 0.2 each, which gives about five
        // passes.
        f += engine::Time::DeltaTime() / timeToShrink;
        co_await engine::NextFrame{};
    }
}

// Not a coroutine itself: the component is read during the call, so the routine keeps no reference
// to it that could dangle.
engine::Routine ShrinkAndDestroyMe(const engine::Component& component, float afterDelay, float timeToShrink) {
    return ShrinkThenDestroy(engine::Ref<engine::SceneObject>(&component.Owner()), ShrinkWhat::Self, afterDelay,
                             timeToShrink);
}

engine::Routine ShrinkChildrenThenDestroyMe(const engine::Component& component, float afterDelay, float timeToShrink) {
    return ShrinkThenDestroy(engine::Ref<engine::SceneObject>(&component.Owner()), ShrinkWhat::Children, afterDelay,
                             timeToShrink);
}

engine::Routine ShrinkRigidbodiesThenDestroyMe(const engine::Component& component, float afterDelay,
                                               float timeToShrink) {
    return ShrinkThenDestroy(engine::Ref<engine::SceneObject>(&component.Owner()), ShrinkWhat::Rigidbodies, afterDelay,
                             timeToShrink);
}

namespace {
engine::Routine LerpScaleOf(engine::Ref<engine::SceneObject> target, engine::Vec3 toScale, float duration) {
    for (float f = 0.f; f < 1.f;) {
        engine::SceneObject* o = target.Get();
        // Looked up anew each frame, so the routine ends quietly once the object is gone.
        if (!o) co_return;
        auto& t = o->GetTransform();
        // Compounds like the steps in ShrinkObjects: f is applied to the current scale, not to the
        // one at the start.
        t.SetLocalScale(Toward(t.LocalScale(), toScale, f));
        f += engine::Time::DeltaTime() / duration;
        co_await engine::NextFrame{};
    }
}
}  // namespace

engine::Routine LerpScale(const engine::Component& component, engine::Vec3 toScale, float duration) {
    return LerpScaleOf(engine::Ref<engine::SceneObject>(&component.Owner()), toScale, duration);
}

// Each Vec2 is a range, with the minimum in x and the maximum in y.
engine::Vec3 ClampEachAxis(const engine::Vec3& v, const engine::Vec2& xMinMax, const engine::Vec2& yMinMax,
                           const engine::Vec2& zMinMax) {
    using QenVector3Extensions::ClampComponent;
    return {ClampComponent(v.x, xMinMax.x, xMinMax.y), ClampComponent(v.y, yMinMax.x, yMinMax.y),
            ClampComponent(v.z, zMinMax.x, zMinMax.y)};
}
engine::Vec3 ClampOnXAxis(const engine::Vec3& v, float min, float max) {
    return {QenVector3Extensions::ClampComponent(v.x, min, max), v.y, v.z};
}
engine::Vec3 ClampOnYAxis(const engine::Vec3& v, float min, float max) {
    return {v.x, QenVector3Extensions::ClampComponent(v.y, min, max), v.z};
}
engine::Vec3 ClampOnZAxis(const engine::Vec3& v, float min, float max) {
    return {v.x, v.y, QenVector3Extensions::ClampComponent(v.z, min, max)};
}

// Tests the bounding box, not the mesh, and ignores anything standing in between. A box near a
// corner of the frustum can pass although it lies outside, because no single plane excludes it.
bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera) {
    // The frustum planes of the combined matrix (rows 3 ± 0, 1, 2), each facing inwards; the box is
    // outside when its corner furthest along a plane's normal is still behind that plane.
    const engine::Mat4 m = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    // glm indexes matrices by column first, so a row has to be gathered from all four columns.
    auto row = [&m](int r) { return engine::Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const engine::Bounds bounds = renderer.GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The
            // left half, w + x >= 0, is row 3 plus row 0; the right half is row 3 minus row 0.
            const engine::Vec4 plane = row(3) + sign * row(axis);
            const engine::Vec3 normal(plane);
            // For a normal of (1, -2, 0) this is the corner at +x and -y. The zero axis adds
            // nothing to the dot product, so its centre value will do.
            const engine::Vec3 far = bounds.center + glm::sign(normal) * bounds.extents;
            // Only the sign counts, so the plane needs no normalising. A box that just touches the
            // plane gives 0 and still passes.
            if (glm::dot(normal, far) + plane.w < 0.f) return false;
        }
    }
    return true;
}

// The cast selects the 64-bit overload; without it the function would call itself.
int Digits(int32_t n) { return Digits(static_cast<int64_t>(n)); }

// Gives the length of the number in decimal, counting a minus sign as one character: 0 gives 1,
// 999 gives 3 and -10 gives 3.
int Digits(int64_t n) {
    if (n >= 0) {
        if (n < 10) return 1;
        if (n < 100) return 2;
        if (n < 1000) return 3;
        if (n < 10000) return 4;
        if (n < 100000) return 5;
        if (n < 1000000) return 6;
        if (n < 10000000) return 7;
        if (n < 100000000) return 8;
        if (n < 1000000000) return 9;
        if (n < 10000000000) return 10;
        if (n < 100000000000) return 11;
        if (n < 1000000000000) return 12;
        if (n < 10000000000000) return 13;
        if (n < 100000000000000) return 14;
        if (n < 1000000000000000) return 15;
        if (n < 10000000000000000) return 16;
        if (n < 100000000000000000) return 17;
        if (n < 1000000000000000000) return 18;
        // No further limit is needed, since the largest 64-bit value has 19 digits.
        return 19;
    }
    // Compared on the negative side, so the most negative value needs no negation.
    if (n > -10) return 2;
    // The limits are exclusive: -99 gives 3, while -100 falls through to the next line and gives
    // 4.
    if (n > -100) return 3;
    if (n > -1000) return 4;
    if (n > -10000) return 5;
    if (n > -100000) return 6;
    if (n > -1000000) return 7;
    if (n > -10000000) return 8;
    if (n > -100000000) return 9;
    if (n > -1000000000) return 10;
    if (n > -10000000000) return 11;
    if (n > -100000000000) return 12;
    if (n > -1000000000000) return 13;
    if (n > -10000000000000) return 14;
    if (n > -100000000000000) return 15;
    if (n > -1000000000000000) return 16;
    if (n > -10000000000000000) return 17;
    if (n > -100000000000000000) return 18;
    if (n > -1000000000000000000) return 19;
    // Reached from -1000000000000000000 downwards: 19 digits and the sign.
    return 20;
}

}  // namespace Quenlo::Tillbrook::ExtensionMethods
