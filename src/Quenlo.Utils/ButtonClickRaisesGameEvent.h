// Raises an event channel, with itself as the sender, each time a UI button is clicked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Utils/GameEvent.h"

namespace Quenlo::Utils {

class ButtonClickRaisesGameEvent : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<GameEvent> gameEvent;

    void ButtonPressed();

    static void Describe(engine::Schema<ButtonClickRaisesGameEvent>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Utils
