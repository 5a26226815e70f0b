// A slider: a value between minValue and maxValue (whole numbers when asked), set by code or by pressing and
// dragging along its track; the fill and handle rectangles follow the value.
//
// Registered types: "UI.Slider".
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline EnumNames<SliderDirection> DescribeEnum(SliderDirection) {
    return {{SliderDirection::LeftToRight, "LeftToRight"},
            {SliderDirection::RightToLeft, "RightToLeft"},
            {SliderDirection::BottomToTop, "BottomToTop"},
            {SliderDirection::TopToBottom, "TopToBottom"}};
}

class Slider : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    AuthoredEvent<float> onValueChanged;

    static void Describe(Schema<Slider>& s);

    float Value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    void UpdateVisuals();

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEventData& data);
    float value_ = 0.f;
};

}  // namespace engine::ui
