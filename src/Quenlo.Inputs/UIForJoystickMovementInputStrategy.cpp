/*
 * Draws the touch joystick by following the movement record of an input strategy. The record's
 * start event shows the canvas group, its end event hides it, and its move event repositions the
 * joystick in Manual mode. In the other modes the matching frame callback does the positioning,
 * through the same Place step. Update also checks for a new record, whatever the mode, so the
 * component must stay enabled to keep following.
 */
#include "src/Quenlo.Inputs/UIForJoystickMovementInputStrategy.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Inputs {

engine::EnumNames<UIForJoystickMovementInputStrategy::EUpdateMethod> DescribeEnum(
    UIForJoystickMovementInputStrategy::EUpdateMethod) {
    using U = UIForJoystickMovementInputStrategy::EUpdateMethod;
    return {{U::PerFrame, "PerFrame"},
            {U::PerFrameLate, "PerFrameLate"},
            {U::PerPhysicsStep, "PerPhysicsStep"},
            {U::Manual, "Manual"}};
}

void UIForJoystickMovementInputStrategy::Start() {
    canvasGroup.Reset(GetComponent<engine::ui::CanvasGroup>());
    rectTransform.Reset(GetComponent<engine::ui::RectTransform>());
    parentCanvas.Reset(Owner().GetComponentInParent<engine::ui::Canvas>(true));
    // Without a strategy there is nothing to draw, so the component turns itself off before it
    // subscribes to anything.
    if (!inputStrategy.Get()) {
        engine::Log::Error("{} requires a non-null InputStrategy reference", Owner().Name());
        SetEnabled(false);
        return;
    }
    FollowRecord();
}

void UIForJoystickMovementInputStrategy::FollowRecord() {
    auto* strategy = inputStrategy.Get();
    auto* record = strategy ? strategy->InputMovement() : nullptr;
    // The usual case, as this runs every frame: the record is unchanged. Null equals null here
    // too, so a missing record lands in this branch, and the flag keeps the error from being
    // logged each frame.
    if (record == followed_.Get()) {
        if (!record && !reportedMissingRecord_) {
            reportedMissingRecord_ = true;
            engine::Log::Error("{} has no movement record to follow yet; it follows one once it is enabled",
                               Owner().Name());
        }
        return;
    }
    // The old record's handlers go first; otherwise a replaced record could still show, move or
    // hide this joystick.
    Unfollow();
    if (!record) return;
    followed_.Reset(record);
    record->OnInputStarted.Add(this, &UIForJoystickMovementInputStrategy::Show);
    record->OnInputMoved.Add(this, &UIForJoystickMovementInputStrategy::ManualTick);
    record->OnInputEnded.Add(this, &UIForJoystickMovementInputStrategy::Hide);
}

void UIForJoystickMovementInputStrategy::Unfollow() {
    if (auto* record = followed_.Get()) {
        record->OnInputStarted.Remove(this, &UIForJoystickMovementInputStrategy::Show);
        record->OnInputMoved.Remove(this, &UIForJoystickMovementInputStrategy::ManualTick);
        record->OnInputEnded.Remove(this, &UIForJoystickMovementInputStrategy::Hide);
    }
    followed_.Reset();
}

void UIForJoystickMovementInputStrategy::OnDestroy() { Unfollow(); }

void UIForJoystickMovementInputStrategy::Update() {
    FollowRecord();
    if (updateType == EUpdateMethod::PerFrame) Place();
}

void UIForJoystickMovementInputStrategy::LateUpdate() {
    if (updateType == EUpdateMethod::PerFrameLate) Place();
}

void UIForJoystickMovementInputStrategy::FixedUpdate() {
    if (updateType == EUpdateMethod::PerPhysicsStep) Place();
}

// Runs on the record's move event, so in Manual mode the joystick is placed only by moves and by
// Show.
void UIForJoystickMovementInputStrategy::ManualTick() {
    if (updateType == EUpdateMethod::Manual) Place();
}

void UIForJoystickMovementInputStrategy::Place() {
    auto* strategy = inputStrategy.Get();
    auto* rect = rectTransform.Get();
    if (dontShowJoystick || !strategy || !rect) return;
    const float scale = parentCanvas.Get() ? parentCanvas->ScaleFactor() : 1.f;
    // Converts screen pixels to canvas units. At a canvas scale of 2 the factor is 0.5, so an
    // input centre of (400, 300) becomes (200, 150); a ring of 100 by 100 then moves back by half
    // its size to (150, 100).
    canvasScaleFactor = 1.f / SafeDivisor(scale);
    const engine::Vec2 size = rect->Size();
    rect->SetAnchoredPosition(strategy->InputCenter() * canvasScaleFactor - size * 0.5f);
    // The stick's offset is set by magnitude, not by the canvas factor: magnitude 100, a strategy
    // magnitude of 0.5 and direction (1, 0) give (50, 0).
    if (auto* s = stick.Get())
        s->SetAnchoredPosition(magnitude * strategy->ScreenNormalMagnitude() * strategy->DirectionVectorNormalized());
}

void UIForJoystickMovementInputStrategy::Show() {
    if (auto* group = canvasGroup.Get()) group->alpha = 1.f;
    // Places at once in every update mode, so the ring does not appear at its previous spot.
    Place();
}

void UIForJoystickMovementInputStrategy::Hide() {
    if (auto* s = stick.Get()) s->SetAnchoredPosition({0.5f, 0.5f});
    // Only the opacity changes; the object stays active and goes on following the record.
    if (auto* group = canvasGroup.Get()) group->alpha = 0.f;
}

void UIForJoystickMovementInputStrategy::Describe(engine::Schema<UIForJoystickMovementInputStrategy>& s) {
    using U = UIForJoystickMovementInputStrategy;
    // The canvas group, rect and parent canvas are absent because Start finds them.
    s.Field("inputStrategy", &U::inputStrategy)
        .Field("stick", &U::stick)
        .Field("magnitude", &U::magnitude)
        .Field("updateType", &U::updateType)
        .Field("dontShowJoystick", &U::dontShowJoystick);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::UIForJoystickMovementInputStrategy,
                     "Quenlo.Inputs.UIForJoystickMovementInputStrategy", engine::Behaviour)
