/*
 * Connects a button's click to a GameEvent. Awake adds the listener and OnDestroy removes it, and
 * both read the button field, so it must still refer to the same button at the end. The event is
 * looked up at each click, so it can be swapped at runtime.
 */
#include "src/Quenlo.Utils/ButtonClickRaisesGameEvent.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void ButtonClickRaisesGameEvent::Awake() {
    if (auto* b = button.Get()) b->onClick.AddListener(this, &ButtonClickRaisesGameEvent::ButtonPressed);
}

void ButtonClickRaisesGameEvent::OnDestroy() {
    if (auto* b = button.Get()) b->onClick.RemoveListener(this, &ButtonClickRaisesGameEvent::ButtonPressed);
}

void ButtonClickRaisesGameEvent::ButtonPressed() {
    if (GameEvent* e = gameEvent.Get()) e->Raise(this);
}

void ButtonClickRaisesGameEvent::Describe(engine::Schema<ButtonClickRaisesGameEvent>& s) {
    s.Field("button", &ButtonClickRaisesGameEvent::button).Field("gameEvent", &ButtonClickRaisesGameEvent::gameEvent);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::ButtonClickRaisesGameEvent, "Quenlo.Utils.ButtonClickRaisesGameEvent",
                     engine::Behaviour)
