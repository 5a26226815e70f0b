/*
 * Implements the clip playback and the schema of a component whose RaiseEvent methods each invoke
 * one authored event. Control enters through the methods registered in Describe, and the component
 * keeps no state between calls, so they can be called in any order.
 */
#include "src/Quenlo.Utils/Components/AnimatorParameterSetter.h"

#include "engine/animation/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Humbleton {

// The player is looked up on the same object at each call instead of being cached, so one added
// later is found too.
void AnimatorParameterSetter::PlayAnimation() {
    if (auto* player = GetComponent<engine::Animation>()) player->Play();
}

void AnimatorParameterSetter::Describe(engine::Schema<AnimatorParameterSetter>& s) {
    s.Field("animatorEvent", &AnimatorParameterSetter::animatorEvent)
        .Field("animatorEvent2", &AnimatorParameterSetter::animatorEvent2)
        .Field("animatorEvent3", &AnimatorParameterSetter::animatorEvent3)
        .Field("animatorEvent4", &AnimatorParameterSetter::animatorEvent4)
        .Field("animatorEvent5", &AnimatorParameterSetter::animatorEvent5);
    // Each name is bound to its own method, so the numbers in the name and the pointer must stay
    // paired.
    s.Method("RaiseEvent", &AnimatorParameterSetter::RaiseEvent)
        .Method("RaiseEvent2", &AnimatorParameterSetter::RaiseEvent2)
        .Method("RaiseEvent3", &AnimatorParameterSetter::RaiseEvent3)
        .Method("RaiseEvent4", &AnimatorParameterSetter::RaiseEvent4)
        .Method("RaiseEvent5", &AnimatorParameterSetter::RaiseEvent5)
        .Method("PlayAnimation", &AnimatorParameterSetter::PlayAnimation);
}

}  // namespace Quenlo::Humbleton

ENGINE_REGISTER_TYPE(Quenlo::Humbleton::AnimatorParameterSetter, "Quenlo.Humbleton.AnimatorParameterSetter",
                     engine::Behaviour)
