// A scroll view: content moved within a viewport by dragging, by code through the normalised position
// (0 = content's left / bottom edge at the viewport's, 1 = its right / top edge), or through scrollbars.
// Clamped movement keeps the content covering the viewport (or inside it when smaller). onValueChanged is
// raised late in a frame in which the normalised position changed.
// Subclasses may override the drag handlers, for instance to ignore dragging.
//
// Registered types: "UI.ScrollRect".
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Clamped };

inline EnumNames<MovementType> DescribeEnum(MovementType) {
    return {{MovementType::Unrestricted, "Unrestricted"}, {MovementType::Clamped, "Clamped"}};
}

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when none is set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    AuthoredEvent<Vec2> onValueChanged;

    static void Describe(Schema<ScrollRect>& s);

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // The content's bounds in the viewport's space.
    Rect ContentBounds() const;
    void SetAxis(int axis, float value);
    // Moves the content by an offset in the viewport's space.
    void MoveContent(Vec2 offset);
    void ClampContent();
    void UpdateScrollbars();
    void OnScrollbarH(float v);
    void OnScrollbarV(float v);

    bool dragging_ = false;
    Vec2 dragStartLocal_{0.f};
    Vec2 contentStart_{0.f};
    Vec2 lastReported_{-1.f};
    EventToken hToken_, vToken_;
    Ref<Scrollbar> hBound_, vBound_;
};

}  // namespace engine::ui
