// A keyboard shortcut for development builds: the key going down runs an editor-wired event list.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"
#include "engine/input/InputTypes.h"

namespace Quenlo::Utils {

class InputToAction : public engine::Behaviour {
public:
    engine::Key inputKey = engine::Key::None;
    engine::AuthoredEvent<> onActionEvent;

    static void Describe(engine::Schema<InputToAction>& s);

protected:
    void Update() override;
};

}  // namespace Quenlo::Utils
