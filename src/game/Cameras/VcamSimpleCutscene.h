// A camera cutscene: an ordered list of virtual cameras shown for set times, optionally with the level
// paused, then back to the default camera.
#pragma once

#include <vector>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "src/game/ColliderHelper.h"

namespace Quenlo::Tillbrook::Cameras {

class VcamSimpleCutscene : public engine::Behaviour {
public:
    struct CutsceneCamera {
        engine::Ref<engine::VirtualCamera> vcam;
        float delayBeforeNextCam = 2.5f;
        static void Describe(engine::Schema<CutsceneCamera>& s);
    };

    bool onlyPlaysOnce = true;
    bool pausesGameDuringCutscene = true;
    float delayBeforeBackToPlayer = 1.f;
    engine::Ref<ColliderHelper> startCutsceneTrigger;
    std::vector<CutsceneCamera> orderedListOfVcams;

    engine::Event<> OnCutsceneStarted;
    engine::Event<> OnCutsceneEnded;
    static inline engine::Event<VcamSimpleCutscene*> OnAnyCutsceneStarted;
    static inline engine::Event<VcamSimpleCutscene*> OnAnyCutsceneEnded;

    bool IsPlayingCutscene() const { return playing; }
    bool HasPlayedCutscene() const { return hasPlayedCutscene; }

    void StartCutscene();
    void StartCutscene(engine::Collider* c);
    // Stops a running cutscene: gives back its pause and raises the end events.
    void EndCutscene();

    static void Describe(engine::Schema<VcamSimpleCutscene>& s);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Routine CutsceneRoutine();
    void Finish();

    bool hasPlayedCutscene = false;
    bool playing = false;
    bool holdsPause = false;
    engine::RoutineHandle cutscene;
};

}  // namespace Quenlo::Tillbrook::Cameras
