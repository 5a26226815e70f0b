// The rectangle of a UI element, kept beside its Transform: anchors in the parent's rectangle, a pivot, an
// anchored position and a size delta, and the conversions between screen points and the rectangle.
//
// The anchored position is kept in step with the Transform's local position: when the parent's rectangle
// changes, the element moves with its anchors; when code moves the Transform directly, the anchored position
// follows. When the element comes to life its authored anchored position is applied to the Transform.
// The z of the local position is left to the Transform (AnchoredPosition3D reads and writes it). An element
// whose parent has no RectTransform (a world-space canvas) is placed by its Transform alone.
//
// Registered types: "UI.RectTransform".
#pragma once

#include <array>
#include <cstdint>

#include "engine/cameras/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;

enum class Axis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    static void Describe(Schema<RectTransform>& s);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    Vec2 AnchoredPosition() const;
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition(Vec2 p);
    void SetAnchoredPosition3D(Vec3 p);

    // The rectangle in the element's own space; the pivot is at the origin.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // Sets the sizeDelta so the rectangle has that size along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;

    // The nearest canvas at or above this element, and the root of its canvases (inactive ones included).
    Canvas* GetCanvas() const;
    Canvas* RootCanvas() const;

    // The screen pixels the rectangle covers (the bounds of its projected corners), through its root
    // canvas's camera.
    Rect ScreenRect() const;
    // Where the screen point falls on the rectangle's plane, in its own space; false when the plane is seen
    // edge on or lies behind the camera. A null camera means a screen-space overlay (world = pixels).
    bool ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const;
    bool ScreenPointToWorldPoint(Vec2 screen, const Camera* camera, Vec3& world) const;
    bool ContainsScreenPoint(Vec2 screen, const Camera* camera) const;
    // A world point in screen pixels; a null camera means a screen-space overlay.
    static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);

    // Brings the Transform and the anchored position into step (ancestors first). The getters do this.
    void Sync() const;

    // Counts every change to any element's rectangle or its place in its parent, so a cache of what the
    // rectangles cover on screen knows when it is stale.
    static uint64_t LayoutEpoch();
    // Whether it was moved or resized (through its setters, its Transform or its canvas) since the UI last
    // laid it out, which clears this.
    bool NeedsLayout() const;
    void MarkLaidOut() const { layoutDirty_ = false; }
    // For code that wrote its fields directly (a debug edit): it is laid out again.
    void MarkChanged() const { Changed(); }

    // While one lives, reading a rectangle does not place its root canvas over the screen again: the event
    // system places the roots once at the start of a layout pass, and nothing in the pass moves them.
    class RootsHeld {
    public:
        RootsHeld();
        ~RootsHeld();
        RootsHeld(const RootsHeld&) = delete;
        RootsHeld& operator=(const RootsHeld&) = delete;
    };

protected:
    void Awake() override;

private:
    friend class Canvas;
    void SyncSelf() const;
    static void SyncFromTop(const SceneObject* o);
    void Changed() const;
    bool HasParentRect() const;
    Rect ParentRect() const;
    Vec2 ReferencePoint(const Rect& parent) const;
    Canvas* DrivingCanvas() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    mutable Vec2 anchoredPosition_{0.f};
    Vec2 sizeDelta_{100.f};
    mutable Vec3 written_{0.f};
    mutable bool synced_ = false;
    mutable bool layoutDirty_ = true;
    // The parent's rectangle and the canvas on the object, while the scene graph keeps its shape.
    void FindLinks() const;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable Canvas* canvas_ = nullptr;
    mutable uint64_t linksHierarchy_ = UINT64_MAX;
    // The rectangle as last computed, while no rectangle and no parent changed since.
    mutable Rect rect_;
    mutable uint64_t rectEpoch_ = UINT64_MAX, rectHierarchy_ = UINT64_MAX;
};

// The object's RectTransform, added when it has none.
RectTransform& RequireRectTransform(SceneObject& object);

}  // namespace engine::ui
