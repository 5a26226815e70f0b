// One 2D-valued action (keys or a stick) into the movement record: any non-zero value moves at full
// magnitude, and only a return to zero ends the input.
#pragma once

#include <string>

#include "src/Quenlo.Inputs/InputBehaviour.h"
#include "src/Quenlo.Inputs/InputStrategy.h"

namespace Quenlo::Inputs {

class KeyboardMovementInputStrategy : public InputStrategy {
public:
    std::string actionMapName;
    std::string movementActionName;

    void Initialize(InputBehaviour* behaviour) override;
    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;

    static void Describe(engine::Schema<KeyboardMovementInputStrategy>& s);

private:
    void OnStarted(const engine::InputCallbackContext&);
    void OnMove(const engine::InputCallbackContext& context);
    void OnStop(const engine::InputCallbackContext& context);

    engine::Ref<engine::InputActionMap> actionMap;
    engine::Ref<engine::InputAction> movementAction;
    engine::Ref<InputMovement> inputMovement;
};

}  // namespace Quenlo::Inputs
