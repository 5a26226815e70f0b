// The new-market intro: shows its own virtual camera for a while when the market starts, optionally with the
// level paused, then lets the view return to the other cameras.
#pragma once

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/RequiresComponent.h"

namespace Quenlo::Tillbrook::Cameras {

class IntroVcam : public Quenlo::Utils::RequiresComponent<engine::VirtualCamera> {
public:
    bool pausesGameDuringIntro = false;
    float introStartDelay = 0.f;
    float timeToEndIntro = 0.f;
    engine::Ref<engine::SceneObject> introVisual;

    static inline engine::Event<> OnIntroStarted;
    static inline engine::Event<> OnIntroEnded;

    bool IsPlayingIntro() const { return playing; }

    static void Describe(engine::Schema<IntroVcam>& s);

protected:
    void Start() override;
    void OnDisable() override;

    engine::Routine Intro();
    void EndIntro();

    bool playing = false;
    bool holdsPause = false;
};

// Hides its own object while an intro plays.
class HidesDuringIntroCutscene : public engine::Behaviour {
public:
    static void Describe(engine::Schema<HidesDuringIntroCutscene>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;
    void Hide() { Owner().SetActive(false); }
    void Show() { Owner().SetActive(true); }
};

// Authored calls on the intro's start and end.
class IntroCutsceneEvents : public engine::Behaviour {
public:
    engine::AuthoredEvent<> onIntroStarted;
    engine::AuthoredEvent<> onIntroEnded;

    static void Describe(engine::Schema<IntroCutsceneEvents>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Started() { onIntroStarted.Invoke(); }
    void Ended() { onIntroEnded.Invoke(); }
};

}  // namespace Quenlo::Tillbrook::Cameras
