/*
 * Keeps one clamped number and mirrors it in the anchors of the fill and handle. Every change made
 * through the setters, the normalized form or the pointer ends in Set, which clamps, stores,
 * redraws and only then raises the event. Pointer input runs the other way round: screen position
 * to track fraction, fraction to value, value to Set.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Types.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SliderTrack.h"

ENGINE_REGISTER_TYPE(engine::ui::Slider, "UI.Slider", engine::ui::Selectable)

namespace engine::ui {

namespace {
// Where a pointer falls along the track, 0 to 1 in the control's direction.
bool PointerFraction(RectTransform& track, Vec2 screen, const Camera* cam, SliderDirection d, float& out) {
    if (!detail::TrackFraction(track, screen, cam, detail::AxisOf(d), out)) return false;
    out = Clamp01(out);
    // For the reversed directions the fraction is flipped after clamping, so 0.25 along a
    // RightToLeft track becomes 0.75.
    if (detail::Reversed(d)) out = 1.f - out;
    return true;
}
}  // namespace

void Slider::Describe(Schema<Slider>& s) {
    s.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings the described value into range and places the rectangles, without telling listeners.
    Set(value_, false);
}

void Slider::Set(float value, bool notify) {
    // A NaN would pass through the clamp and compare unequal to everything, so it is dropped here
    // and the old value stays.
    if (!std::isfinite(value)) return;
    // The bounds are sorted first because std::clamp needs low <= high; minValue 10 with maxValue
    // 0 still clamps to 0..10.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) value = std::round(value);
    const bool changed = value != value_;
    value_ = value;
    UpdateVisuals();
    // Raised last, so a listener that reads Value() sees the new number.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const { return InverseLerp(minValue, maxValue, value_); }
void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * Clamp01(normalized)); }

void Slider::UpdateVisuals() {
    const int axis = detail::AxisOf(direction);
    const bool reversed = detail::Reversed(direction);
    const float n = NormalizedValue();
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    if (auto* fill = fillRect.Get()) detail::SetAxisAnchors(*fill, axis, reversed ? 1.f - n : 0.f, reversed ? 1.f : n);
    if (auto* handle = handleRect.Get()) {
        const float at = reversed ? 1.f - n : n;
        detail::SetAxisAnchors(*handle, axis, at, at);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    float t;
    // t is set only when the call succeeds, so a failed hit leaves the value alone.
    if (PointerFraction(detail::Track(handleRect.Get(), fillRect.Get(), OwnRect()), data.position, EventCameraOf(),
                        direction, t))
        SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

}  // namespace engine::ui
