// The overlays at a level's edges: the call to action after the tap (and its joystick variant), the gesture
// hint panel, the win and lose panels, the next and retry buttons and the level label.
#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::UI {

// A prompt with a begin and an end step, both virtual so that a subclass can add its own condition
// for ending. The three flags are read by SetUp, EnableCta and EndCallToAction, so they should be
// set before Awake.
class CallToActionBase : public ShowHideChildren {
public:
    // Off by default: SetUp then hides and disables the component and makes no subscription.
    bool ctaActiveOnThisScene = false;
    bool gamePausedWhileCtaActive = false;
    bool activatesAfterTapToPlay = false;

    virtual void SetUp();
    virtual void TearDown();
    virtual void EnableCta();
    virtual void EndCallToAction();

    static void Describe(engine::Schema<CallToActionBase>& s);

protected:
    // Awake and OnDestroy are final, so subclasses extend SetUp and TearDown instead and should
    // call the base version, as CTAJoystickMove does in TearDown.
    void Awake() final { SetUp(); }
    void OnDestroy() final { TearDown(); }
};

class CTAJoystickMove : public CallToActionBase {
public:
    // Compared with the input manager's normalized delta magnitude; 0 or less would end the prompt
    // at the first movement event.
    float endCtaWhenInputMagnitudeIs = 0.5f;

    void TearDown() override;
    void EnableCta() override;
    void CheckIfMovedEnough();

    static void Describe(engine::Schema<CTAJoystickMove>& s);
};

class TutorialPanel : public ShowHideChildren {
public:
    enum class TutorialType : int32_t {
        Tap = 0,
        Infinite = 1,
        DragAndDrop = 2,
        TapAndHold = 3,
        SwipeHorizontal = 4,
        SwipeVertical = 5
    };

    // Set by Show and cleared by Hide before the base class acts, so it tells what was last asked
    // for, not whether the children are on screen yet.
    bool IsEnableTutorial = false;
    TutorialType tutorialType = TutorialType::Tap;
    engine::Ref<engine::SceneObject> swerve;
    engine::Ref<engine::SceneObject> pushThemOut;

    void Show() override;
    void Hide() override;

    static void Describe(engine::Schema<TutorialPanel>& s);

protected:
    void Awake() override;

private:
    // Filled in Awake from the same object; while it is empty, Show skips the trigger and still
    // shows the panel.
    engine::Ref<engine::Animator> animator;
};

engine::EnumNames<TutorialPanel::TutorialType> DescribeEnum(TutorialPanel::TutorialType);

// Shown by the win state's event. The button's method just raises OnNextButton, so loading the
// level is up to that event's listeners.
class WinScreen : public ShowHideChildren {
public:
    static inline engine::Event<> OnNextButton;

    void LoadNextLevel() { OnNextButton.Invoke(); }

    static void Describe(engine::Schema<WinScreen>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowOnWin() { Show(); }
};

// The counterpart of WinScreen for a loss: ResetLevel raises OnRetryButton and does not reset
// anything itself.
class LoseScreen : public ShowHideChildren {
public:
    static inline engine::Event<> OnRetryButton;

    void ResetLevel() { OnRetryButton.Invoke(); }

    static void Describe(engine::Schema<LoseScreen>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowOnLose() { Show(); }
};

class LevelIndicator : public ShowHideChildren {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> marketUpgrade;
    engine::Ref<engine::ui::Text> textLevel;

    static void Describe(engine::Schema<LevelIndicator>& s);

protected:
    void Start() override;
};

}  // namespace Quenlo::Tillbrook::UI

namespace Quenlo::Tillbrook::Visual {

enum class ELevelButtonActions : int32_t { Next = 0, Retry = 1 };

engine::EnumNames<ELevelButtonActions> DescribeEnum(ELevelButtonActions);

// Raises static events, so listeners need no reference to a particular button; they also cannot
// tell which button was pressed.
class LevelButton : public engine::Behaviour {
public:
    // Read once, in Start, to choose the click handler; a later change does not rewire the button.
    ELevelButtonActions buttonAction = ELevelButtonActions::Next;

    static inline engine::Event<> OnNextButtonPressed;
    static inline engine::Event<> OnRetryButtonPressed;

    void NextLevel() { OnNextButtonPressed.Invoke(); }
    void RetryLevel() { OnRetryButtonPressed.Invoke(); }

    static void Describe(engine::Schema<LevelButton>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Button> button;
};

}  // namespace Quenlo::Tillbrook::Visual
