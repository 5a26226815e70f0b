/*
 * Holds an on/off state and shows it through the alpha of one graphic. A click goes through
 * SetIsOn, which stores the state, updates the graphic and then raises the event.
 */
#include "engine/ui/Toggle.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::ui::Toggle, "UI.Toggle", engine::ui::Selectable)

namespace engine::ui {

void Toggle::Describe(Schema<Toggle>& s) {
    s.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic).Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (auto* g = graphic.Get()) g->SetTransitionAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    // Setting the state it already has does nothing, so listeners hear only real flips.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine::ui
