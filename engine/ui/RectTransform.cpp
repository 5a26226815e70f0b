/*
 * Places a UI element by resolving its anchors, pivot and size delta against the parent's
 * rectangle, and keeps its anchored position in step with the Transform's local position. Work is
 * lazy: reading the position or calling a setter first runs Sync, which settles the ancestors
 * before the element itself. written_ holds the local position last seen or set here, so a
 * difference means the Transform was moved from outside. Setters sync, store their value, call
 * Changed and finish with SyncSelf. Changed raises a counter shared by all elements, which makes
 * each cached rectangle stale.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/core/HierarchyVersion.h"
#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"

ENGINE_REGISTER_TYPE(engine::ui::RectTransform, "UI.RectTransform", engine::Component)

namespace engine::ui {

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform& RequireRectTransform(SceneObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

namespace {
// Compared only for equality with the epoch stored in each element, so one change anywhere makes
// all cached rectangles recompute on their next read.
uint64_t layoutEpoch = 0;
// A count, not a flag, so that nested RootsHeld scopes keep the roots held until the last one
// ends.
int rootsHeld = 0;
}  // namespace

RectTransform::RootsHeld::RootsHeld() { ++rootsHeld; }
RectTransform::RootsHeld::~RootsHeld() { --rootsHeld; }

uint64_t RectTransform::LayoutEpoch() { return layoutEpoch; }

void RectTransform::Changed() const {
    layoutDirty_ = true;
    ++layoutEpoch;
}

// The comparison with written_ catches a Transform that was moved directly and that no Sync has
// picked up yet.
bool RectTransform::NeedsLayout() const {
    return layoutDirty_ || !synced_ || Owner().GetTransform().LocalPosition() != written_;
}

void RectTransform::Awake() { Sync(); }

Canvas* RectTransform::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(true); }

Canvas* RectTransform::RootCanvas() const {
    Canvas* c = GetCanvas();
    return c ? c->RootCanvas() : nullptr;
}

// Looks the links up again only when the hierarchy version has moved on. The pointers are raw, so
// call this before each use of parentRect_ or canvas_.
void RectTransform::FindLinks() const {
    if (linksHierarchy_ == HierarchyVersion()) return;
    auto* parent = Owner().ParentObject();
    parentRect_ = parent ? parent->GetComponent<RectTransform>() : nullptr;
    canvas_ = Owner().GetComponent<Canvas>();
    linksHierarchy_ = HierarchyVersion();
}

// Non-null only when this object carries a root canvas that is not in world space. That canvas
// then places the Transform, and SyncSelf leaves the anchored position alone.
Canvas* RectTransform::DrivingCanvas() const {
    FindLinks();
    Canvas* c = canvas_;
    return c && c->IsRootCanvas() && c->EffectiveMode() != RenderMode::WorldSpace ? c : nullptr;
}

bool RectTransform::HasParentRect() const {
    FindLinks();
    return parentRect_ != nullptr;
}

Rect RectTransform::ParentRect() const {
    FindLinks();
    return parentRect_ ? parentRect_->GetRect() : Rect{};
}

// The point in the parent's space that the anchored position is measured from: the pivot's
// fraction of the way between the anchors. With a parent from -100 to 100, anchors 0 and 0.5 and
// pivot 0.5, the anchors fall at -100 and 0 and the result is -50.
Vec2 RectTransform::ReferencePoint(const Rect& parent) const {
    Vec2 aMin = parent.Min() + anchorMin_ * parent.Size();
    Vec2 aMax = parent.Min() + anchorMax_ * parent.Size();
    return aMin + (aMax - aMin) * pivot_;
}

Rect RectTransform::GetRect() const {
    if (rootsHeld == 0) {
        // A read between frames sees a new screen size at once, as if the whole chain were read.
        const RectTransform* top = this;
        // Links are refreshed at each step up, since a parentRect_ read before that could belong
        // to an older hierarchy.
        for (top->FindLinks(); top->parentRect_; top->FindLinks()) top = top->parentRect_;
        if (auto* c = top->DrivingCanvas()) c->DriveRootTransform();
    }
    // The epoch alone is not enough: a new parent changes the result too, and the hierarchy
    // version covers that.
    if (rectEpoch_ == layoutEpoch && rectHierarchy_ == HierarchyVersion()) return rect_;
    Rect parent = ParentRect();
    // Anchors that are apart stretch with the parent. With a parent 200 wide, anchors 0 and 1 and
    // a size delta of -20, the width is 180, and a pivot of 0.5 puts the left edge at -90.
    Vec2 size = (anchorMax_ - anchorMin_) * parent.Size() + sizeDelta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectEpoch_ = layoutEpoch;
    rectHierarchy_ = HierarchyVersion();
    return rect_;
}

// Settles this element alone and expects its ancestors to be in step already, because the
// reference point comes from the parent's rectangle.
void RectTransform::SyncSelf() const {
    if (auto* c = DrivingCanvas()) {
        if (rootsHeld == 0) c->DriveRootTransform();
        return;
    }
    Transform& t = Owner().GetTransform();
    const Vec3 local = t.LocalPosition();
    if (!HasParentRect()) {
        // Nothing to anchor to (a world-space canvas, say): the Transform places it.
        if (!synced_ || local != written_) Changed();
        anchoredPosition_ = Vec2(local);
        written_ = local;
        synced_ = true;
        return;
    }
    const Vec2 ref = ReferencePoint(ParentRect());
    // This must come before the anchors are applied, or the outside move would be overwritten.
    // With the reference at 10 and written_ at 15, a move to 40 gives an anchored position of 30.
    // Before the first sync the test is skipped, so the authored position wins.
    if (synced_ && local != written_) {
        // Moved through the Transform: the anchored position follows.
        anchoredPosition_ = Vec2(local) - ref;
        written_ = local;
        Changed();
        return;
    }
    const Vec3 want(ref + anchoredPosition_, local.z);
    if (want != local) {
        t.SetLocalPosition(want);
        Changed();
    }
    // Recorded so that the next sync does not mistake this placement for an outside move.
    written_ = want;
    synced_ = true;
}

// Recurses to the root before doing any work, so elements settle from the top down and objects
// without a rectangle are passed over.
void RectTransform::SyncFromTop(const SceneObject* o) {
    if (!o) return;
    SyncFromTop(o->ParentObject());
    if (auto* r = o->GetComponent<RectTransform>()) r->SyncSelf();
}

void RectTransform::Sync() const {
    FindLinks();
    if (parentRect_)
        parentRect_->Sync();
    else
        SyncFromTop(Owner().ParentObject());  // an element further up, past one without a rectangle
    SyncSelf();
}

// The first Sync turns a pending Transform move into an anchored position using the old anchors;
// the last SyncSelf then places the element by the new ones. The other setters keep the same
// order.
void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    anchorMin_ = v;
    Changed();
    SyncSelf();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    anchorMax_ = v;
    Changed();
    SyncSelf();
}
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivot_ = v;
    Changed();
    SyncSelf();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDelta_ = v;
    Changed();
    SyncSelf();
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

Vec3 RectTransform::AnchoredPosition3D() const {
    Sync();
    return {anchoredPosition_, Owner().GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Sync();
    Changed();
    // Without a parent rectangle SyncSelf copies the position from the Transform, so the new value
    // has to be written there.
    if (!HasParentRect() && !DrivingCanvas()) {
        Transform& t = Owner().GetTransform();
        t.SetLocalPosition({p, t.LocalPosition().z});
        SyncSelf();
        return;
    }
    anchoredPosition_ = p;
    // Marks the current local position as known. Otherwise SyncSelf could see an outside move and
    // replace p with a position derived from the Transform.
    written_ = Owner().GetTransform().LocalPosition();
    SyncSelf();
}

void RectTransform::SetAnchoredPosition3D(Vec3 p) {
    Sync();
    Changed();
    Transform& t = Owner().GetTransform();
    Vec3 local = t.LocalPosition();
    local.z = p.z;
    // With a parent rectangle only z is written here; x and y follow from the anchored position in
    // SyncSelf.
    if (!HasParentRect() && !DrivingCanvas()) local = p;
    t.SetLocalPosition(local);
    anchoredPosition_ = Vec2(p);
    written_ = local;
    SyncSelf();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = ParentRect().Size()[i];
    // Inverts the size formula of GetRect: with a parent size of 200, anchors 0 and 0.5 and a
    // wanted size of 150, the delta is 150 - 100 = 50.
    sizeDelta_[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize;
    Changed();
    SyncSelf();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    Sync();
    Rect r = GetRect();
    const Transform& t = Owner().GetTransform();
    return {t.TransformPoint({r.x, r.y, 0.f}), t.TransformPoint({r.x, r.y + r.height, 0.f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.f}), t.TransformPoint({r.x + r.width, r.y, 0.f})};
}

Vec2 RectTransform::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    return camera ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(world);
}

Rect RectTransform::ScreenRect() const {
    Canvas* root = RootCanvas();
    const Camera* cam = root ? root->EventCamera() : nullptr;
    auto corners = WorldCorners();
    // Inverted infinities let the first corner set both bounds.
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (auto& c : corners) {
        Vec2 p = WorldToScreenPoint(cam, c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToWorldPoint(Vec2 screen, const Camera* camera, Vec3& world) const {
    Sync();
    const Transform& t = Owner().GetTransform();
    const Vec3 normal = t.Forward();
    const Vec3 point = t.Position();
    // An overlay is seen straight along +z, world units being pixels.
    Ray ray = camera ? camera->ScreenPointToRay(screen) : Ray{Vec3(screen, 0.f), Vec3(0.f, 0.f, 1.f)};
    const float denom = glm::dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-6f) return false;
    const float distance = glm::dot(point - ray.origin, normal) / denom;
    // Only a camera has a behind. On an overlay, a plane at z = -5 gives a distance of -5 and
    // still counts as a hit.
    if (camera && distance < 0.f) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const {
    Vec3 world;
    if (!ScreenPointToWorldPoint(screen, camera, world)) return false;
    local = Vec2(Owner().GetTransform().InverseTransformPoint(world));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const Camera* camera) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, camera, local) && GetRect().Contains(local);
}

}  // namespace engine::ui
