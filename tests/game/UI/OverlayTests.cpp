// The level-flow overlays and the on-screen joystick: tap to play with and without its delay (and under a
// pause that stops the clock), the joystick call to action, the level buttons and label, and the joystick
// drawn under a dragged finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cameras/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Inputs/TouchInput2D.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/Inputs/InputInteraction.h"
#include "src/game/Singletons/InputManager.h"
#include "src/game/UI/Hud/LevelOverlays.h"
#include "src/game/UI/Hud/TapToPlay.h"
#include "src/game/UI/Hud/UIJoystickInputManager.h"

namespace {

using namespace Quenlo::Tillbrook::UI;
using Quenlo::Levels::PauseState;
using Quenlo::Levels::ResumeState;
using Quenlo::Utils::States::StateMachineAnchor;

// Shared ground for these tests: an anchored state machine with a resume and a pause state, a
// one-step tutorial, and a journal of the overlay's two notifications. Tests raise touch down and
// release by hand, then read the journal, the pause state and the clock.
class OverlayTest : public engine::testing::RuntimeTest {
protected:
    OverlayTest() {
        engine::Screen::SetSize(1080, 1920);
        auto* machine = rt().CreateAsset<Quenlo::Utils::States::StateMachine>("Levels");
        auto* pause = rt().CreateAsset<PauseState>("Pause");
        // With this flag the pause also sets the time scale to 0, which the delay test needs to
        // show that the wait does not use the scaled clock.
        pause->changeTimeScale = true;
        for (Quenlo::Utils::States::State* state :
             {static_cast<Quenlo::Utils::States::State*>(rt().CreateAsset<ResumeState>("Resume")),
              static_cast<Quenlo::Utils::States::State*>(pause)}) {
            state->machine = machine;
            machine->states.emplace_back(state);
        }
        rt().CreateObject("Anchor").AddComponent<StateMachineAnchor>()->machines.emplace_back(machine);
        tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("First");
        tutorial->AddStep(rt().CreateAsset<Quenlo::Tutorials::Step>("Move"));
        Keep(TapToPlay::OnTapToPlay.Add([this] { journal.push_back("tap"); }));
        Keep(TapToPlay::OnTapToPlayDelayed.Add([this] { journal.push_back("delayed"); }));
    }

    // Builds an overlay that waits under a pause. The object stays inactive until its fields are
    // set, so the component first becomes active with its input, tutorial and delay in place. The
    // pause is activated here, after the overlay. Each call replaces `input`, so events raised
    // afterwards go through the newest overlay's interaction.
    TapToPlay& Overlay(float delay, bool unpauses = true) {
        auto& o = rt().CreateObject("TapToPlay");
        o.SetActive(false);
        input = o.AddComponent<Quenlo::Inputs::InputInteraction>();
        auto* tap = o.AddComponent<TapToPlay>();
        tap->inputInteraction.Reset(input);
        tap->tutorial.Reset(tutorial);
        tap->delayUnpauseForSeconds = delay;
        tap->unpausesGame = unpauses;
        o.SetActive(true);
        StateMachineAnchor::Active<PauseState>();
        return *tap;
    }
    static bool Paused() { return StateMachineAnchor::IsActive<PauseState>(); }
    void Frames(int n) { rt().StepFrames(n, 0.1); }

    Quenlo::Tutorials::Tutorial* tutorial = nullptr;
    Quenlo::Inputs::InputInteraction* input = nullptr;
    std::vector<std::string> journal;
};

// The tutorial has not started, so a touch down is ignored and the release is the tap. With a
// delay of 0 the resume happens within that same call, and its notification comes before the
// tap's, the reverse of the delayed case.
TEST_F(OverlayTest, WithoutDelayTheReleaseOfAFirstLaunchResumesAndTheResumeIsHeardFirst) {
    auto& tap = Overlay(0.f);
    EXPECT_TRUE(tap.WaitingForTap());
    input->RaiseOnStartInteraction();
    EXPECT_TRUE(journal.empty()) << "the tutorial has never started: the touch down is no tap";
    EXPECT_TRUE(Paused());
    input->RaiseOnStopInteracting();
    EXPECT_EQ(journal, (std::vector<std::string>{"delayed", "tap"}));
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(tap.WaitingForTap());
    input->RaiseOnStopInteracting();
    EXPECT_EQ(journal.size(), 2u) << "a second tap does nothing";
}

// Starting the tutorial first makes the touch down itself the tap; the release after it adds
// nothing. At 0.1 s a frame the 2 s wait is bracketed: after 19 frames, 1.9 s, the game is still
// paused, and after 21 frames, 2.1 s, it has resumed.
TEST_F(OverlayTest, WithADelayTheTapComesFirstAndTheResumeFollowsOnTheRealClockEvenAtTimeScaleZero) {
    tutorial->StartTutorial();
    auto& tap = Overlay(2.f);
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0.f) << "the pause stops the scaled clock";
    input->RaiseOnStartInteraction();
    EXPECT_EQ(journal, std::vector<std::string>{"tap"}) << "a returning player's touch down counts";
    input->RaiseOnStopInteracting();
    Frames(19);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(journal.size(), 1u);
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"tap", "delayed"}));
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(tap.WaitingForTap());
}

