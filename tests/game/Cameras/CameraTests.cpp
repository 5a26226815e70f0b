// The camera manager's one enabled camera, cutscenes and their pauses, the focus shot, the intro and the zoom,
// on a small scene of virtual cameras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/Cameras/FocusVcamBehavior.h"
#include "src/game/Cameras/IntroVcam.h"
#include "src/game/Cameras/VcamAimers.h"
#include "src/game/Cameras/VcamSimpleCutscene.h"
#include "src/game/Cameras/ZoomVcamBehavior.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Singletons/CameraManager.h"

namespace {

using namespace Quenlo::Tillbrook::Cameras;
using Quenlo::Levels::PauseState;
using Quenlo::Levels::ResumeState;
using Quenlo::Tillbrook::Singletons::CameraManager;
using Quenlo::Utils::States::StateMachineAnchor;

class CameraTest : public engine::testing::RuntimeTest {
protected:
    // At 50 frames a second a step of 2.6 s takes 130 frames. A wait can overrun by part of a
    // frame, so the steps below go a little past the moment they test.
    static constexpr double kFrame = 1.0 / 50.0;

    CameraTest() {
        rt().CreateScene("Cameras");
        auto& main = rt().CreateObject("Main Camera");
        main.SetTag("MainCamera");
        main.AddComponent<engine::Camera>();
    }
    ~CameraTest() override {
        // OnCameraToggled is static and outlives the fixture, while the handlers capture this;
        // left in place they would write into a destroyed test.
        for (auto token : toggledTokens) CameraManager::OnCameraToggled.Remove(token);
    }

    engine::VirtualCamera* Vcam(const std::string& name, bool enabled) {
        auto& object = rt().CreateObject(name);
        auto* vcam = object.AddComponent<engine::VirtualCamera>();
        vcam->SetEnabled(enabled);
        return vcam;
    }

    CameraManager& Manager(bool withDefault = true) {
        auto& object = rt().CreateObject("CameraManager");
        // The object is inactive until defaultVcam is set, because the manager looks for it when
        // it is enabled. The listener is added after that, so toggled lists the switches made
        // later and not what the manager does on starting.
        object.SetActive(false);
        auto* manager = object.AddComponent<CameraManager>();
        if (withDefault) manager->defaultVcam.Reset(defaultVcam);
        object.SetActive(true);
        toggledTokens.push_back(
            CameraManager::OnCameraToggled
                .Add([this](engine::VirtualCamera* vcam) { toggled.push_back(vcam->Owner().Name()); })
                .Release());
        return *manager;
    }

    // A level state machine whose pause, with `stopsClock`, sets the time scale to 0.
    void LevelStates(bool stopsClock) {
        using Quenlo::Utils::States::State;
        auto* machine = rt().CreateAsset<Quenlo::Utils::States::StateMachine>("Levels");
        auto* pause = rt().CreateAsset<PauseState>("Pause");
        pause->changeTimeScale = stopsClock;
        for (State* state :
             {static_cast<State*>(rt().CreateAsset<ResumeState>("Resume")), static_cast<State*>(pause)}) {
            // The link is made in both directions, the state knowing its machine and the machine
            // listing its state. The anchor in the scene then makes the machine reachable for the
            // static calls of StateMachineAnchor. Tests go on to activate ResumeState themselves,
            // as no starting state is chosen here.
            state->machine = machine;
            machine->states.emplace_back(state);
        }
        rt().CreateObject("Anchor").AddComponent<StateMachineAnchor>()->machines.emplace_back(machine);
    }

    VcamSimpleCutscene& Cutscene(const std::vector<engine::VirtualCamera*>& cameras) {
        auto& object = rt().CreateObject("Cutscene");
        auto* cutscene = object.AddComponent<VcamSimpleCutscene>();
        for (auto* vcam : cameras) cutscene->orderedListOfVcams.push_back({engine::Ref<engine::VirtualCamera>(vcam)});
        return *cutscene;
    }

    std::vector<std::string> Enabled(const std::vector<engine::VirtualCamera*>& cameras) {
        std::vector<std::string> names;
        for (auto* vcam : cameras)
            if (vcam->Enabled()) names.push_back(vcam->Owner().Name());
        return names;
    }

