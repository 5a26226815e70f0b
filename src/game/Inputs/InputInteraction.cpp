/*
 * Forwards the phases of one named input action to the events of an InputInteraction. Initialize
 * stores the target, SubscribeToBindings resolves the map and then the action inside it, and the
 * three callbacks pass started, performed and canceled on. A lookup that finds nothing leaves the
 * strategy unbound, and unsubscribing then does nothing.
 */
#include "src/game/Inputs/InputInteraction.h"
#include "engine/core/Types.h"

namespace Quenlo::Inputs {

void InteractionStrategy::Initialize(InputBehaviour* behaviour) {
    // The cast gives null for a behaviour of another type; the action can still be subscribed
    // then, but its callbacks raise nothing.
    inputInteraction.Reset(dynamic_cast<InputInteraction*>(behaviour));
}

void InteractionStrategy::SubscribeToBindings() {
    auto* asset = InputAction();
    playerMap.Reset(asset ? asset->FindActionMap(actionMap) : nullptr);
    interactionAction.Reset(playerMap.Get() ? playerMap->FindAction(action) : nullptr);
    auto* a = interactionAction.Get();
    if (!a) return;
    a->started.Add(this, &InteractionStrategy::Started);
    a->performed.Add(this, &InteractionStrategy::Performed);
    a->canceled.Add(this, &InteractionStrategy::Canceled);
}

void InteractionStrategy::UnsubscribeToBindings() {
    // Works on the action kept by the last subscription instead of looking it up again, so the
    // handlers come off the object they were added to.
    auto* a = interactionAction.Get();
    if (!a) return;
    a->started.Remove(this, &InteractionStrategy::Started);
    a->performed.Remove(this, &InteractionStrategy::Performed);
    a->canceled.Remove(this, &InteractionStrategy::Canceled);
}

void InteractionStrategy::Started(const engine::InputCallbackContext&) {
    if (auto* i = inputInteraction.Get()) i->RaiseOnStartInteraction();
}

void InteractionStrategy::Performed(const engine::InputCallbackContext&) {
    if (auto* i = inputInteraction.Get()) i->RaiseOnInteracting();
}

void InteractionStrategy::Canceled(const engine::InputCallbackContext&) {
    if (auto* i = inputInteraction.Get()) i->RaiseOnStopInteracting();
}

void InteractionStrategy::Describe(engine::Schema<InteractionStrategy>& s) {
    s.Field("actionMap", &InteractionStrategy::actionMap).Field("action", &InteractionStrategy::action);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::InputInteraction, "Quenlo.Inputs.InputInteraction", Quenlo::Inputs::InputBehaviour)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::InteractionStrategy, "Quenlo.Inputs.InteractionStrategy",
                     Quenlo::Inputs::InputStrategy)