TEST_F(OverlayTest, DisablingTheOverlayCancelsAPendingResumeAndWithoutUnpausingOnlyTheTapIsHeard) {
    auto& delayed = Overlay(2.f);
    input->RaiseOnStopInteracting();
    delayed.SetEnabled(false);
    // Three seconds are well past the 2 s delay, so a resume that had survived the disabling would
    // show up in the journal.
    Frames(30);
    EXPECT_EQ(journal, std::vector<std::string>{"tap"});
    EXPECT_TRUE(Paused());

    journal.clear();
    // Without unpausing, the delayed notification is withheld too, not just the resume, even
    // though the delay is 0.
    Overlay(0.f, false);
    input->RaiseOnStopInteracting();
    EXPECT_EQ(journal, std::vector<std::string>{"tap"});
    EXPECT_TRUE(Paused());
}

class JoystickTest : public OverlayTest {
protected:
    JoystickTest() {
        rt().CreateObject("Touch").AddComponent<Quenlo::Inputs::TouchInput2D>();
        // The flag is static and outlives a test's objects, so it is cleared here to keep one
        // test's touch from carrying over into the next.
        Quenlo::Inputs::TouchInput2D::inputStarted = false;
        manager = rt().CreateObject("Input Manager").AddComponent<Quenlo::Tillbrook::Singletons::InputManager>();
    }
    // Begins or moves finger 1 and runs two frames, so the caller reads the result of that touch.
    // The first call of a drag must pass `begin`; later ones continue the same finger until
    // Release().
    void Touch(engine::Vec2 at, bool begin = false) {
        if (begin)
            drive.BeginTouch(1, at);
        else
            drive.MoveTouch(1, at);
        rt().StepFrames(2, 0.02);
    }
    void Release() {
        drive.EndTouch(1);
        rt().StepFrames(2, 0.02);
    }

    engine::InputDriver& drive = rt().Service<engine::Input>().Driver();
    Quenlo::Tillbrook::Singletons::InputManager* manager = nullptr;
};

TEST_F(JoystickTest, TheJoystickSitsUnderTheFingerAndItsKnobFollowsTheDrag) {
    auto& canvasObject = rt().CreateObject("HUD");
    canvasObject.AddComponent<engine::ui::RectTransform>();
    // At a scale factor of 2 the 1080 by 1920 screen is 540 by 960 canvas units, hence the factor
    // 0.5 in the position checks below.
    canvasObject.AddComponent<engine::ui::Canvas>()->SetScaleFactor(2.f);
    auto& o = rt().CreateObject("Joystick", &canvasObject.GetTransform());
    o.SetActive(false);
    auto* rect = o.AddComponent<engine::ui::RectTransform>();
    rect->SetAnchorMin({0.f, 0.f});
    rect->SetAnchorMax({0.f, 0.f});
    rect->SetSizeDelta({200.f, 200.f});
    auto* group = o.AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.f;
    auto& knobObject = rt().CreateObject("Stick", &o.GetTransform());
    auto* knob = knobObject.AddComponent<engine::ui::RectTransform>();
    auto* joystick = o.AddComponent<UIJoystickInputManager>();
    joystick->stick.Reset(knob);
    // Late in the frame it reads this frame's deflection, whichever tracker updated first.
    joystick->updateType = Quenlo::Tillbrook::Singletons::EUpdateMethod::PerFrameLate;
    o.SetActive(true);

    Touch({540, 960}, true);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    Touch({594, 960});
    const engine::Vec2 center = manager->InputCenter();
    // The 100 is half the joystick's 200 units, taken off to centre it on the touch. An input
    // center of (0.5, 0.5) would give 0.5 * 540 - 100 = 170 across and 0.5 * 960 - 100 = 380 up.
    EXPECT_NEAR(rect->AnchoredPosition().x, center.x * 0.5f * 1080 - 100, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, center.y * 0.5f * 1920 - 100, 1e-3f);
    ASSERT_GT(manager->NormalizedDeltaMagnitude(), 0.4f);
    // The knob travels 20 units at a magnitude of 1, so a magnitude of 0.5 would put it 10 units
    // to the right.
    EXPECT_NEAR(knob->AnchoredPosition().x, 20.f * manager->NormalizedDeltaMagnitude(), 1e-3f) << "to the right";
    EXPECT_NEAR(knob->AnchoredPosition().y, 0.f, 1e-3f);
    Touch({540, 900});
    EXPECT_LT(knob->AnchoredPosition().y, -1.f) << "then down";
    Release();
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    // The release puts the knob at exactly this rest position, which the pause check below uses as
    // the mark of a knob that has not moved.
    EXPECT_EQ(knob->AnchoredPosition(), engine::Vec2(0.5f, 0.5f));

    StateMachineAnchor::Active<PauseState>();
    Touch({300, 300}, true);
    EXPECT_FLOAT_EQ(group->alpha, 1.f) << "a touch during the pause shows it";
    Touch({400, 300});
    EXPECT_EQ(knob->AnchoredPosition(), engine::Vec2(0.5f, 0.5f)) << "but it does not follow";
    StateMachineAnchor::Active<ResumeState>();
    Touch({200, 300});
    EXPECT_LT(knob->AnchoredPosition().x, -1.f) << "it follows again after the resume";
}

