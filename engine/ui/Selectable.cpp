/*
 * Tracks whether the pointer is over or pressing a control and tints the target graphic to match.
 * Pointer handlers only record flags and call UpdateTransition, which asks CurrentState for the
 * state and looks up its colour. Interactability is worked out afresh on each call, so a change in
 * a canvas group shows at the next update.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(engine::ui::Selectable, "UI.Selectable", engine::Behaviour)

namespace engine::ui {

void Selectable::Describe(Schema<Selectable>& s) {
    s.Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

void Selectable::Awake() {
    RequireRectTransform(Owner());
    // Falls back to this object's own graphic only if the field was never assigned.
    if (!targetGraphic.WasAssigned()) targetGraphic = GetComponent<Graphic>();
    UpdateTransition();
}

void Selectable::OnDisable() {
    // A disabled handler gets no exit or up event, so flags left set would still show when the
    // control is enabled again.
    pointerInside_ = pressed_ = false;
    UpdateTransition();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    UpdateTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Effective(Owner()).interactable;
}

// The order is the priority: disabled hides a press, and a press hides the highlight.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTransition() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // White clears a tint left from before the transition was switched off.
        g->SetTransitionTint(Color::White());
        return;
    }
    Color c = colors.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 becomes 1.
    const float m = colors.colorMultiplier;
    g->SetTransitionTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateTransition();
}

// Recorded even when the control is not interactable; CurrentState masks it until it is.
void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateTransition();
}

const Camera* Selectable::EventCameraOf() const {
    auto* canvas = Owner().GetComponentInParent<Canvas>(true);
    return canvas ? canvas->EventCamera() : nullptr;
}

RectTransform& Selectable::OwnRect() const { return RequireRectTransform(Owner()); }

}  // namespace engine::ui
