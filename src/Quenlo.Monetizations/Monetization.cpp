/*
 * Passes ad requests to the running platform's adapter and turns its answers into placement and
 * hub events. Interstitials and reward videos go through ShowRequest, which records an accepted ad
 * in lastAd by way of AdStarted. Completions enter at Report and are applied by Complete, which
 * clears lastAd once the ad has ended; those arriving during the adapter's show call wait in
 * deferred until it returns. Banners skip this path and go straight to the adapter. The FPS
 * counter stops at a request and continues on completion or refusal, unless another ad is on
 * screen.
 */
#include "src/Quenlo.Monetizations/Monetization.h"

#include <typeinfo>
#include <utility>

#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/BannerAd.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Utils/Diagnostics/FPSCounter.h"

namespace Quenlo::Monetizations {

using Quenlo::Utils::FPS::FPSCounter;

MonetizationMethod* Monetization::Method() const {
    const auto platform = engine::Application::CurrentPlatform();
    for (auto& entry : Methods)
        if (entry.platform == platform) return entry.method.Get();
    return nullptr;
}

bool Monetization::UseMonetization() const { return useMonetization && Method(); }

bool Monetization::IsInterstitialAvailable() const {
    return UseMonetization() && Method()->CheckInterstitialAvailable();
}
bool Monetization::IsRewardedAvailable() const { return UseMonetization() && Method()->CheckRewardedVideoAvailable(); }
bool Monetization::IsBannerAvailable() const { return UseMonetization() && Method()->CheckBannerAvailable(); }

void Monetization::Init() {
    if (MonetizationMethod* method = Method()) method->Init(this);
    isShowingAd = false;
    lastAd.Reset();
    // This resets the timers in each placement's timersToResetOnEndAd; its own cooldown timer is
    // reset only if some list holds it.
    for (auto& ad : ads)
        if (Ad* a = ad.Get()) a->ResetTimers();
}

namespace {
template <class T>
std::vector<T*> OfExactType(const std::vector<engine::Ref<Ad>>& ads, bool rewardedOnly = false) {
    std::vector<T*> out;
    for (auto& ref : ads) {
        Ad* ad = ref.Get();
        // Comparing typeid leaves out classes derived from T, which a dynamic_cast would let in,
        // and makes the static_cast below valid.
        if (!ad || typeid(*ad) != typeid(T)) continue;
        auto* typed = static_cast<T*>(ad);
        // Only InterstitialAd has isRewarded, so for other types the test must be dropped at
        // compile time.
        if constexpr (std::is_same_v<T, InterstitialAd>)
            if (rewardedOnly && !typed->isRewarded) continue;
        out.push_back(typed);
    }
    return out;
}
}  // namespace

std::vector<RewardVideoAd*> Monetization::GetRewardedAds() const { return OfExactType<RewardVideoAd>(ads); }
std::vector<InterstitialAd*> Monetization::GetInterstitialAds() const { return OfExactType<InterstitialAd>(ads); }
std::vector<InterstitialAd*> Monetization::GetRewardedInterstitialAds() const {
    return OfExactType<InterstitialAd>(ads, true);
}

template <class Request>
bool Monetization::ShowRequest(Ad* ad, Request request) {
    FPSCounter::Stop();
    if (!UseMonetization()) {
        // With monetization off the placement succeeds and ends at once, without a start. lastAd
        // is set first because Report takes the placement from it.
        lastAd.Reset(ad);
        AdSuccess(true);
        return true;
    }
    bool result = true;
    std::vector<Deferred> early;
    // With ignoreAds the adapter is not asked and result stays true, so the ad starts below and is
    // completed at the end of the method.
    if (!ignoreAds) {
        requesting = true;
        result = request(*Method());
        requesting = false;
        // The queue is emptied before the replay, so a listener that makes a new request does not
        // meet old entries.
        early = std::exchange(deferred, {});
    }
    // If the adapter reports success without an end, then the end, and returns true, the placement
    // gets StartAd, SuccessAd and EndAd in that order.
    if (result) AdStarted(ad);
    // What the adapter reported inside its call belongs to this request: to the ad now shown, or, when
    // the request was refused, to no placement, leaving an ad already on screen alone.
    for (auto& d : early) Complete(result ? lastAd.Get() : nullptr, d.step, d.hasEnded, !result);
    // A refused request covers nothing, so the meter runs again unless another ad is on screen.
    if (!result && !isShowingAd) FPSCounter::Continue();
    if (ignoreAds) AdSuccess(true);
    return result;
}

bool Monetization::CallInterstitial(InterstitialAd* ad) {
    return ShowRequest(ad, [ad](MonetizationMethod& m) { return m.CallInterstitial(ad); });
}

bool Monetization::CallRewardVideo(RewardVideoAd* ad) {
    return ShowRequest(ad, [ad](MonetizationMethod& m) { return m.CallRewardVideo(ad); });
}

bool Monetization::CallBanner(BannerAd* ad) {
    // A banner that is not really requested still reports true, but raises no events.
    if (!UseMonetization() || ignoreAds) return true;
    return Method()->CallBanner(ad);
}

bool Monetization::HideBanner(BannerAd* ad) {
    // ignoreAds is not tested here, so a banner shown before it was switched on can still be
    // hidden.
    if (!UseMonetization()) return true;
    return Method()->HideBanner(ad);
}

void Monetization::AdStarted(Ad* ad) {
    if (ad) ad->StartAd();
    OnAnyAdStarted.Invoke(ad);
    OnAnyAdStartedEditorEvent.Invoke();
    // Recorded after the start events, so their listeners still read the previous lastAd.
    lastAd.Reset(ad);
    ShowAd();
}

void Monetization::AdSuccess(bool hasEnded) { Report(Completion::Success, hasEnded); }
void Monetization::AdFailed(bool hasEnded) { Report(Completion::Failed, hasEnded); }
void Monetization::AdEnded() { Report(Completion::Ended, true); }

void Monetization::Report(Completion step, bool hasEnded) {
    if (requesting) {
        deferred.push_back({step, hasEnded});
        return;
    }
    Complete(lastAd.Get(), step, hasEnded, false);
}

void Monetization::Complete(Ad* ad, Completion step, bool hasEnded, bool detached) {
    // True when a refused request reports while another ad is shown: the hub events go out with a
    // null placement, but the counter, lastAd and isShowingAd stay as they are.
    const bool otherAdOnScreen = detached && lastAd;
    if (!otherAdOnScreen) FPSCounter::Continue();
    if (step == Completion::Success) {
        if (ad) ad->SuccessAd();
        OnAnyAdSuccess.Invoke(ad);
        OnAnyAdSuccessEditorEvent.Invoke();
    } else if (step == Completion::Failed) {
        if (ad) ad->FailAd();
        OnAnyAdFail.Invoke(ad);
        OnAnyAdFailEditorEvent.Invoke();
    }
    // AdSuccess(false) stops here and keeps lastAd, so a later AdEnded still finds the placement;
    // AdSuccess(true) does both steps in one call.
    if (!hasEnded) return;
    if (ad) ad->EndAd();
    OnAnyAdEnded.Invoke(ad);
    OnAnyAdEndedEditorEvent.Invoke();
    if (otherAdOnScreen) return;
    HideAd();
    // Cleared last, so listeners of the end and hide events can still read which ad it was.
    lastAd.Reset();
}

void Monetization::ShowAd() {
    OnShowingAd.Invoke();
    isShowingAd = true;
}

void Monetization::HideAd() {
    // The flag changes after the event, so OnHideAd listeners do not yet see it cleared.
    OnHideAd.Invoke();
    isShowingAd = false;
}

void Monetization::SDKEntry::Describe(engine::Schema<SDKEntry>& s) {
    s.Field("method", &SDKEntry::method).Field("platform", &SDKEntry::platform);
}

void Monetization::Describe(engine::Schema<Monetization>& s) {
    // lastAd and isShowingAd are not listed, being run-time state that Init resets.
    s.Field("Methods", &Monetization::Methods)
        .Field("useMonetization", &Monetization::useMonetization)
        .Field("ads", &Monetization::ads)
        .Field("logAds", &Monetization::logAds)
        .Field("ignoreAds", &Monetization::ignoreAds)
        .Field("OnAnyAdStartedEditorEvent", &Monetization::OnAnyAdStartedEditorEvent)
        .Field("OnAnyAdSuccessEditorEvent", &Monetization::OnAnyAdSuccessEditorEvent)
        .Field("OnAnyAdFailEditorEvent", &Monetization::OnAnyAdFailEditorEvent)
        .Field("OnAnyAdEndedEditorEvent", &Monetization::OnAnyAdEndedEditorEvent);
}

}  // namespace Quenlo::Monetizations

ENGINE_REGISTER_TYPE(Quenlo::Monetizations::Monetization, "Quenlo.Monetizations.Monetization", engine::DataAsset)
