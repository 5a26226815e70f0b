/*
 * Runs the intro as a timed routine and tells other objects when it starts and ends. Start
 * launches Intro, which may take a pause, shows the camera and the visual, and finishes in
 * EndIntro. OnDisable takes the same exit when the intro is cut short. The two small behaviours
 * below react to the static start and end events.
 */
#include "src/game/Cameras/IntroVcam.h"

#include "engine/core/Types.h"
#include "src/game/CutscenePause.h"

namespace Quenlo::Tillbrook::Cameras {

void IntroVcam::Start() { StartRoutine(Intro()); }

// Waits run on the unscaled clock, so a pause that stops game time cannot hold the intro forever.
engine::Routine IntroVcam::Intro() {
    co_await engine::NextFrame{};
    // The component may have been disabled during the waited frame. OnDisable does nothing while
    // playing is false, so this check is what keeps the intro from starting.
    if (!Enabled()) co_return;
    playing = true;
    if (pausesGameDuringIntro) {
        // Records that this intro took a hold, so EndIntro releases exactly that one even if
        // pausesGameDuringIntro changes meanwhile.
        holdsPause = true;
        CutscenePause::Hold();
    }
    if (auto* vcam = RequiredComponent()) vcam->SetEnabled(true);
    OnIntroStarted.Invoke();
    if (auto* visual = introVisual.Get()) visual->SetActive(true);
    // This wait is how long the camera stays on. With introStartDelay 2 and timeToEndIntro 1, the
    // camera goes off after 2 seconds and the intro ends after 3.
    co_await engine::UnscaledSeconds{introStartDelay};
    if (auto* vcam = RequiredComponent()) vcam->SetEnabled(false);
    co_await engine::UnscaledSeconds{timeToEndIntro};
    EndIntro();
}

void IntroVcam::EndIntro() {
    // Cleared first, so a listener of OnIntroEnded that disables this component does not end the
    // intro a second time.
    playing = false;
    if (auto* visual = introVisual.Get()) visual->SetActive(false);
    if (holdsPause) {
        holdsPause = false;
        CutscenePause::Release();
    }
    OnIntroEnded.Invoke();
}

// An intro cut short gives back its camera, pause and hidden objects.
void IntroVcam::OnDisable() {
    if (!playing) return;
    // The routine must stop before EndIntro, or it would later reach its own EndIntro call and
    // announce the end twice.
    StopAllRoutines();
    if (auto* vcam = RequiredComponent()) vcam->SetEnabled(false);
    EndIntro();
}

void IntroVcam::Describe(engine::Schema<IntroVcam>& s) {
    s.Field("pausesGameDuringIntro", &IntroVcam::pausesGameDuringIntro)
        .Field("introStartDelay", &IntroVcam::introStartDelay)
        .Field("timeToEndIntro", &IntroVcam::timeToEndIntro)
        .Field("introVisual", &IntroVcam::introVisual);
}

void HidesDuringIntroCutscene::Awake() {
    // Subscribed from Awake until destruction, not per enabling: Hide deactivates this very
    // object, which must still hear the end event to show itself again.
    IntroVcam::OnIntroStarted.Add(this, &HidesDuringIntroCutscene::Hide);
    IntroVcam::OnIntroEnded.Add(this, &HidesDuringIntroCutscene::Show);
}

void HidesDuringIntroCutscene::OnDestroy() {
    IntroVcam::OnIntroStarted.Remove(this, &HidesDuringIntroCutscene::Hide);
    IntroVcam::OnIntroEnded.Remove(this, &HidesDuringIntroCutscene::Show);
}

// Passes the static events on to this object's authored ones. They carry no sender, so it reacts
// to whichever IntroVcam is playing.
void IntroCutsceneEvents::Awake() {
    IntroVcam::OnIntroStarted.Add(this, &IntroCutsceneEvents::Started);
    IntroVcam::OnIntroEnded.Add(this, &IntroCutsceneEvents::Ended);
}

void IntroCutsceneEvents::OnDestroy() {
    IntroVcam::OnIntroStarted.Remove(this, &IntroCutsceneEvents::Started);
    IntroVcam::OnIntroEnded.Remove(this, &IntroCutsceneEvents::Ended);
}

void IntroCutsceneEvents::Describe(engine::Schema<IntroCutsceneEvents>& s) {
    s.Field("onIntroStarted", &IntroCutsceneEvents::onIntroStarted)
        .Field("onIntroEnded", &IntroCutsceneEvents::onIntroEnded);
}

}  // namespace Quenlo::Tillbrook::Cameras

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::IntroVcam, "Quenlo.Tillbrook.Cameras.IntroVcam", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::HidesDuringIntroCutscene,
                     "Quenlo.Tillbrook.Cameras.HidesDuringIntroCutscene", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::IntroCutsceneEvents, "Quenlo.Tillbrook.Cameras.IntroCutsceneEvents",
                     engine::Behaviour)
