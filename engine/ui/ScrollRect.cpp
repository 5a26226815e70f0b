/*
 * Scrolls content by moving its anchored position, and reports where it stands as a fraction of
 * the part that the viewport hides. Setters and scrollbars go through SetAxis, while drags compute
 * a target position from where they began; both then clamp if asked and refresh the scrollbars.
 * Positions are measured in the viewport's space and converted to the space of the content's
 * parent before the content moves. LateUpdate compares the fraction with the last one reported and
 * raises the event, so several moves within a frame give one notification at most.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"

ENGINE_REGISTER_TYPE(engine::ui::ScrollRect, "UI.ScrollRect", engine::Behaviour)

namespace engine::ui {

void ScrollRect::Describe(Schema<ScrollRect>& s) {
    s.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

void ScrollRect::Awake() { RequireRectTransform(Owner()); }

// Remembers the scrollbar each listener was added to, so OnDisable removes it from that one even
// if the public field has been pointed elsewhere since.
void ScrollRect::OnEnable() {
    if (auto* h = horizontalScrollbar.Get()) {
        hToken_ = h->onValueChanged.AddListener(this, [this](float v) { OnScrollbarH(v); });
        hBound_ = h;
    }
    if (auto* v = verticalScrollbar.Get()) {
        vToken_ = v->onValueChanged.AddListener(this, [this](float value) { OnScrollbarV(value); });
        vBound_ = v;
    }
}

void ScrollRect::OnDisable() {
    if (auto* h = hBound_.Get()) h->onValueChanged.RemoveListener(hToken_);
    if (auto* v = vBound_.Get()) v->onValueChanged.RemoveListener(vToken_);
    hBound_.Reset();
    vBound_.Reset();
    dragging_ = false;
}

void ScrollRect::OnScrollbarH(float v) { SetHorizontalNormalizedPosition(v); }
void ScrollRect::OnScrollbarV(float v) { SetVerticalNormalizedPosition(v); }

RectTransform* ScrollRect::View() const { return viewport ? viewport.Get() : &RequireRectTransform(Owner()); }

// Takes the bounds of all four corners, so rotated or scaled content is measured by the box it
// fills in the viewport's space.
Rect ScrollRect::ContentBounds() const {
    auto* c = content.Get();
    if (!c) return {};
    const Transform& view = View()->Owner().GetTransform();
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (auto& corner : c->WorldCorners()) {
        Vec2 p(view.InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!content) return Vec2(0.f);
    const Rect view = View()->GetRect();
    const Rect c = ContentBounds();
    Vec2 out;
    for (int i = 0; i < 2; ++i) {
        // With content 300 wide in a viewport of 100, 200 is hidden; a content edge 50 left of the
        // viewport's gives 50 / 200 = 0.25. For smaller content both terms change sign, so 0 and 1
        // still mean the left and right ends. Nothing clamps the result, so unrestricted content
        // can report values outside 0 to 1. Nearly equal sizes yield 0 or 1, which avoids dividing
        // by almost zero.
        const float hidden = c.Size()[i] - view.Size()[i];
        out[i] = std::fabs(hidden) < 1e-4f ? (view.Min()[i] > c.Min()[i] ? 1.f : 0.f)
                                           : (view.Min()[i] - c.Min()[i]) / hidden;
    }
    return out;
}

// The offset is converted as a vector, not a point, so scale and rotation count but the objects'
// positions do not.
void ScrollRect::MoveContent(Vec2 offset) {
    auto* c = content.Get();
    if (!c || offset == Vec2(0.f)) return;
    Vec3 world = View()->Owner().GetTransform().TransformVector(Vec3(offset, 0.f));
    auto* parent = c->Owner().ParentObject();
    Vec3 local = parent ? parent->GetTransform().InverseTransformVector(world) : world;
    c->SetAnchoredPosition(c->AnchoredPosition() + Vec2(local));
}

void ScrollRect::SetAxis(int axis, float value) {
    if (!content || !std::isfinite(value)) return;
    const Rect view = View()->GetRect();
    const Rect c = ContentBounds();
    const float hidden = c.Size()[axis] - view.Size()[axis];
    Vec2 offset(0.f);
    // Solves the NormalizedPosition formula for the content's edge. With the viewport's edge at 0,
    // 200 hidden and a value of 0.25, that edge belongs at -50; if it is at -20 now, the offset is
    // -30.
    offset[axis] = view.Min()[axis] - value * hidden - c.Min()[axis];
    MoveContent(offset);
    if (movementType == MovementType::Clamped) ClampContent();
    UpdateScrollbars();
}

// The second call measures the bounds afresh, so it sees the move made by the first.
void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetAxis(0, position.x);
    SetAxis(1, position.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }

// Corrects each axis by the smallest shift that restores the rule. With a viewport from 0 to 100,
// content from -250 to 50 leaves a gap on the right and moves by 50, while content from 20 to 320
// moves by -20.
void ScrollRect::ClampContent() {
    if (!content) return;
    const Rect view = View()->GetRect();
    const Rect c = ContentBounds();
    Vec2 offset(0.f);
    for (int i = 0; i < 2; ++i) {
        const float cMin = c.Min()[i], cMax = c.Max()[i], vMin = view.Min()[i], vMax = view.Max()[i];
        if (c.Size()[i] >= view.Size()[i]) {
            // Larger content covers the viewport.
            if (cMin > vMin)
                offset[i] = vMin - cMin;
            else if (cMax < vMax)
                offset[i] = vMax - cMax;
        } else {
            // Smaller content stays inside it.
            if (cMin < vMin)
                offset[i] = vMin - cMin;
            else if (cMax > vMax)
                offset[i] = vMax - cMax;
        }
    }
    MoveContent(offset);
}

// The handle's size is the visible share: a viewport of 100 over content of 400 gives 0.25. The
// value is set without notifying, because a notification would come back through OnScrollbarH or
// OnScrollbarV into SetAxis.
void ScrollRect::UpdateScrollbars() {
    if (!content) return;
    const Rect view = View()->GetRect();
    const Rect c = ContentBounds();
    const Vec2 n = NormalizedPosition();
    if (auto* h = horizontalScrollbar.Get()) {
        h->SetSize(c.width > 0.f ? Clamp01(view.width / c.width) : 1.f);
        h->SetValueWithoutNotify(n.x);
    }
    if (auto* v = verticalScrollbar.Get()) {
        v->SetSize(c.height > 0.f ? Clamp01(view.height / c.height) : 1.f);
        v->SetValueWithoutNotify(n.y);
    }
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const Vec2 n = NormalizedPosition();
    UpdateScrollbars();
    if (n != lastReported_) {
        // The initial -1 pair marks that nothing has been reported yet, so the first position is
        // recorded without raising the event.
        const bool first = lastReported_ == Vec2(-1.f);
        lastReported_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content) return;
    auto* canvas = Owner().GetComponentInParent<Canvas>(true);
    const Camera* cam = canvas ? canvas->EventCamera() : nullptr;
    // From where the press was, so the content keeps to the finger through the drag threshold.
    if (!View()->ScreenPointToLocalPoint(data.pressPosition, cam, dragStartLocal_)) return;
    // Reached only once the press point has been converted; otherwise dragging_ stays as it was.
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    auto* c = content.Get();
    if (!dragging_ || !c) return;
    auto* canvas = Owner().GetComponentInParent<Canvas>(true);
    const Camera* cam = canvas ? canvas->EventCamera() : nullptr;
    Vec2 now;
    if (!View()->ScreenPointToLocalPoint(data.position, cam, now)) return;
    Vec3 world = View()->Owner().GetTransform().TransformVector(Vec3(now - dragStartLocal_, 0.f));
    auto* parent = c->Owner().ParentObject();
    Vec2 delta(parent ? parent->GetTransform().InverseTransformVector(world) : world);
    // Measured from the start of the drag, not added up frame by frame, so after running past a
    // clamped edge the content moves again only when the pointer has come back to the matching
    // place.
    Vec2 target = contentStart_ + delta;
    Vec2 current = c->AnchoredPosition();
    // A locked axis keeps its present position, so a scrollbar or code can still move it during
    // the drag.
    if (!horizontal) target.x = current.x;
    if (!vertical) target.y = current.y;
    c->SetAnchoredPosition(target);
    if (movementType == MovementType::Clamped) ClampContent();
    UpdateScrollbars();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine::ui
