/*
 * Places a joystick graphic at the touch and offsets its knob by the drag, reading both from
 * InputManager. Touch events fade the graphic in and out, while updateType decides whether
 * OnInputMoved runs from the move event or from one of the three timed updates. Pausing sets
 * dontShowJoystick, which stops the positioning, and clears the graphic at once. SetUp must have
 * found the components before any of this has a visible effect, as each missing one is skipped.
 */
#include "src/game/UI/Hud/UIJoystickInputManager.h"

#include "engine/cameras/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Inputs/TouchInput2D.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/game/Singletons/InputManager.h"

namespace Quenlo::Tillbrook::UI {

using Quenlo::Inputs::TouchInput2D;
using Quenlo::Levels::PauseState;
using Quenlo::Levels::ResumeState;
using Singletons::EUpdateMethod;

bool UIJoystickInputManager::SetUp() {
    // When the base refuses the set-up, this instance leaves before it looks up components or
    // subscribes, so it never reacts to touches.
    if (!Singleton::SetUp()) return false;
    canvasGroup.Reset(GetComponent<engine::ui::CanvasGroup>());
    rectTransform.Reset(GetComponent<engine::ui::RectTransform>());
    // The search starts at the parent, so a canvas on this object itself is passed over. With no
    // parent the reference stays empty and OnInputMoved uses a scale of 1.
    if (auto* parent = Owner().ParentObject())
        parentCanvas.Reset(parent->GetComponentInParent<engine::ui::Canvas>(true));
    TouchInput2D::OnInputStart.Add(this, &UIJoystickInputManager::OnInputStart);
    // Moves go through ManualUpdate rather than straight to OnInputMoved, so that a timed mode
    // does not place the joystick twice.
    TouchInput2D::OnInputMoved.Add(this, &UIJoystickInputManager::ManualUpdate);
    TouchInput2D::OnInputEnd.Add(this, &UIJoystickInputManager::OnInputEnd);
    PauseState::OnPause.Add(this, &UIJoystickInputManager::OnPauseGame);
    ResumeState::OnResume.Add(this, &UIJoystickInputManager::OnUnpauseGame);
    return true;
}

// The events are static and outlive this object, so each subscription made in SetUp needs its
// matching removal here.
void UIJoystickInputManager::OnDestroy() {
    TouchInput2D::OnInputStart.Remove(this, &UIJoystickInputManager::OnInputStart);
    TouchInput2D::OnInputMoved.Remove(this, &UIJoystickInputManager::ManualUpdate);
    TouchInput2D::OnInputEnd.Remove(this, &UIJoystickInputManager::OnInputEnd);
    PauseState::OnPause.Remove(this, &UIJoystickInputManager::OnPauseGame);
    ResumeState::OnResume.Remove(this, &UIJoystickInputManager::OnUnpauseGame);
}

void UIJoystickInputManager::OnInputMoved() {
    if (dontShowJoystick) return;
    auto* input = Singletons::InputManager::Instance();
    if (!input) return;
    const engine::Vec2 center = input->InputCenter();
    const float scale = parentCanvas ? parentCanvas->ScaleFactor() : 1.f;
    // Holds the inverse of the canvas scale, turning screen pixels into canvas units; the scale
    // must not be zero.
    canvasScaleFactor = 1.f / scale;
    if (auto* rect = rectTransform.Get()) {
        const engine::Vec2 size = rect->Size();
        // The touch centre acts as a fraction of the screen, and half the size is taken off to
        // centre the graphic on it. With x 0.5, width 1080, scale 2 and size 200: 0.5 * 0.5 * 1080
        // - 100 = 170.
        rect->SetAnchoredPosition(
            {center.x * canvasScaleFactor * static_cast<float>(engine::Screen::Width()) - size.x / 2.f,
             center.y * canvasScaleFactor * static_cast<float>(engine::Screen::Height()) - size.y / 2.f});
    }
    // Direction and length arrive separately, and magnitude is the reach in canvas units. At 20, a
    // half-length drag to the right puts the knob at (10, 0).
    if (auto* knob = stick.Get())
        knob->SetAnchoredPosition(magnitude * input->NormalizedDeltaMagnitude() *
                                  input->FrameDirectionVectorNormalized());
}

void UIJoystickInputManager::ManualUpdate() {
    if (updateType == EUpdateMethod::Manual) OnInputMoved();
}

// The timed modes follow only a finger that is down, so the knob stays at rest once the touch ends.
void UIJoystickInputManager::Update() {
    if (updateType == EUpdateMethod::PerFrame && TouchInput2D::inputStarted) OnInputMoved();
}

void UIJoystickInputManager::LateUpdate() {
    if (updateType == EUpdateMethod::PerFrameLate && TouchInput2D::inputStarted) OnInputMoved();
}

void UIJoystickInputManager::FixedUpdate() {
    if (updateType == EUpdateMethod::PerPhysicsStep && TouchInput2D::inputStarted) OnInputMoved();
}

void UIJoystickInputManager::OnInputStart() {
    if (auto* group = canvasGroup.Get()) group->alpha = 1.f;
}

// Also called by OnPauseGame, so it must not rely on a touch having really ended.
void UIJoystickInputManager::OnInputEnd() {
    if (auto* knob = stick.Get()) knob->SetAnchoredPosition({0.5f, 0.5f});
    if (auto* group = canvasGroup.Get()) group->alpha = 0.f;
}

// The flag comes first, so later moves cannot shift the knob from the rest position that
// OnInputEnd gives it.
void UIJoystickInputManager::OnPauseGame() {
    dontShowJoystick = true;
    OnInputEnd();
}

// Only positioning resumes. Alpha is raised in OnInputStart alone, so a finger held through the
// pause does not bring the graphic back.
void UIJoystickInputManager::OnUnpauseGame() { dontShowJoystick = false; }

void UIJoystickInputManager::Describe(engine::Schema<UIJoystickInputManager>& s) {
    using U = UIJoystickInputManager;
    // Only the authored settings are listed; the component references are looked up again in
    // SetUp.
    s.Field("stick", &U::stick)
        .Field("magnitude", &U::magnitude)
        .Field("updateType", &U::updateType)
        .Field("dontShowJoystick", &U::dontShowJoystick);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIJoystickInputManager, "Quenlo.Tillbrook.UI.UIJoystickInputManager",
                     Quenlo::Utils::SingletonBase)
