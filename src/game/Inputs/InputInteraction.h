// One authored action turned into the three interaction events that the tap-to-play overlay listens to.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "src/Quenlo.Inputs/InputBehaviour.h"

namespace Quenlo::Inputs {

// Listeners add themselves to the public events; InteractionStrategy fires them through the Raise
// methods and holds the input side, which is why Initialize has nothing to do here.
class InputInteraction : public InputBehaviour {
public:
    engine::Event<> OnStartInteraction;
    engine::Event<> OnInteracting;
    engine::Event<> OnStopInteracting;

    void RaiseOnStartInteraction() { OnStartInteraction.Invoke(); }
    void RaiseOnInteracting() { OnInteracting.Invoke(); }
    void RaiseOnStopInteracting() { OnStopInteracting.Invoke(); }

    static void Describe(engine::Schema<InputInteraction>&) {}

protected:
    void Initialize() override {}
};

class InteractionStrategy : public InputStrategy {
public:
    // Both names must match the input asset: the action is searched only inside this map, so a
    // wrong map name also loses the action.
    std::string actionMap;
    std::string action;

    void Initialize(InputBehaviour* behaviour) override;
    // Finds the action again at every subscription.
    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;

    static void Describe(engine::Schema<InteractionStrategy>& s);

private:
    void Started(const engine::InputCallbackContext&);
    void Performed(const engine::InputCallbackContext&);
    void Canceled(const engine::InputCallbackContext&);

    engine::Ref<engine::InputActionMap> playerMap;
    // Must stay unchanged between subscribing and unsubscribing, or the handlers could not be
    // removed from the right action.
    engine::Ref<engine::InputAction> interactionAction;
    engine::Ref<InputInteraction> inputInteraction;
};

}  // namespace Quenlo::Inputs
