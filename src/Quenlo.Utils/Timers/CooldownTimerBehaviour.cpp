/*
 * Counts a remaining time down in Update and reports each change to instance listeners, then
 * class-wide ones, then editor-wired ones. Update, Stop and Decrease all end a run through
 * TimeOut, which starts the next run when loop is set. Pause and Resume work by switching the
 * component's enabled flag, so the remaining time survives a pause.
 */
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"

#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void CooldownTimerBehaviour::Start() {
    if (playOnStart) Play(time);
}

void CooldownTimerBehaviour::Update() {
    // A finished count stops here, otherwise the time-out would be raised again every frame.
    if (remainingTime <= 0.f) return;
    const float step = unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // With speed 2, a 0.5 s frame takes 1 s off the count.
    remainingTime -= step * speed;
    if (remainingTime <= 0.f) TimeOut();
}

void CooldownTimerBehaviour::Play(float runTime) {
    // Set before the notifications, so handlers already read the new count.
    remainingTime = runTime;
    OnPlay.Invoke();
    OnAnyPlay.Invoke(this);
    onPlayEvent.Invoke();
}

void CooldownTimerBehaviour::Pause() {
    SetEnabled(false);
    OnPause.Invoke();
    OnAnyPause.Invoke(this);
    onPauseEvent.Invoke();
}

void CooldownTimerBehaviour::Resume() {
    SetEnabled(true);
    OnResume.Invoke();
    OnAnyResume.Invoke(this);
    onResumeEvent.Invoke();
}

void CooldownTimerBehaviour::Stop() {
    remainingTime = 0.f;
    TimeOut();
}

void CooldownTimerBehaviour::Decrease(float amount) {
    remainingTime -= amount;
    if (remainingTime <= 0.f) TimeOut();
}

void CooldownTimerBehaviour::TimeOut() {
    OnTimeOut.Invoke();
    OnAnyTimeOut.Invoke(this);
    onTimeOutEvent.Invoke();
    // Restarting comes last, so with loop set a run that a handler began with another length is
    // replaced by one of full time. Any overshoot is dropped: a count of -0.1 restarts at time,
    // not at time - 0.1.
    if (loop) Play(time);
}

void CooldownTimerBehaviour::Describe(engine::Schema<CooldownTimerBehaviour>& s) {
    s.Field("time", &CooldownTimerBehaviour::time)
        .Field("speed", &CooldownTimerBehaviour::speed)
        .Field("playOnStart", &CooldownTimerBehaviour::playOnStart)
        .Field("loop", &CooldownTimerBehaviour::loop)
        .Field("unscaledTime", &CooldownTimerBehaviour::unscaledTime)
        .Field("onPlayEvent", &CooldownTimerBehaviour::onPlayEvent)
        .Field("onTimeOutEvent", &CooldownTimerBehaviour::onTimeOutEvent)
        .Field("onResumeEvent", &CooldownTimerBehaviour::onResumeEvent)
        .Field("onPauseEvent", &CooldownTimerBehaviour::onPauseEvent);
    // Play is overloaded, so the cast is needed to pick the version without arguments.
    s.Method("Play", static_cast<void (CooldownTimerBehaviour::*)()>(&CooldownTimerBehaviour::Play))
        .Method("Pause", &CooldownTimerBehaviour::Pause)
        .Method("Resume", &CooldownTimerBehaviour::Resume)
        .Method("Stop", &CooldownTimerBehaviour::Stop)
        .Method("SetTime", &CooldownTimerBehaviour::SetTime)
        .Method("SetSpeed", &CooldownTimerBehaviour::SetSpeed);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::CooldownTimerBehaviour, "Quenlo.Utils.CooldownTimerBehaviour", engine::Behaviour)
