// Relays animation events of the object's clips to five editor-wired event lists, and plays the object's
// simple clip player on request.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace Quenlo::Humbleton {

class AnimatorParameterSetter : public engine::Behaviour {
public:
    engine::AuthoredEvent<> animatorEvent;
    engine::AuthoredEvent<> animatorEvent2;
    engine::AuthoredEvent<> animatorEvent3;
    engine::AuthoredEvent<> animatorEvent4;
    engine::AuthoredEvent<> animatorEvent5;

    void RaiseEvent() { animatorEvent.Invoke(); }
    void RaiseEvent2() { animatorEvent2.Invoke(); }
    void RaiseEvent3() { animatorEvent3.Invoke(); }
    void RaiseEvent4() { animatorEvent4.Invoke(); }
    void RaiseEvent5() { animatorEvent5.Invoke(); }
    // Plays the default clip of the object's clip player; nothing without one.
    void PlayAnimation();

    static void Describe(engine::Schema<AnimatorParameterSetter>& s);
};

}  // namespace Quenlo::Humbleton
