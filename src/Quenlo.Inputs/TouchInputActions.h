// Touch tracking over the action-based input (contact, position, delta), with class-wide start, move, end
// and tap events; TouchHandler2D turns them into tap, swipe and move events.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "src/Quenlo.Inputs/Utils/Singleton.h"

namespace Quenlo::Inputs {

// Holds the state of a single touch. The events are static while the state belongs to the
// instance, so listeners may subscribe before an instance exists.
class TouchInputActions : public Utils::Singleton<TouchInputActions> {
public:
    using InputDeltaEventHandler = engine::Event<engine::Vec2>;
    static inline engine::Event<> OnInputStarted;
    // Carries the offset from the touch's start point, not the step since the last report.
    static inline InputDeltaEventHandler OnInputMoved;
    static inline engine::Event<> OnInputEnded;
    static inline engine::Event<> OnTapped;

    engine::Ref<engine::InputActionAsset> inputActionAsset;
    // These names are resolved in Activate; a change takes effect at the next enable.
    std::string actionMapName;
    std::string touchContactActionName;
    std::string touchPositionActionName;
    std::string touchDeltaActionName;
    // In seconds; a contact must be shorter than this to count as a tap.
    float maxTapTime = 0.2f;

    // Raw positions are as the position action reports them; the normalized ones are divided by
    // the screen size.
    static engine::Vec2 StartPositionRaw();
    static engine::Vec2 CurrentPositionRaw();
    static engine::Vec2 EndPositionRaw();
    static engine::Vec2 StartPositionNormalized();
    static engine::Vec2 CurrentPositionNormalized();
    static engine::Vec2 EndPositionNormalized();
    static engine::Vec2 DeltaInput();
    static engine::Vec2 DeltaInputNormalized();

    void Enable();
    void Disable();

    static void Describe(engine::Schema<TouchInputActions>& s);

protected:
    // Called on every enable and disable; an override that skips the base version also skips the
    // action lookup and subscriptions.
    virtual void Activate();
    virtual void Deactivate();
    void OnEnable() override { Activate(); }
    void OnDisable() override { Deactivate(); }

private:
    void OnTouchStart(const engine::InputCallbackContext&);
    void OnTouchMove(const engine::InputCallbackContext&);
    void OnTouchEnd(const engine::InputCallbackContext&);
    // Returns zero when the position action was not found.
    engine::Vec2 ReadPosition() const;

    float startTouchTime = 0.f;
    float endTouchTime = 0.f;
    engine::Vec2 startPosition{0.f};
    engine::Vec2 currentPosition{0.f};
    engine::Vec2 endPosition{0.f};
    engine::Vec2 delta{0.f};
    // True between contact start and end; OnTouchMove ignores reports outside that span.
    bool isTouching = false;
    engine::Ref<engine::InputActionMap> actionMap;
    engine::Ref<engine::InputAction> touchDeltaAction;
    engine::Ref<engine::InputAction> touchContactAction;
    engine::Ref<engine::InputAction> touchPositionAction;
};

// Its events are shared by all handlers, so two live handlers would each raise them for the same
// touch.
class TouchHandler2D : public engine::Behaviour {
public:
    static inline engine::Event<engine::Vec2> OnMove;
    static inline engine::Event<> OnTapped;
    static inline engine::Event<> OnSwipe;

    // When true, OnMove waits until 0.8 of tapMaxDuration has passed. The tap test in HandleEnded
    // uses tapMaxDuration either way.
    bool hasTapMaxDuration = false;
    float tapMaxDuration = 0.2f;

    static void Describe(engine::Schema<TouchHandler2D>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleStarted();
    void HandleMoved(engine::Vec2 ignoredOffset);
    void HandleEnded();

    bool subscribed_ = false;
    bool inputStarted = false;
    engine::Vec2 inputStartPosition{0.f};
    engine::Vec2 inputRuntimePosition{0.f};
    // The position one report before inputRuntimePosition, used by the swipe test.
    engine::Vec2 inputRuntimePreviousPosition{0.f};
    engine::Vec2 inputEndPosition{0.f};
    engine::Vec2 inputPos{0.f};
    float inputStartTime = 0.f;
    float inputEndTime = 0.f;
    float inputDuration = 0.f;
};

}  // namespace Quenlo::Inputs
