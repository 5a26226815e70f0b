/*
 * Turns the contact, position and delta actions of an input asset into class-wide touch events,
 * and those events into taps, swipes and moves. Enabling TouchInputActions looks the actions up by
 * name and subscribes to them; its callbacks then store positions and times before raising start,
 * move, end or tap. The static getters read that state through the singleton. TouchHandler2D
 * listens to the static events only as signals: it takes its positions from TouchInput2D and keeps
 * its own timing.
 */
#include "src/Quenlo.Inputs/TouchInputActions.h"

#include "engine/cameras/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Inputs/TouchInput2D.h"

namespace Quenlo::Inputs {

namespace {
// Maps pixels to a fraction of the screen: (540, 960) on a 1080 by 1920 screen gives (0.5, 0.5).
// The casts keep the division in floating point.
engine::Vec2 Normalized(engine::Vec2 raw) {
    return {raw.x / static_cast<float>(engine::Screen::Width()), raw.y / static_cast<float>(engine::Screen::Height())};
}
// Lets the static getters work without an instance: they then return a zero vector, which callers
// can't tell from a real reading of (0, 0).
template <class F>
engine::Vec2 FromInstance(F read) {
    auto* instance = TouchInputActions::Instance();
    return instance ? read(*instance) : engine::Vec2(0.f);
}
}  // namespace

engine::Vec2 TouchInputActions::StartPositionRaw() {
    return FromInstance([](TouchInputActions& t) { return t.startPosition; });
}
engine::Vec2 TouchInputActions::CurrentPositionRaw() {
    return FromInstance([](TouchInputActions& t) { return t.currentPosition; });
}
engine::Vec2 TouchInputActions::EndPositionRaw() {
    return FromInstance([](TouchInputActions& t) { return t.endPosition; });
}
engine::Vec2 TouchInputActions::StartPositionNormalized() { return Normalized(StartPositionRaw()); }
engine::Vec2 TouchInputActions::CurrentPositionNormalized() { return Normalized(CurrentPositionRaw()); }
engine::Vec2 TouchInputActions::EndPositionNormalized() { return Normalized(EndPositionRaw()); }
engine::Vec2 TouchInputActions::DeltaInput() {
    return FromInstance([](TouchInputActions& t) { return t.delta; });
}
// Gives the direction only: (3, 4) becomes (0.6, 0.8). A zero delta is returned as zero, since
// dividing by its length would give NaN.
engine::Vec2 TouchInputActions::DeltaInputNormalized() {
    engine::Vec2 d = DeltaInput();
    float length = glm::length(d);
    return length > 0.f ? d / length : engine::Vec2(0.f);
}

// Acts on the whole asset, so action maps other than the one used here are switched with it.
void TouchInputActions::Enable() {
    if (auto* asset = inputActionAsset.Get()) asset->Enable();
}

void TouchInputActions::Disable() {
    if (auto* asset = inputActionAsset.Get()) asset->Disable();
}

// Looks everything up again on each enable. A missing asset or map leaves all three actions null,
// and the checks below then skip the subscriptions.
void TouchInputActions::Activate() {
    auto* asset = inputActionAsset.Get();
    actionMap.Reset(asset ? asset->FindActionMap(actionMapName) : nullptr);
    auto* map = actionMap.Get();
    touchContactAction.Reset(map ? map->FindAction(touchContactActionName) : nullptr);
    touchPositionAction.Reset(map ? map->FindAction(touchPositionActionName) : nullptr);
    touchDeltaAction.Reset(map ? map->FindAction(touchDeltaActionName) : nullptr);
    Enable();
    if (auto* contact = touchContactAction.Get()) {
        contact->started.Add(this, &TouchInputActions::OnTouchStart);
        contact->canceled.Add(this, &TouchInputActions::OnTouchEnd);
    }
    if (auto* d = touchDeltaAction.Get()) d->performed.Add(this, &TouchInputActions::OnTouchMove);
}

// Must mirror the subscriptions in Activate, with the same target and methods. It uses the actions
// found there, so they must not be looked up again in between.
void TouchInputActions::Deactivate() {
    Disable();
    if (auto* contact = touchContactAction.Get()) {
        contact->started.Remove(this, &TouchInputActions::OnTouchStart);
        contact->canceled.Remove(this, &TouchInputActions::OnTouchEnd);
    }
    if (auto* d = touchDeltaAction.Get()) d->performed.Remove(this, &TouchInputActions::OnTouchMove);
}

engine::Vec2 TouchInputActions::ReadPosition() const {
    auto* position = touchPositionAction.Get();
    return position ? position->ReadValue<engine::Vec2>() : engine::Vec2(0.f);
}

void TouchInputActions::OnTouchStart(const engine::InputCallbackContext&) {
    startTouchTime = engine::Time::TimeSinceStart();
    startPosition = ReadPosition();
    currentPosition = ReadPosition();
    OnInputStarted.Invoke();
    isTouching = true;
}

void TouchInputActions::OnTouchMove(const engine::InputCallbackContext&) {
    // The delta action can fire with no contact; such reports must not produce moves.
    if (!isTouching) return;
    // Measured from where the touch began, not from the last report: a start at (100, 100) and a
    // finger at (130, 140) give (30, 40).
    delta = ReadPosition() - startPosition;
    currentPosition = ReadPosition();
    OnInputMoved.Invoke(delta);
}

void TouchInputActions::OnTouchEnd(const engine::InputCallbackContext&) {
    // Cleared so that DeltaInput reads zero between touches.
    delta = engine::Vec2(0.f);
    isTouching = false;
    endTouchTime = engine::Time::TimeSinceStart();
    // A contact of 0.15 s is a tap under the default limit of 0.2 s, one of 0.5 s is not. A tap is
    // raised in addition to OnInputEnded, and before it.
    if (endTouchTime - startTouchTime < maxTapTime) OnTapped.Invoke();
    currentPosition = ReadPosition();
    endPosition = ReadPosition();
    OnInputEnded.Invoke();
}

void TouchInputActions::Describe(engine::Schema<TouchInputActions>& s) {
    s.Field("inputActionAsset", &TouchInputActions::inputActionAsset)
        .Field("actionMapName", &TouchInputActions::actionMapName)
        .Field("touchContactActionName", &TouchInputActions::touchContactActionName)
        .Field("touchPositionActionName", &TouchInputActions::touchPositionActionName)
        .Field("touchDeltaActionName", &TouchInputActions::touchDeltaActionName)
        .Field("maxTapTime", &TouchInputActions::maxTapTime);
}

// The events are static, so no TouchInputActions instance is needed to subscribe. They also
// outlive this component, which is why OnDestroy has to remove the handlers.
void TouchHandler2D::Start() {
    TouchInputActions::OnInputStarted.Add(this, &TouchHandler2D::HandleStarted);
    TouchInputActions::OnInputMoved.Add(this, &TouchHandler2D::HandleMoved);
    TouchInputActions::OnInputEnded.Add(this, &TouchHandler2D::HandleEnded);
    subscribed_ = true;
}

void TouchHandler2D::OnDestroy() {
    // OnDestroy may come without Start having run, and then there is nothing to remove.
    if (!subscribed_) return;
    TouchInputActions::OnInputStarted.Remove(this, &TouchHandler2D::HandleStarted);
    TouchInputActions::OnInputMoved.Remove(this, &TouchHandler2D::HandleMoved);
    TouchInputActions::OnInputEnded.Remove(this, &TouchHandler2D::HandleEnded);
}

void TouchHandler2D::HandleStarted() {
    inputStarted = true;
    const engine::Vec2 p = TouchInput2D::runtimePositionRaw;
    // Both history positions begin at the touch point, so the first move is measured from there.
    inputPos = inputStartPosition = inputRuntimePosition = inputRuntimePreviousPosition = p;
    inputStartTime = engine::Time::TimeSinceStart();
}

void TouchHandler2D::HandleMoved(engine::Vec2) {
    inputPos = TouchInput2D::runtimePositionRaw;
    inputDuration = engine::Time::TimeSinceStart() - inputStartTime;
    const engine::Vec2 apart = inputRuntimePreviousPosition - inputPos;
    // Compares squared lengths, which saves a square root: 1e-10 stands for a distance of 1e-5.
    // OnSwipe can fire many times in one touch.
    if (glm::dot(apart, apart) >= 1e-10f) OnSwipe.Invoke();
    const engine::Vec2 old = inputRuntimePosition;
    inputRuntimePosition = inputPos;
    // The history is two reports deep. With x going 10, 14, 20, the last report tests the swipe
    // against 10 but passes OnMove a step of 6.
    inputRuntimePreviousPosition = old;
    // With a tap limit, moves are held back while the touch may still be a tap: a limit of 0.2 s
    // lets them through after 0.16 s.
    if (!hasTapMaxDuration || inputDuration > 0.8f * tapMaxDuration) OnMove.Invoke(inputPos - old);
}

void TouchHandler2D::HandleEnded() {
    inputPos = TouchInput2D::runtimePositionRaw;
    inputStarted = false;
    inputEndPosition = inputPos;
    inputEndTime = engine::Time::TimeSinceStart();
    inputDuration = inputEndTime - inputStartTime;
    // The limit is inclusive here, unlike the strict comparison in TouchInputActions.
    if (inputDuration <= tapMaxDuration) OnTapped.Invoke();
}

void TouchHandler2D::Describe(engine::Schema<TouchHandler2D>& s) {
    s.Field("hasTapMaxDuration", &TouchHandler2D::hasTapMaxDuration)
        .Field("tapMaxDuration", &TouchHandler2D::tapMaxDuration);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::TouchInputActions, "Quenlo.Inputs.TouchInputActions",
                     Quenlo::Inputs::Utils::SingletonBase)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::TouchHandler2D, "Quenlo.Inputs.TouchHandler2D", engine::Behaviour)
