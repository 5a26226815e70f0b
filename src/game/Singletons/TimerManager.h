// The optional phase countdown: a timer with a counted stop that pause and resume move.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Singletons {

class TimerManager : public Quenlo::Utils::Singleton<TimerManager> {
public:
    static inline engine::Event<> OnTimerStarted;
    static inline engine::Event<> OnTimerEnded;
    static inline engine::Event<> OnTimerPaused;
    static inline engine::Event<> OnTimerUnpaused;
    static inline engine::Event<float, float> OnTimerChanged;  // new time, time change

    // All act on the instance; without one they do nothing and read 0 / not running.
    static void StartNewTimer(float timerSeconds);
    static float Timer();
    static void SetTimer(float value);
    static bool IsTimerRunning();
    static int32_t TimerRunningLock();
    static void SetTimerRunningLock(int32_t value);
    static void PauseTimer();
    static void UnpauseTimer();
    static void TestTimer();
    static TimerAndPhasesParameters& TimerPhaseParams();

    static void Describe(engine::Schema<TimerManager>& s);

protected:
    bool SetUp() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void Advance(EUpdateMethod method, float step);
    void HandlePause() { PauseTimer(); }
    void HandleResume() { UnpauseTimer(); }

    int32_t timerRunningLock = 1;
    float timer = 0.f;
};

}  // namespace Quenlo::Tillbrook::Singletons
