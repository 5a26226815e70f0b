// Pause requests of cutscenes and intros, counted: the level pauses with the first request and resumes
// only when the last one ends. What sits below the cameras (the player's movement) hears cutscenes start
// and end here too.
#pragma once

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook::Cameras {

class VcamSimpleCutscene;

class CutscenePause {
public:
    // Raised by every cutscene just before its own class-wide start and end events.
    static inline engine::Event<VcamSimpleCutscene*> OnCutsceneStarted;
    static inline engine::Event<VcamSimpleCutscene*> OnCutsceneEnded;

    static void Hold();
    static void Release();
    static int Holders() { return holders; }

private:
    static inline int holders = 0;
};

}  // namespace Quenlo::Tillbrook::Cameras