    engine::VirtualCamera* defaultVcam = Vcam("Default", true);
    std::vector<std::string> toggled;
    std::vector<engine::EventToken> toggledTokens;
};

TEST_F(CameraTest, TheManagerKeepsOneManagedCameraEnabledAndAnnouncesEverySwitch) {
    auto* a = Vcam("A", false);
    auto* b = Vcam("B", false);
    Manager();
    const std::vector<engine::VirtualCamera*> all = {defaultVcam, a, b};
    EXPECT_EQ(CameraManager::ActiveVcam(), defaultVcam);

    CameraManager::SetActiveVcam(a);
    EXPECT_EQ(Enabled(all), (std::vector<std::string>{"A"}));
    CameraManager::SetActiveVcam(b);
    EXPECT_EQ(Enabled(all), (std::vector<std::string>{"B"}));
    CameraManager::SetActiveVcam(b);  // the same one again: off, on, announced
    CameraManager::SetActiveVcam(nullptr);
    EXPECT_EQ(Enabled(all), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(CameraManager::ActiveVcam(), defaultVcam);
    // Four switches, four entries: repeating B is announced again, and null is announced as the
    // default camera it falls back to.
    EXPECT_EQ(toggled, (std::vector<std::string>{"A", "B", "B", "Default"}));
}

TEST_F(CameraTest, WithoutADefaultCameraTheManagerSaysSoAndSkipsSwitches) {
    auto* a = Vcam("A", false);
    Manager(false);
    EXPECT_TRUE(log.Contains("CameraManager's CameraManager has no defaultVcam"));
    // With no default camera to return to, the switch is dropped whole: A stays off and nothing is
    // announced.
    CameraManager::SetActiveVcam(a);
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(toggled.empty());
    log.Clear();
}

TEST_F(CameraTest, ACutsceneOfTwoCamerasPausesShowsEachThenTheDefaultAndEndsAfterSixSeconds) {
    // The timings must be the same with the clock stopped, which holds only if the cutscene waits
    // on unscaled time; a scaled wait would not advance once the pause sets the time scale to 0.
    for (bool stopsClock : {false, true}) {
        SCOPED_TRACE(stopsClock ? "pause stops the clock" : "logical pause");
        // Restart begins a new run for this pass, so the scene, the cameras and the level states
        // are built again and the defaultVcam member is pointed at the new camera.
        Restart();
        rt().CreateScene("Cameras");
        defaultVcam = Vcam("Default", true);
        auto* a = Vcam("A", false);
        auto* b = Vcam("B", false);
        Manager();
        LevelStates(stopsClock);
        StateMachineAnchor::Active<ResumeState>();
        auto& cutscene = Cutscene({a, b});
        std::vector<std::string> events;
        cutscene.OnCutsceneStarted.Add(&cutscene.Owner(), [&] { events.push_back("started"); });
        cutscene.OnCutsceneEnded.Add(&cutscene.Owner(), [&] { events.push_back("ended"); });
        rt().StepFrames(1, kFrame);

        cutscene.StartCutscene();
        EXPECT_TRUE(StateMachineAnchor::IsActive<PauseState>());
        EXPECT_EQ(engine::Time::TimeScale(), stopsClock ? 0.f : 1.f);
        EXPECT_TRUE(a->Enabled());
        // Two shots of 2.5 s and one second on the default camera make 6 s. The steps look just
        // past the joints: at 2.6 s B is on, at 5.1 s the default camera, and at 6.1 s the
        // cutscene is over.
        rt().StepSeconds(2.6, kFrame);
        EXPECT_TRUE(b->Enabled());
        EXPECT_FALSE(a->Enabled());
        rt().StepSeconds(2.5, kFrame);
        EXPECT_TRUE(defaultVcam->Enabled());
        EXPECT_TRUE(cutscene.IsPlayingCutscene()) << "a second on the default camera still";
        rt().StepSeconds(1.0, kFrame);
        EXPECT_FALSE(cutscene.IsPlayingCutscene());
        EXPECT_FALSE(StateMachineAnchor::IsActive<PauseState>());
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));

        cutscene.StartCutscene();  // once only
        EXPECT_FALSE(cutscene.IsPlayingCutscene());
    }
}

