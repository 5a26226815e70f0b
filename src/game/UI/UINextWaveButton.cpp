/*
 * Exposes the click handler to the schema by name and registers the button type with
 * ShowHideChildren as its base.
 */
#include "src/game/UI/UINextWaveButton.h"

namespace Quenlo::Tillbrook::UI {

void UINextWaveButton::Describe(engine::Schema<UINextWaveButton>& s) {
    s.Method("NextWaveButtonClick", &UINextWaveButton::NextWaveButtonClick);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UINextWaveButton, "Quenlo.Tillbrook.UI.UINextWaveButton",
                     Quenlo::Tillbrook::ShowHideChildren)
