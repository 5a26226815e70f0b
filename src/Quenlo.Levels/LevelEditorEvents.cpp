/*
 * Forwards five class-wide level state events to the component's own authored lists, so that
 * whatever is wired to a list runs when the matching state raises its event. Awake subscribes and
 * keeps one token per event, and OnDestroy hands each token back to the event it came from.
 */
#include "src/Quenlo.Levels/LevelEditorEvents.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Levels/LevelStates.h"

namespace Quenlo::Levels::Utils {

void LevelEditorEvents::Awake() {
    start = StartState::OnStart.Add(this, [this] { OnStartLevel.Invoke(); });
    win = WinState::OnWin.Add(this, [this] { OnWinLevel.Invoke(); });
    lose = LoseState::OnLose.Add(this, [this] { OnLoseLevel.Invoke(); });
    paused = PauseState::OnPause.Add(this, [this] { OnPaused.Invoke(); });
    resumed = ResumeState::OnResume.Add(this, [this] { OnResumed.Invoke(); });
}

// The events are static and the lambdas capture this, so the subscriptions are taken back before
// the component goes away.
void LevelEditorEvents::OnDestroy() {
    StartState::OnStart.Remove(start);
    WinState::OnWin.Remove(win);
    LoseState::OnLose.Remove(lose);
    PauseState::OnPause.Remove(paused);
    ResumeState::OnResume.Remove(resumed);
}

void LevelEditorEvents::Describe(engine::Schema<LevelEditorEvents>& s) {
    s.Field("OnStartLevel", &LevelEditorEvents::OnStartLevel)
        .Field("OnWinLevel", &LevelEditorEvents::OnWinLevel)
        .Field("OnLoseLevel", &LevelEditorEvents::OnLoseLevel)
        .Field("OnPaused", &LevelEditorEvents::OnPaused)
        .Field("OnResumed", &LevelEditorEvents::OnResumed);
}

}  // namespace Quenlo::Levels::Utils

ENGINE_REGISTER_TYPE(Quenlo::Levels::Utils::LevelEditorEvents, "Quenlo.Levels.Utils.LevelEditorEvents",
                     engine::Behaviour)
