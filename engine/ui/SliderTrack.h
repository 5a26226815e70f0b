// What the slider and the scrollbar share: their directions, the track a handle moves in, where a pointer
// falls along it, and anchors set along one axis. Internal to the two controls.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::ui::detail {

inline bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
inline bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
inline int AxisOf(SliderDirection d) { return Horizontal(d) ? 0 : 1; }

// The rectangle a handle or fill moves in: the parent of the handle, else of the fill, else the control's own.
inline RectTransform& Track(RectTransform* handle, RectTransform* fill, RectTransform& own) {
    for (auto* r : {handle, fill})
        if (r)
            if (auto* parent = r->Owner().ParentObject())
                if (auto* t = parent->GetComponent<RectTransform>()) return *t;
    return own;
}

inline void SetAxisAnchors(RectTransform& r, int axis, float min, float max) {
    Vec2 aMin = r.AnchorMin(), aMax = r.AnchorMax();
    if (aMin[axis] == min && aMax[axis] == max) return;
    aMin[axis] = min;
    aMax[axis] = max;
    r.SetAnchorMin(aMin);
    r.SetAnchorMax(aMax);
}

// Where a pointer falls along the track's axis: 0 at the rectangle's start, 1 at its end, not clamped.
inline bool TrackFraction(RectTransform& track, Vec2 screen, const Camera* cam, int axis, float& out) {
    Vec2 local;
    if (!track.ScreenPointToLocalPoint(screen, cam, local)) return false;
    Rect r = track.GetRect();
    if (r.Size()[axis] <= 0.f) return false;
    out = (local[axis] - r.Min()[axis]) / r.Size()[axis];
    return true;
}

}  // namespace engine::ui::detail
