/*
 * Turns a value and a handle size, both from 0 to 1, into anchors for the handle, and turns a
 * pointer position on the track back into a value. Presses, drags and code all end in Set, which
 * clamps, redraws the handle and notifies only on a real change.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Types.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SliderTrack.h"

ENGINE_REGISTER_TYPE(engine::ui::Scrollbar, "UI.Scrollbar", engine::ui::Selectable)

namespace engine::ui {

void Scrollbar::Describe(Schema<Scrollbar>& s) {
    s.Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::Awake() {
    Selectable::Awake();
    // Clamped before Set, which uses the size to place the handle.
    size_ = Clamp01(size_);
    Set(value_, false);
}

// A non-finite value is dropped. The handle is redrawn even when the value is unchanged.
void Scrollbar::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    value = Clamp01(value);
    const bool changed = value != value_;
    value_ = value;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::SetSize(float size) {
    if (!std::isfinite(size)) return;
    size_ = Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    auto* handle = handleRect.Get();
    if (!handle) return;
    const float v = detail::Reversed(direction) ? 1.f - value_ : value_;
    // The handle travels only over the track it does not cover: size 0.2 and value 0.5 span 0.4 to
    // 0.6.
    const float start = v * (1.f - size_);
    detail::SetAxisAnchors(*handle, detail::AxisOf(direction), start, start + size_);
}

// Inverts UpdateVisuals: with size 0.2, a pointer at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5, and one at
// 0.05 gives a negative value that Set clamps to 0. A full-size handle has no travel, so the
// division is skipped.
void Scrollbar::SetFromPointer(const PointerEventData& data) {
    RectTransform& track = detail::Track(handleRect.Get(), nullptr, OwnRect());
    float t;
    if (!detail::TrackFraction(track, data.position, EventCameraOf(), detail::AxisOf(direction), t)) return;
    // The handle's centre follows the pointer.
    float v = size_ < 1.f ? (t - size_ * 0.5f) / (1.f - size_) : 0.f;
    if (detail::Reversed(direction)) v = 1.f - v;
    SetValue(v);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

}  // namespace engine::ui
