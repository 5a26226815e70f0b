// A countdown component: counts `time` down each frame while enabled, with play, pause, resume and time-out
// notifications in three layers, and an optional restart after each time-out (`loop`).
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

class CooldownTimerBehaviour : public engine::Behaviour {
public:
    float time = 0.f;
    float speed = 1.f;
    bool playOnStart = true;
    bool loop = false;
    bool unscaledTime = false;

    engine::AuthoredEvent<> onPlayEvent;
    engine::AuthoredEvent<> onTimeOutEvent;
    engine::AuthoredEvent<> onResumeEvent;
    engine::AuthoredEvent<> onPauseEvent;

    engine::Event<> OnPlay;
    engine::Event<> OnTimeOut;
    engine::Event<> OnResume;
    engine::Event<> OnPause;

    static inline engine::Event<CooldownTimerBehaviour*> OnAnyPlay;
    static inline engine::Event<CooldownTimerBehaviour*> OnAnyTimeOut;
    static inline engine::Event<CooldownTimerBehaviour*> OnAnyResume;
    static inline engine::Event<CooldownTimerBehaviour*> OnAnyPause;

    virtual bool IsFinished() const { return remainingTime <= 0.f; }
    // Playing means counting: the component is enabled.
    bool IsPlaying() const { return Enabled(); }
    float MaxTime() const { return time; }
    // May be slightly below 0 after a time-out.
    float RemainingTime() const { return remainingTime; }

    void Play() { Play(time); }
    // Sets the count; a paused timer stays paused until Resume.
    void Play(float runTime);
    void Pause();
    void Resume();
    // Ends the run now, with the time-out notifications (and a new run with `loop`).
    void Stop();
    // Times out when the count reaches 0, also when it had run out before.
    void Decrease(float amount);
    void Increase(float amount) { remainingTime += amount; }
    // The length of later runs; the running count is unchanged.
    void SetTime(float newTime) { time = newTime; }
    void SetSpeed(float newSpeed) { speed = newSpeed; }

    static void Describe(engine::Schema<CooldownTimerBehaviour>& s);

protected:
    void Start() override;
    void Update() override;

private:
    void TimeOut();
    float remainingTime = 0.f;
};

}  // namespace Quenlo::Utils
