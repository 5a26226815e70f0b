// Input behaviours: the scene components that other code reads and listens to, written by the strategy
// that their platform table picks each time they are enabled. InputMovement is the one movement record.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Inputs/InputStrategy.h"

namespace Quenlo::Inputs {

class InputBehaviour : public engine::Behaviour {
public:
    engine::Ref<InputsByPlatformTable> inputsByPlatform;

    InputsByPlatformTable* InputsByPlatform() const { return inputsByPlatform.Get(); }
    InputStrategy* ActiveStrategy() const;

    void Enable();
    void Disable();
    void SubscribeToBindings();
    void UnsubscribeToBindings();
    // Initialises the active strategy with another behaviour.
    void Initialize(InputBehaviour* other);

    static void Describe(engine::Schema<InputBehaviour>& s);

protected:
    virtual void Activate();
    virtual void Deactivate();
    virtual void Initialize() = 0;

    void OnEnable() override { Activate(); }
    void OnDisable() override { Deactivate(); }

private:
    // Whether Activate got as far as subscribing, so a disable undoes only what was done.
    bool live_ = false;
};

class InputMovement : public InputBehaviour {
public:
    engine::Event<> OnInputStarted;
    engine::Event<> OnInputMoved;
    engine::Event<> OnInputEnded;

    engine::Vec2 movementVector{0.f};
    engine::Vec2 movementVectorNormalized{0.f};
    float movementDelta = 0.f;
    float movementDeltaNormalized = 0.f;
    engine::Vec2 screenNormalDirection{0.f};
    float screenNormalMagnitude = 0.f;

    engine::Vec2 MovementVector() const { return movementVector; }
    void SetMovementVector(engine::Vec2 v) { movementVector = v; }
    engine::Vec2 MovementVectorNormalized() const { return movementVectorNormalized; }
    void SetMovementVectorNormalized(engine::Vec2 v) { movementVectorNormalized = v; }
    float MovementDelta() const { return movementDelta; }
    void SetMovementDelta(float v) { movementDelta = v; }
    float MovementDeltaNormalized() const { return movementDeltaNormalized; }
    void SetMovementDeltaNormalized(float v) { movementDeltaNormalized = v; }
    engine::Vec2 ScreenNormalDirection() const { return screenNormalDirection; }
    void SetScreenNormalDirection(engine::Vec2 v) { screenNormalDirection = v; }
    float ScreenNormalMagnitude() const { return screenNormalMagnitude; }
    void SetScreenNormalMagnitude(float v) { screenNormalMagnitude = v; }

    void RaiseOnInputStarted();
    void RaiseOnInputMoved();
    void RaiseOnInputEnded();

    static void Describe(engine::Schema<InputMovement>& s);

protected:
    void Initialize() override { ResetFields(); }

private:
    void ResetFields();
};

}  // namespace Quenlo::Inputs
