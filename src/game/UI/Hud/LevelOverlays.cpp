/*
 * Connects the level's overlay panels and buttons to the events that drive them. A call to action
 * hides itself in SetUp, can wait for TapToPlay's delayed event, and can pause the level between
 * EnableCta and EndCallToAction; the joystick variant ends itself once the input has moved far
 * enough. The win and lose screens listen to static level-state events from Awake to OnDestroy,
 * and LevelButton turns a UI click into one of its own static events. Each subscription made here
 * has a matching removal, because the events are not owned by the objects that listen.
 */
#include "src/game/UI/Hud/LevelOverlays.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Inputs/TouchInput2D.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/Singletons/InputManager.h"
#include "src/game/UI/Hud/TapToPlay.h"

namespace Quenlo::Tillbrook::UI {

using Quenlo::Utils::States::StateMachineAnchor;

void CallToActionBase::SetUp() {
    // Hiding comes before the scene check, so a call to action that is switched off for this scene
    // is hidden as well as disabled.
    Hide();
    if (!ctaActiveOnThisScene) {
        SetEnabled(false);
        return;
    }
    // Without this flag nothing here calls EnableCta; it is then left to callers, for instance
    // through the method named in Describe.
    if (activatesAfterTapToPlay) TapToPlay::OnTapToPlayDelayed.Add(this, &CallToActionBase::EnableCta);
}

void CallToActionBase::TearDown() {
    if (activatesAfterTapToPlay) TapToPlay::OnTapToPlayDelayed.Remove(this, &CallToActionBase::EnableCta);
}

void CallToActionBase::EnableCta() {
    Show();
    // The handler takes itself off the event, so a later OnTapToPlayDelayed does not bring the
    // call to action back.
    if (activatesAfterTapToPlay) TapToPlay::OnTapToPlayDelayed.Remove(this, &CallToActionBase::EnableCta);
    // TapToPlay activates ResumeState before it raises the event that leads here, so this pause
    // comes after that resume and is not undone by it.
    if (gamePausedWhileCtaActive) StateMachineAnchor::Active<Quenlo::Levels::PauseState>();
}

// The same flag decides the pause in EnableCta and the resume here, so it must keep its value
// between the two calls.
void CallToActionBase::EndCallToAction() {
    Hide();
    if (gamePausedWhileCtaActive) StateMachineAnchor::Active<Quenlo::Levels::ResumeState>();
}

void CallToActionBase::Describe(engine::Schema<CallToActionBase>& s) {
    s.Field("ctaActiveOnThisScene", &CallToActionBase::ctaActiveOnThisScene)
        .Field("gamePausedWhileCtaActive", &CallToActionBase::gamePausedWhileCtaActive)
        .Field("activatesAfterTapToPlay", &CallToActionBase::activatesAfterTapToPlay);
    s.Method("EnableCta", &CallToActionBase::EnableCta).Method("EndCallToAction", &CallToActionBase::EndCallToAction);
}

void CTAJoystickMove::EnableCta() {
    CallToActionBase::EnableCta();
    // Movement is watched from the moment the call to action is enabled, so earlier input cannot
    // end it.
    Quenlo::Inputs::TouchInput2D::OnInputMoved.Add(this, &CTAJoystickMove::CheckIfMovedEnough);
}

void CTAJoystickMove::TearDown() {
    // The base removes the tap subscription; the movement subscription belongs to this class and
    // is removed here, in case the object goes before the player has moved enough.
    CallToActionBase::TearDown();
    Quenlo::Inputs::TouchInput2D::OnInputMoved.Remove(this, &CTAJoystickMove::CheckIfMovedEnough);
}

void CTAJoystickMove::CheckIfMovedEnough() {
    auto* input = Singletons::InputManager::Instance();
    // Reaching the threshold exactly is enough: with 0.5, a magnitude of 0.49 keeps waiting and
    // 0.5 ends the call to action. With no input manager it goes on waiting.
    if (!input || input->NormalizedDeltaMagnitude() < endCtaWhenInputMagnitudeIs) return;
    // Unsubscribing first keeps further movement from ending the call to action, and resuming the
    // level, a second time.
    Quenlo::Inputs::TouchInput2D::OnInputMoved.Remove(this, &CTAJoystickMove::CheckIfMovedEnough);
    EndCallToAction();
}

void CTAJoystickMove::Describe(engine::Schema<CTAJoystickMove>& s) {
    s.Field("endCtaWhenInputMagnitudeIs", &CTAJoystickMove::endCtaWhenInputMagnitudeIs);
}

// These names serve as animator triggers in TutorialPanel::Show as well as enum names, so renaming
// one also changes the trigger that is set.
engine::EnumNames<TutorialPanel::TutorialType> DescribeEnum(TutorialPanel::TutorialType) {
    using T = TutorialPanel::TutorialType;
    return {{T::Tap, "Tap"},
            {T::Infinite, "Infinite"},
            {T::DragAndDrop, "DragAndDrop"},
            {T::TapAndHold, "TapAndHold"},
            {T::SwipeHorizontal, "SwipeHorizontal"},
            {T::SwipeVertical, "SwipeVertical"}};
}

void TutorialPanel::Awake() { animator.Reset(GetComponent<engine::Animator>()); }

void TutorialPanel::Show() {
    IsEnableTutorial = true;
    // The argument to DescribeEnum just selects the overload; the loop then finds the name that
    // belongs to the current type. TapAndHold, for example, sets the trigger "TapAndHold", and a
    // value without an entry sets none.
    if (auto* a = animator.Get())
        for (auto& [value, name] : DescribeEnum(tutorialType))
            if (value == tutorialType) a->SetTrigger(name);
    ShowHideChildren::Show();
}

void TutorialPanel::Hide() {
    IsEnableTutorial = false;
    ShowHideChildren::Hide();
}

void TutorialPanel::Describe(engine::Schema<TutorialPanel>& s) {
    s.Field("IsEnableTutorial", &TutorialPanel::IsEnableTutorial)
        .Field("tutorialType", &TutorialPanel::tutorialType)
        .Field("swerve", &TutorialPanel::swerve)
        .Field("pushThemOut", &TutorialPanel::pushThemOut);
}

void WinScreen::Awake() { Quenlo::Levels::WinState::OnWin.Add(this, &WinScreen::ShowOnWin); }
void WinScreen::OnDestroy() { Quenlo::Levels::WinState::OnWin.Remove(this, &WinScreen::ShowOnWin); }
void WinScreen::Describe(engine::Schema<WinScreen>& s) { s.Method("LoadNextLevel", &WinScreen::LoadNextLevel); }

void LoseScreen::Awake() { Quenlo::Levels::LoseState::OnLose.Add(this, &LoseScreen::ShowOnLose); }
void LoseScreen::OnDestroy() { Quenlo::Levels::LoseState::OnLose.Remove(this, &LoseScreen::ShowOnLose); }
void LoseScreen::Describe(engine::Schema<LoseScreen>& s) { s.Method("ResetLevel", &LoseScreen::ResetLevel); }

void LevelIndicator::Start() {
    if (auto* label = textLevel.Get()) {
        auto* upgrade = marketUpgrade.Get();
        // The label counts from 1 while the upgrade counts from 0: level 4 reads "Level 5", and a
        // missing upgrade reads "Level 1". The text is written once, at Start.
        label->text = fmt::format("Level {}", (upgrade ? upgrade->Level() : 0) + 1);
    }
    Show();
}

void LevelIndicator::Describe(engine::Schema<LevelIndicator>& s) {
    s.Field("marketUpgrade", &LevelIndicator::marketUpgrade).Field("textLevel", &LevelIndicator::textLevel);
}

}  // namespace Quenlo::Tillbrook::UI

