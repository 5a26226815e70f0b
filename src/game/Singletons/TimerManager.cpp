/*
 * Counts down the phase timer and announces its start, change, pause and end. StartNewTimer clears
 * the lock and sets the time, Advance takes off a step while the lock is 0 or below, and SetTimer
 * turns a time that has run out into a stop and an OnTimerEnded event.
 */
#include "src/game/Singletons/TimerManager.h"

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Singletons {

bool TimerManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    // One stop is held from the beginning, so nothing counts until StartNewTimer clears it.
    timerRunningLock = 1;
    Quenlo::Levels::PauseState::OnPause.Add(this, &TimerManager::HandlePause);
    Quenlo::Levels::ResumeState::OnResume.Add(this, &TimerManager::HandleResume);
    return true;
}

void TimerManager::OnDestroy() {
    Quenlo::Levels::PauseState::OnPause.Remove(this, &TimerManager::HandlePause);
    Quenlo::Levels::ResumeState::OnResume.Remove(this, &TimerManager::HandleResume);
}

void TimerManager::StartNewTimer(float timerSeconds) {
    auto* manager = Instance();
    if (!manager) return;
    manager->timerRunningLock = 0;
    SetTimer(timerSeconds);
    OnTimerStarted.Invoke();
}

float TimerManager::Timer() {
    auto* manager = Instance();
    return manager ? manager->timer : 0.f;
}

void TimerManager::SetTimer(float value) {
    auto* manager = Instance();
    if (!manager) return;
    if (value > 0.f) {
        // A positive time leaves the lock alone, so setting it does not start a stopped timer.
        manager->timer = value;
        return;
    }
    manager->timer = 0.f;
    // The stop is added before the event because a listener may start the next timer inside it.
    // Added afterwards, it would halt that new timer.
    manager->timerRunningLock += 1;
    OnTimerEnded.Invoke();
}

bool TimerManager::IsTimerRunning() {
    auto* manager = Instance();
    return manager && manager->timerRunningLock <= 0;
}

int32_t TimerManager::TimerRunningLock() {
    auto* manager = Instance();
    return manager ? manager->timerRunningLock : 0;
}

void TimerManager::SetTimerRunningLock(int32_t value) {
    if (auto* manager = Instance()) manager->timerRunningLock = value;
}

void TimerManager::PauseTimer() {
    auto* manager = Instance();
    if (!manager) return;
    // Stops are counted: two pauses take a running timer from 0 to 2, and it runs again after the
    // second unpause. A finished timer at 1 goes to 2 and back to 1, so pause and resume do not
    // revive it.
    manager->timerRunningLock += 1;
    OnTimerPaused.Invoke();
}

void TimerManager::UnpauseTimer() {
    auto* manager = Instance();
    if (!manager) return;
    manager->timerRunningLock -= 1;
    OnTimerUnpaused.Invoke();
}

void TimerManager::TestTimer() { StartNewTimer(5.f); }

TimerAndPhasesParameters& TimerManager::TimerPhaseParams() {
    return SceneParameters::GetSceneParameters().timerAndPhasesParameters;
}

void TimerManager::Update() { Advance(EUpdateMethod::PerFrame, engine::Time::DeltaTime()); }
void TimerManager::LateUpdate() { Advance(EUpdateMethod::PerFrameLate, engine::Time::DeltaTime()); }
void TimerManager::FixedUpdate() { Advance(EUpdateMethod::PerPhysicsStep, engine::Time::FixedDeltaTime()); }

void TimerManager::Advance(EUpdateMethod method, float step) {
    // All three engine callbacks arrive here; only the one chosen in the tuning passes, or the
    // time would be taken off more than once.
    if (TimerPhaseParams().timerUpdateMethod != method) return;
    if (timerRunningLock > 0) return;
    SetTimer(timer - step);
    // Reads the time again after SetTimer. If 0.01 s is left and the step is 0.02, the timer ends,
    // and a listener that starts 60 s makes this event report 60.
    OnTimerChanged.Invoke(Timer(), step);
}

void TimerManager::Describe(engine::Schema<TimerManager>&) {}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::TimerManager, "Quenlo.Tillbrook.Singletons.TimerManager",
                     Quenlo::Utils::SingletonBase)