TEST_F(JoystickTest, JoystickCallToActionComesUpOnceAfterTheTapPausesAndEndsOnAFarEnoughDrag) {
    auto& o = rt().CreateObject("Cta");
    o.SetActive(false);
    rt().CreateObject("Look", &o.GetTransform());
    auto* cta = o.AddComponent<CTAJoystickMove>();
    cta->ctaActiveOnThisScene = true;
    cta->activatesAfterTapToPlay = true;
    cta->gamePausedWhileCtaActive = true;
    o.SetActive(true);
    // Counted from before the overlay exists. The tap resumes the game and the call to action
    // pauses it again, so Paused() alone could not tell this from a tap that never resumed; a
    // count of 2 can.
    int pauses = 0;
    Keep(PauseState::OnPause.Add([&] { ++pauses; }));
    Overlay(0.f);
    input->RaiseOnStopInteracting();
    EXPECT_TRUE(cta->IsShown());
    EXPECT_TRUE(Paused()) << "the call to action holds the game";
    EXPECT_EQ(pauses, 2) << "the overlay's, then the call to action's";
    TapToPlay::OnTapToPlayDelayed.Invoke();
    EXPECT_EQ(pauses, 2) << "it comes up once";

    // The check runs on each move of the finger.
    Touch({540, 960}, true);
    // These drags of up to 46.5 pixels keep the magnitude below 0.5 and the call to action up;
    // those to 50 and 51 pixels further down bring it to 0.5 or more, which ends it and lifts the
    // pause.
    for (float dy : {45.f, 46.f, 46.5f}) Touch({540, 960 + dy});
    EXPECT_LT(manager->NormalizedDeltaMagnitude(), 0.5f);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(cta->IsShown());
    for (float dy : {50.f, 51.f}) Touch({540, 960 + dy});
    EXPECT_GE(manager->NormalizedDeltaMagnitude(), 0.5f);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(cta->IsShown());
}

TEST_F(OverlayTest, LevelButtonsRaiseTheirNotificationsAndAnUnknownActionIsLoggedWithoutAListener) {
    using Quenlo::Tillbrook::Visual::ELevelButtonActions;
    using Quenlo::Tillbrook::Visual::LevelButton;
    int next = 0, retry = 0;
    Keep(LevelButton::OnNextButtonPressed.Add([&] { ++next; }));
    Keep(LevelButton::OnRetryButtonPressed.Add([&] { ++retry; }));
    std::vector<engine::ui::Button*> buttons;
    // The 7 is cast to the enum to give a value the button does not handle. Retry and the unknown
    // button share the name Odd, but only the unknown one has action 7, so the logged line is its
    // own.
    for (auto action : {ELevelButtonActions::Next, ELevelButtonActions::Retry, static_cast<ELevelButtonActions>(7)}) {
        auto& o = rt().CreateObject(action == ELevelButtonActions::Next ? "Next" : "Odd");
        buttons.push_back(o.AddComponent<engine::ui::Button>());
        o.AddComponent<LevelButton>()->buttonAction = action;
    }
    rt().StepFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Odd: LevelButton has an unknown button action 7"));
    for (auto* b : buttons) b->Press();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(retry, 1);
}

TEST_F(OverlayTest, LevelLabelCountsFromOne) {
    auto* market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
    // The upgrade's level counts from 0, so level 2 reads as "Level 3".
    market->SetLevel(2);
    auto& o = rt().CreateObject("Level");
    auto* label = rt().CreateObject("Label", &o.GetTransform()).AddComponent<engine::ui::Text>();
    auto* indicator = o.AddComponent<LevelIndicator>();
    indicator->marketUpgrade.Reset(market);
    indicator->textLevel.Reset(label);
    rt().StepFrames(1);
    EXPECT_EQ(label->text, "Level 3");
    EXPECT_TRUE(indicator->IsShown());
}

}  // namespace
