/*
 * Carries an ad placement from request to end. TryCall checks the switch and the cooldown, Call
 * announces the request and passes it to the kind's Show, and the hub reports back through
 * StartAd, SuccessAd or FailAd, and EndAd. A pause taken in StartAd is remembered in pausedGame
 * and timeScaleBeforeAd until EndAd undoes it.
 */
#include "src/Quenlo.Monetizations/Ad.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/Monetization.h"

namespace Quenlo::Monetizations {

bool Ad::IsAvailable() const {
    if (!enabled || !IsTimerFinished()) return false;
    Monetization* hub = monetization.Get();
    // A placement without a hub passes this test; the ad kinds then answer false in
    // IsAvailableOnSDK.
    if (hub && hub->isShowingAd) return false;
    return IsAvailableOnSDK();
}

bool Ad::IsTimerFinished() const {
    auto* t = timer.Get();
    // No timer means no cooldown, so the placement counts as ready.
    return !t || t->IsFinished();
}

bool Ad::TryCall() {
    if (!enabled || !IsTimerFinished()) return false;
    return Call();
}

bool Ad::Call() {
    // Raised for each attempt, so OnCall comes before OnCallFail as well as before a show.
    OnCall.Invoke();
    OnAnyCall.Invoke(this);
    OnCallEditorEvent.Invoke();
    if (IsAvailableOnSDK()) {
        if (LogAds()) engine::Log::Info("Monetization: " + Name() + " shown!");
        return Show();
    }
    if (LogAds()) engine::Log::Info("Monetization: " + Name() + " is not available");
    OnCallFail.Invoke();
    OnAnyCallFail.Invoke(this);
    OnCallFailEditorEvent.Invoke();
    return false;
}

void Ad::ResetTimers() {
    for (auto& ref : timersToResetOnEndAd) {
        auto* t = ref.Get();
        if (!t) continue;
        t->ResetTimer();
        engine::Log::Info("Reset timer: " + t->Name());
    }
}

void Ad::StartAd() {
    // The pausedGame test stops a second StartAd from saving the 0 set by the first. With a scale
    // of 0.5, EndAd then restores 0.5 and not 0.
    if (pauseGameOnAd && !pausedGame) {
        // The end puts back the scale the game had, so an ad over a paused game leaves it paused.
        timeScaleBeforeAd = engine::Time::TimeScale();
        pausedGame = true;
        engine::Time::SetTimeScale(0.f);
    }
    OnStart.Invoke();
    OnAnyStart.Invoke(this);
    OnStartEditorEvent.Invoke();
}

void Ad::SuccessAd() {
    if (LogAds()) engine::Log::Info("Monetization: " + Name() + " success!");
    OnSuccess.Invoke();
    OnAnySuccess.Invoke(this);
    OnSuccessEditorEvent.Invoke();
}

void Ad::FailAd() {
    if (LogAds()) engine::Log::Info("Monetization: " + Name() + " fail!");
    OnFail.Invoke();
    OnAnyFail.Invoke(this);
    OnFailEditorEvent.Invoke();
}

void Ad::EndAd() {
    // Tests pausedGame, not pauseGameOnAd, so the scale comes back even if the setting changed
    // during the ad, and an end without a start leaves time alone.
    if (pausedGame) {
        pausedGame = false;
        engine::Time::SetTimeScale(timeScaleBeforeAd);
    }
    OnEnd.Invoke();
    OnAnyEnd.Invoke(this);
    OnEndEditorEvent.Invoke();
    // The timers restart after the end events, so OnEnd listeners still see them as they were.
    ResetTimers();
}

bool Ad::LogAds() const {
    Monetization* hub = monetization.Get();
    return hub && hub->logAds;
}

void Ad::Describe(engine::Schema<Ad>& s) {
    s.Field("monetization", &Ad::monetization)
        .Field("timer", &Ad::timer)
        .Field("timersToResetOnEndAd", &Ad::timersToResetOnEndAd)
        .Field("pauseGameOnAd", &Ad::pauseGameOnAd)
        .Field("enabled", &Ad::enabled)
        .Field("OnStartEditorEvent", &Ad::OnStartEditorEvent)
        .Field("OnSuccessEditorEvent", &Ad::OnSuccessEditorEvent)
        .Field("OnFailEditorEvent", &Ad::OnFailEditorEvent)
        .Field("OnEndEditorEvent", &Ad::OnEndEditorEvent)
        .Field("OnCallEditorEvent", &Ad::OnCallEditorEvent)
        .Field("OnCallFailEditorEvent", &Ad::OnCallFailEditorEvent)
        .Method("TryCall", &Ad::TryCallFromList)
        .Method("ResetTimers", &Ad::ResetTimers);
}

}  // namespace Quenlo::Monetizations

ENGINE_REGISTER_TYPE(Quenlo::Monetizations::Ad, "Quenlo.Monetizations.Ad", engine::DataAsset)