TEST_F(CameraTest, ARestartEndsTheRunningCutsceneAndTheLastOfTwoPausesResumes) {
    auto* a = Vcam("A", false);
    Manager();
    LevelStates(true);
    StateMachineAnchor::Active<ResumeState>();
    auto& first = Cutscene({a});
    first.onlyPlaysOnce = false;
    auto& second = Cutscene({a});
    // The longer delay makes the second cutscene outlast the first. Counted from the restart, the
    // first takes 2.5 + 1 = 3.5 s and is over at the 4 s check, while the second still runs; at 7
    // s both have ended. The game resumes when the last holder lets go of the pause, not the
    // first.
    second.delayBeforeBackToPlayer = 4.f;
    int ends = 0;
    first.OnCutsceneEnded.Add(&first.Owner(), [&] { ++ends; });

    first.StartCutscene();
    rt().StepSeconds(1.0, kFrame);
    first.StartCutscene();  // ends the run, starts over
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(first.IsPlayingCutscene());
    second.StartCutscene();
    rt().StepSeconds(4.0, kFrame);
    EXPECT_FALSE(first.IsPlayingCutscene());
    EXPECT_TRUE(second.IsPlayingCutscene());
    EXPECT_TRUE(StateMachineAnchor::IsActive<PauseState>()) << "the second cutscene still holds the pause";
    rt().StepSeconds(3.0, kFrame);
    EXPECT_FALSE(StateMachineAnchor::IsActive<PauseState>());
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(CameraTest, ACutsceneCutShortGivesBackItsPauseAndEnds) {
    auto* a = Vcam("A", false);
    Manager();
    LevelStates(true);
    StateMachineAnchor::Active<ResumeState>();
    auto& cutscene = Cutscene({a});
    int anyEnded = 0;
    VcamSimpleCutscene::OnAnyCutsceneEnded.Add(&cutscene.Owner(), [&](VcamSimpleCutscene*) { ++anyEnded; });
    cutscene.StartCutscene();
    rt().StepSeconds(0.5, kFrame);
    // Half a second in, the cutscene is far from its end, so the event and the resumed clock come
    // from switching its object off. Otherwise the game would stay paused with nothing left to
    // resume it.
    cutscene.Owner().SetActive(false);
    EXPECT_EQ(anyEnded, 1);
    EXPECT_FALSE(StateMachineAnchor::IsActive<PauseState>());
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(CameraTest, AFocusAimsItsCameraForItsCutsceneAndLetsGoAfter) {
    auto& object = rt().CreateObject("Focus");
    object.SetActive(false);
    auto* vcam = object.AddComponent<engine::VirtualCamera>();
    vcam->SetEnabled(false);
    auto* cutscene = object.AddComponent<VcamSimpleCutscene>();
    // The second value is the shot's length. 2 s plus the second on the default camera makes 3 s,
    // so the step of 3.5 s below is past the end.
    cutscene->orderedListOfVcams.push_back({engine::Ref<engine::VirtualCamera>(vcam), 2.f});
    cutscene->pausesGameDuringCutscene = false;
    object.AddComponent<FocusVcamBehavior>()->focusVcam.Reset(vcam);
    object.SetActive(true);
    Manager();
    auto& target = rt().CreateObject("Target");
    int started = 0, ended = 0;
    FocusVcamBehavior::OnStartedFocus.Add(&target, [&] { ++started; });
    FocusVcamBehavior::OnEndedFocus.Add(&target, [&] { ++ended; });

    FocusVcamBehavior::PutInFocus(target.GetTransform());
    EXPECT_EQ(vcam->Follow(), &target.GetTransform());
    EXPECT_EQ(vcam->LookAt(), &target.GetTransform());
    EXPECT_TRUE(vcam->Enabled());
    EXPECT_EQ(started, 1);
    rt().StepSeconds(3.5, kFrame);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(vcam->Follow(), nullptr);
    EXPECT_EQ(CameraManager::ActiveVcam(), defaultVcam);
}

TEST_F(CameraTest, AnIntroShowsItsCameraThenLeavesTimeForTheViewToReturn) {
    LevelStates(true);
    StateMachineAnchor::Active<ResumeState>();
    auto& object = rt().CreateObject("Intro");
    object.SetActive(false);
    auto* vcam = object.AddComponent<engine::VirtualCamera>();
    vcam->SetEnabled(false);
    auto* intro = object.AddComponent<IntroVcam>();
    intro->introStartDelay = 2.f;
    intro->timeToEndIntro = 1.f;
    intro->pausesGameDuringIntro = true;
    auto& hidden = rt().CreateObject("Hud");
    // Added before the intro is activated, so it is listening when the intro starts. The object it
    // hides is its own, and it must still react to the end of the intro while inactive.
    hidden.AddComponent<HidesDuringIntroCutscene>();
    object.SetActive(true);

    // Three frames, 0.06 s, let the intro start. The camera is on for introStartDelay, 2 s, and
    // timeToEndIntro adds 1 s for the view to return: at 2.06 s the camera is off but the intro
    // still plays, at 3.06 s it has ended. Both waits pass with the time scale at 0, so they run
    // on unscaled time.
    rt().StepFrames(3, kFrame);
    EXPECT_TRUE(vcam->Enabled());
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "the pause stops the game clock; the intro still ends";
    rt().StepSeconds(2.0, kFrame);
    EXPECT_FALSE(vcam->Enabled());
    EXPECT_TRUE(intro->IsPlayingIntro());
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FALSE(intro->IsPlayingIntro());
    EXPECT_TRUE(hidden.ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(CameraTest, AZoomDuringAZoomIsIgnored) {
    auto& object = rt().CreateObject("Zoom");
    auto* vcam = object.AddComponent<engine::VirtualCamera>();
    vcam->SetEnabled(false);
    auto* zoom = object.AddComponent<ZoomVcamBehavior>();
    Manager();
    zoom->DoZoom();
    rt().StepSeconds(2.0, kFrame);
    // The first zoom is 2 s old. Had this call restarted it, the default camera would not be back
    // 1.1 s later, and toggled would hold a second Zoom.
    zoom->DoZoom();
    EXPECT_EQ(toggled, (std::vector<std::string>{"Zoom"}));
    rt().StepSeconds(1.1, kFrame);
    EXPECT_EQ(CameraManager::ActiveVcam(), defaultVcam);
    EXPECT_EQ(toggled, (std::vector<std::string>{"Zoom", "Default"}));
}

TEST_F(CameraTest, TheCleaningCameraIsOnExactlyWhileThePlayerCleans) {
    using Quenlo::Tillbrook::Interactables::DirtClumpBehavior;
    auto& object = rt().CreateObject("Cleaning");
    auto* vcam = object.AddComponent<engine::VirtualCamera>();
    vcam->SetEnabled(false);
    // Switches the camera on its own object directly from the two static cleaning events; no
    // CameraManager takes part here.
    object.AddComponent<Quenlo::Tillbrook::Cameras::VcamActivateDuringCleaning>();
    DirtClumpBehavior::OnPlayerCleaning.Invoke();
    EXPECT_TRUE(vcam->Enabled());
    DirtClumpBehavior::OnPlayerStoppedCleaning.Invoke();
    EXPECT_FALSE(vcam->Enabled());
}

TEST_F(CameraTest, GroundAxesDoNotDependOnTheCamerasPitch) {
    auto* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    engine::Vec3 f60, r60, f30, r30;
    // Two pitches at the same heading of 35 degrees must give equal axes. A forward vector that
    // was flattened but not scaled back to length 1 would be cos 60 = 0.5 long in the first case
    // and cos 30 = 0.87 in the second, so the comparison would fail.
    main->Owner().GetTransform().SetEulerAngles({60.f, 35.f, 0.f});
    CameraManager::GetCameraVectors(f60, r60);
    main->Owner().GetTransform().SetEulerAngles({30.f, 35.f, 0.f});
    CameraManager::GetCameraVectors(f30, r30);
    EXPECT_NEAR(glm::length(f60 - f30), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(r60 - r30), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(f60), 1.f, 1e-5f);
    EXPECT_NEAR(f60.y, 0.f, 1e-6f);
}

}  // namespace
