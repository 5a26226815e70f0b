/*
 * Holds the state code that does more than raise one event, and registers the level states as
 * types. NextLevelState raises an upgrade's level on entry, and PauseState can stop engine time
 * from its entry to its exit.
 */
#include "src/Quenlo.Levels/LevelStates.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Levels {

void NextLevelState::OnEnter() {
    // Listeners of OnNext run before the level goes up, and they run even when no upgrade is set.
    OnNext.Invoke();
    if (auto* upgrade = levelUpgrade.Get())
        upgrade->IncreaseLevel();
    else
        engine::Log::Error("NextLevelState '{}' has no level upgrade to raise", Name());
}

void NextLevelState::Describe(engine::Schema<NextLevelState>& s) {
    s.Field("levelUpgrade", &NextLevelState::levelUpgrade);
}

void PauseState::OnEnter() {
    // The scale changes before the event, so with changeTimeScale on, OnPause listeners already
    // find time stopped.
    if (changeTimeScale) engine::Time::SetTimeScale(0.f);
    OnPause.Invoke();
}

void PauseState::OnExit() {
    if (changeTimeScale) engine::Time::SetTimeScale(1.f);
}

void PauseState::Describe(engine::Schema<PauseState>& s) { s.Field("changeTimeScale", &PauseState::changeTimeScale); }

}  // namespace Quenlo::Levels

using Quenlo::Utils::States::State;
ENGINE_REGISTER_TYPE(Quenlo::Levels::LoadedState, "Quenlo.Levels.LoadedState", State)
ENGINE_REGISTER_TYPE(Quenlo::Levels::StartState, "Quenlo.Levels.StartState", State)
ENGINE_REGISTER_TYPE(Quenlo::Levels::WinState, "Quenlo.Levels.WinState", State)
ENGINE_REGISTER_TYPE(Quenlo::Levels::LoseState, "Quenlo.Levels.LoseState", State)
ENGINE_REGISTER_TYPE(Quenlo::Levels::NextLevelState, "Quenlo.Levels.NextLevelState", State)
ENGINE_REGISTER_TYPE(Quenlo::Levels::PauseState, "Quenlo.Levels.PauseState", State)
ENGINE_REGISTER_TYPE(Quenlo::Levels::ResumeState, "Quenlo.Levels.ResumeState", State)
