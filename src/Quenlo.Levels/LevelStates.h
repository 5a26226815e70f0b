// The level states of the game's state machine: start, win, lose, next level, pause and resume, each with
// its class-wide event. Pausing and resuming go through StateMachineAnchor::Active<PauseState>() and
// Active<ResumeState>().
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/StateMachine/State.h"

namespace Quenlo::Levels {

class LoadedState : public Quenlo::Utils::States::State {
protected:
    void OnEnter() override {}
    void OnExit() override {}
};

class StartState : public Quenlo::Utils::States::State {
public:
    static inline engine::Event<> OnStart;

protected:
    void OnEnter() override { OnStart.Invoke(); }
    void OnExit() override {}
};

class WinState : public Quenlo::Utils::States::State {
public:
    static inline engine::Event<> OnWin;

protected:
    void OnEnter() override { OnWin.Invoke(); }
    void OnExit() override {}
};

class LoseState : public Quenlo::Utils::States::State {
public:
    static inline engine::Event<> OnLose;

protected:
    void OnEnter() override { OnLose.Invoke(); }
    void OnExit() override {}
};

// Raises OnNext, then moves the level upgrade up one level.
class NextLevelState : public Quenlo::Utils::States::State {
public:
    static inline engine::Event<> OnNext;
    engine::Ref<Quenlo::Upgrades::Upgrade> levelUpgrade;

    static void Describe(engine::Schema<NextLevelState>& s);

protected:
    void OnEnter() override;
    void OnExit() override {}
};

// With changeTimeScale the time scale is exactly 0 while paused and exactly 1 after; the game keeps it off
// and pauses logically (OnPause, OnResume, IsActive<PauseState>()).
class PauseState : public Quenlo::Utils::States::State {
public:
    static inline engine::Event<> OnPause;
    bool changeTimeScale = false;

    static void Describe(engine::Schema<PauseState>& s);

protected:
    void OnEnter() override;
    void OnExit() override;
};

class ResumeState : public Quenlo::Utils::States::State {
public:
    static inline engine::Event<> OnResume;

protected:
    void OnEnter() override { OnResume.Invoke(); }
    void OnExit() override {}
};

}  // namespace Quenlo::Levels
