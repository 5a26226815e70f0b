/*
 * Ties a scene component to the input strategy chosen for the running platform. Activate has the
 * table choose, then prepares, enables and subscribes the strategy; Deactivate undoes this. The
 * strategy writes its readings into an InputMovement and calls the Raise methods to tell
 * listeners.
 */
#include "src/Quenlo.Inputs/InputBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Inputs {

InputStrategy* InputBehaviour::ActiveStrategy() const {
    auto* table = InputsByPlatform();
    return table ? table->ActiveStrategy() : nullptr;
}

void InputBehaviour::Activate() {
    auto* table = InputsByPlatform();
    if (!table || !table->HasValidInputStrategy()) {
        engine::Log::Error("{}'s Inputbehavior has no valid InputStrategies!", Owner().Name());
        return;
    }
    table->UpdateByPlatform();
    auto* strategy = ActiveStrategy();
    // The check above passes if any entry has a strategy, so there may still be none for this
    // platform.
    if (!strategy) return;
    // Must precede subscribing, because a strategy such as the joystick one looks up its actions
    // here.
    strategy->Initialize(this);
    Initialize();
    strategy->Enable();
    strategy->SubscribeToBindings();
    live_ = true;
}

void InputBehaviour::Deactivate() {
    if (!live_) return;
    live_ = false;
    // Both calls use the strategy the table holds now, so its choice must not change while this is
    // live.
    Disable();
    UnsubscribeToBindings();
}

void InputBehaviour::Enable() {
    if (auto* s = ActiveStrategy()) s->Enable();
}

void InputBehaviour::Disable() {
    if (auto* s = ActiveStrategy()) s->Disable();
}

void InputBehaviour::SubscribeToBindings() {
    if (auto* s = ActiveStrategy()) s->SubscribeToBindings();
}

void InputBehaviour::UnsubscribeToBindings() {
    if (auto* s = ActiveStrategy()) s->UnsubscribeToBindings();
}

void InputBehaviour::Initialize(InputBehaviour* other) {
    if (auto* s = ActiveStrategy()) s->Initialize(other);
}

void InputBehaviour::Describe(engine::Schema<InputBehaviour>& s) {
    s.Field("inputsByPlatform", &InputBehaviour::inputsByPlatform);
}

void InputMovement::ResetFields() {
    movementVector = movementVectorNormalized = screenNormalDirection = engine::Vec2(0.f);
    movementDelta = movementDeltaNormalized = screenNormalMagnitude = 0.f;
}

void InputMovement::RaiseOnInputStarted() {
    // Cleared before the event, here and at the end, so those listeners read zeros.
    ResetFields();
    OnInputStarted.Invoke();
}

void InputMovement::RaiseOnInputMoved() { OnInputMoved.Invoke(); }

void InputMovement::RaiseOnInputEnded() {
    ResetFields();
    OnInputEnded.Invoke();
}

void InputMovement::Describe(engine::Schema<InputMovement>&) {}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::InputBehaviour, "Quenlo.Inputs.InputBehaviour", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::InputMovement, "Quenlo.Inputs.InputMovement", Quenlo::Inputs::InputBehaviour)
