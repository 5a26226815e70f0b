// Pause requests of cutscenes and intros, counted: the level pauses with the first request and resumes
// only when the last one ends.
#pragma once

namespace Quenlo::Tillbrook::Cameras {

class CutscenePause {
public:
    static void Hold();
    static void Release();
    static int Holders() { return holders; }

private:
    static inline int holders = 0;
};

}  // namespace Quenlo::Tillbrook::Cameras
