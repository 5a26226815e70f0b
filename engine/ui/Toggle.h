// A toggle: a click flips it; its graphic (the check mark) shows while it is on.
//
// Registered types: "UI.Toggle".
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    AuthoredEvent<bool> onValueChanged;

    static void Describe(Schema<Toggle>& s);

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine::ui
