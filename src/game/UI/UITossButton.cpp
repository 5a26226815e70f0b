/*
 * Makes the toss click reachable by name through the schema and registers the type on top of
 * ShowHideChildren.
 */
#include "src/game/UI/UITossButton.h"

namespace Quenlo::Tillbrook::UI {

void UITossButton::Describe(engine::Schema<UITossButton>& s) {
    s.Method("TossButtonClick", &UITossButton::TossButtonClick);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UITossButton, "Quenlo.Tillbrook.UI.UITossButton",
                     Quenlo::Tillbrook::ShowHideChildren)
