/*
 * Turns a pointer click or a direct Press call into an onClick invocation, provided the button is
 * interactable at that moment.
 */
#include "engine/ui/Button.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::ui::Button, "UI.Button", engine::ui::Selectable)

namespace engine::ui {

void Button::Describe(Schema<Button>& s) { s.Field("onClick", &Button::onClick); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine::ui
