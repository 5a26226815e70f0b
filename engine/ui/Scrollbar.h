// A scrollbar: a value from 0 to 1 and a handle of a given size along its track, set by code or dragged.
//
// Registered types: "UI.Scrollbar".
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

class Scrollbar : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    AuthoredEvent<float> onValueChanged;

    static void Describe(Schema<Scrollbar>& s);

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The handle's share of the track, 0 to 1.
    float Size() const { return size_; }
    void SetSize(float size);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    void UpdateVisuals();

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEventData& data);
    float value_ = 0.f;
    float size_ = 0.2f;
};

}  // namespace engine::ui
