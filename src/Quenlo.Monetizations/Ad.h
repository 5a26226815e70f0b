// An ad placement: one authored asset per place in the game where an ad can appear, with its cooldown,
// switch and events. Consumers call TryCall and grant rewards in OnSuccess, which always comes before
// OnEnd. Notifications come in three layers: instance event, class-wide event with the placement, list.
#pragma once

#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Timers/Timer.h"

namespace Quenlo::Monetizations {

class Monetization;

class Ad : public engine::DataAsset {
public:
    using AdEvent = engine::Event<Ad*>;

    engine::Ref<Monetization> monetization;
    engine::Ref<Quenlo::Utils::CooldownTimer> timer;
    std::vector<engine::Ref<Quenlo::Utils::CooldownTimer>> timersToResetOnEndAd;
    bool pauseGameOnAd = false;
    bool enabled = true;

    static inline AdEvent OnAnyCall;
    static inline AdEvent OnAnyCallFail;
    static inline AdEvent OnAnyStart;
    static inline AdEvent OnAnySuccess;
    static inline AdEvent OnAnyFail;
    static inline AdEvent OnAnyEnd;

    engine::Event<> OnCall;
    engine::Event<> OnCallFail;
    engine::Event<> OnStart;
    engine::Event<> OnSuccess;
    engine::Event<> OnFail;
    engine::Event<> OnEnd;

    engine::AuthoredEvent<> OnStartEditorEvent;
    engine::AuthoredEvent<> OnSuccessEditorEvent;
    engine::AuthoredEvent<> OnFailEditorEvent;
    engine::AuthoredEvent<> OnEndEditorEvent;
    engine::AuthoredEvent<> OnCallEditorEvent;
    engine::AuthoredEvent<> OnCallFailEditorEvent;

    // Whether the network can serve this kind of ad now.
    virtual bool IsAvailableOnSDK() const = 0;
    // The hub's show request for this kind; whether it was accepted.
    virtual bool Show() = 0;

    // Enabled, timer finished, no ad showing and the network ready, tested in this order.
    bool IsAvailable() const;
    bool IsTimerFinished() const;
    bool IsEnabled() const { return enabled; }
    Quenlo::Utils::CooldownTimer* Timer() const { return timer.Get(); }
    Monetization* GetMonetization() const { return monetization.Get(); }

    // Call() when enabled and the cooldown has passed; else false without any event.
    bool TryCall();
    bool Call();
    void ResetTimers();
    void OnInitMonetizations() { ResetTimers(); }

    // The notification steps, called by the hub.
    void StartAd();
    void SuccessAd();
    void FailAd();
    void EndAd();

    static void Describe(engine::Schema<Ad>& s);

protected:
    bool LogAds() const;

private:
    // Authored lists call methods without a result.
    void TryCallFromList() { TryCall(); }
    float timeScaleBeforeAd = 1.f;
    bool pausedGame = false;
};

}  // namespace Quenlo::Monetizations
