/*
 * Polls one key in each Update and runs the wired event list when the key goes down, not for as
 * long as it is held.
 */
#include "src/Quenlo.Utils/InputToAction.h"

#include "engine/core/Types.h"
#include "engine/input/Input.h"

namespace Quenlo::Utils {

void InputToAction::Update() {
    if (engine::Input::GetKeyDown(inputKey)) onActionEvent.Invoke();
}

void InputToAction::Describe(engine::Schema<InputToAction>& s) {
    s.Field("inputKey", &InputToAction::inputKey).Field("onActionEvent", &InputToAction::onActionEvent);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::InputToAction, "Quenlo.Utils.InputToAction", engine::Behaviour)
