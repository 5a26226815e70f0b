/*
 * Counts overlapping pause requests and changes the level's state only when the count leaves or
 * reaches zero.
 */
#include "src/game/CutscenePause.h"

#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"

namespace Quenlo::Tillbrook::Cameras {

using Quenlo::Utils::States::StateMachineAnchor;

void CutscenePause::Hold() {
    if (holders++ == 0) StateMachineAnchor::Active<Levels::PauseState>();
}

void CutscenePause::Release() {
    // A surplus release is ignored, so the count cannot go negative.
    if (holders <= 0) return;
    if (--holders == 0) StateMachineAnchor::Active<Levels::ResumeState>();
}

}  // namespace Quenlo::Tillbrook::Cameras