namespace Quenlo::Tillbrook::Visual {

engine::EnumNames<ELevelButtonActions> DescribeEnum(ELevelButtonActions) {
    return {{ELevelButtonActions::Next, "Next"}, {ELevelButtonActions::Retry, "Retry"}};
}

void LevelButton::Start() {
    button.Reset(GetComponent<engine::ui::Button>());
    auto* b = button.Get();
    if (!b) return;
    // Both known actions return from inside the switch, so the error below is reached just for a
    // value outside the enum, such as one from bad scene data.
    switch (buttonAction) {
        case ELevelButtonActions::Next:
            b->onClick.AddListener(this, &LevelButton::NextLevel);
            return;
        case ELevelButtonActions::Retry:
            b->onClick.AddListener(this, &LevelButton::RetryLevel);
            return;
    }
    engine::Log::Error("{}: LevelButton has an unknown button action {}; its button does nothing", Owner().Name(),
                       static_cast<int32_t>(buttonAction));
}

// Both handlers are removed whatever buttonAction says, since the field is public and may have
// changed after Start chose one.
void LevelButton::OnDestroy() {
    if (auto* b = button.Get()) {
        b->onClick.RemoveListener(this, &LevelButton::NextLevel);
        b->onClick.RemoveListener(this, &LevelButton::RetryLevel);
    }
}

void LevelButton::Describe(engine::Schema<LevelButton>& s) {
    s.Field("buttonAction", &LevelButton::buttonAction);
    s.Method("NextLevel", &LevelButton::NextLevel).Method("RetryLevel", &LevelButton::RetryLevel);
}

}  // namespace Quenlo::Tillbrook::Visual

// The last argument of each registration is the type's direct base and has to agree with the class
// declaration: CTAJoystickMove goes under CallToActionBase, LevelButton under engine::Behaviour.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::CallToActionBase, "Quenlo.Tillbrook.UI.CallToActionBase",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::CTAJoystickMove, "Quenlo.Tillbrook.UI.CTAJoystickMove",
                     Quenlo::Tillbrook::UI::CallToActionBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::TutorialPanel, "Quenlo.Tillbrook.UI.TutorialPanel",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::WinScreen, "Quenlo.Tillbrook.UI.WinScreen",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::LoseScreen, "Quenlo.Tillbrook.UI.LoseScreen",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::LevelIndicator, "Quenlo.Tillbrook.UI.LevelIndicator",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::LevelButton, "Quenlo.Tillbrook.Visual.LevelButton", engine::Behaviour)
