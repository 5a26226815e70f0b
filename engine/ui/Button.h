// A button: a click while it is interactable runs its authored click list, then its code listeners.
//
// Registered types: "UI.Button".
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent<> onClick;

    static void Describe(Schema<Button>& s);

    // What a click does: nothing unless interactable.
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine::ui
