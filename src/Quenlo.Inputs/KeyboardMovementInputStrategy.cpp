/*
 * Feeds one 2D input action into an InputMovement record. Initialize looks up the action and the
 * record and must run before SubscribeToBindings, which does nothing without an action. From then
 * on the action's callbacks write the vector and raise the record's start, move and end events.
 */
#include "src/Quenlo.Inputs/KeyboardMovementInputStrategy.h"
#include "engine/core/Types.h"

namespace Quenlo::Inputs {

void KeyboardMovementInputStrategy::Initialize(InputBehaviour* behaviour) {
    auto* asset = InputAction();
    // A missing asset, map or action leaves an empty reference, and the strategy then stays
    // silent.
    actionMap.Reset(asset ? asset->FindActionMap(actionMapName) : nullptr);
    movementAction.Reset(actionMap.Get() ? actionMap->FindAction(movementActionName) : nullptr);
    // A behaviour of another type gives null here, and the callbacks then skip their work.
    inputMovement.Reset(dynamic_cast<InputMovement*>(behaviour));
}

void KeyboardMovementInputStrategy::SubscribeToBindings() {
    auto* action = movementAction.Get();
    if (!action) return;
    action->started.Add(this, &KeyboardMovementInputStrategy::OnStarted);
    action->performed.Add(this, &KeyboardMovementInputStrategy::OnMove);
    action->canceled.Add(this, &KeyboardMovementInputStrategy::OnStop);
}

void KeyboardMovementInputStrategy::UnsubscribeToBindings() {
    auto* action = movementAction.Get();
    if (!action) return;
    action->started.Remove(this, &KeyboardMovementInputStrategy::OnStarted);
    action->performed.Remove(this, &KeyboardMovementInputStrategy::OnMove);
    action->canceled.Remove(this, &KeyboardMovementInputStrategy::OnStop);
}

void KeyboardMovementInputStrategy::OnStarted(const engine::InputCallbackContext&) {
    if (auto* record = inputMovement.Get()) record->RaiseOnInputStarted();
}

void KeyboardMovementInputStrategy::OnMove(const engine::InputCallbackContext& context) {
    auto* record = inputMovement.Get();
    if (!record) return;
    const engine::Vec2 v = context.ReadValue<engine::Vec2>();
    const float length = glm::length(v);
    // The zero check avoids dividing by zero, which would put NaN into the record. Two keys giving
    // (1, 1) have length 1.41 and become about (0.71, 0.71).
    const engine::Vec2 n = length > 0.f ? v / length : engine::Vec2(0.f);
    record->movementVector = v;
    record->movementVectorNormalized = n;
    record->movementDelta = length;
    record->movementDeltaNormalized = glm::length(n);
    record->screenNormalDirection = n;
    record->screenNormalMagnitude = glm::length(n);
    record->RaiseOnInputMoved();
}

void KeyboardMovementInputStrategy::OnStop(const engine::InputCallbackContext& context) {
    const engine::Vec2 v = context.ReadValue<engine::Vec2>();
    // Compares the squared length, so the limit is a length of 0.00001. A cancel that still
    // carries a larger value doesn't end the input.
    if (glm::dot(v, v) >= 1e-10f) return;
    if (auto* record = inputMovement.Get()) record->RaiseOnInputEnded();
}

void KeyboardMovementInputStrategy::Describe(engine::Schema<KeyboardMovementInputStrategy>& s) {
    s.Field("actionMapName", &KeyboardMovementInputStrategy::actionMapName)
        .Field("movementActionName", &KeyboardMovementInputStrategy::movementActionName);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::KeyboardMovementInputStrategy, "Quenlo.Inputs.KeyboardMovementInputStrategy",
                     Quenlo::Inputs::InputStrategy)
