// The ad hub: holds the placements, picks the network adapter of the running platform, tracks the
// placement being shown and turns the adapter's completions into the placement's events.
#pragma once

#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/services/Application.h"
#include "src/Quenlo.Monetizations/Ad.h"

namespace Quenlo::Monetizations {

class MonetizationMethod;
class InterstitialAd;
class RewardVideoAd;
class BannerAd;

class Monetization : public engine::DataAsset {
public:
    using AdEvent = Ad::AdEvent;

    struct SDKEntry {
        engine::Ref<MonetizationMethod> method;
        engine::Platform platform = engine::Platform::Android;
        static void Describe(engine::Schema<SDKEntry>& s);
    };

    std::vector<SDKEntry> Methods;
    bool useMonetization = true;
    std::vector<engine::Ref<Ad>> ads;
    bool logAds = false;
    bool ignoreAds = false;
    engine::Ref<Ad> lastAd;    // run-time
    bool isShowingAd = false;  // run-time

    static inline engine::Event<> OnShowingAd;
    static inline engine::Event<> OnHideAd;
    static inline AdEvent OnAnyAdStarted;
    static inline AdEvent OnAnyAdSuccess;
    static inline AdEvent OnAnyAdFail;
    static inline AdEvent OnAnyAdEnded;
    engine::AuthoredEvent<> OnAnyAdStartedEditorEvent;
    engine::AuthoredEvent<> OnAnyAdSuccessEditorEvent;
    engine::AuthoredEvent<> OnAnyAdFailEditorEvent;
    engine::AuthoredEvent<> OnAnyAdEndedEditorEvent;

    // The adapter of the first entry for the running platform, searched at every read.
    MonetizationMethod* Method() const;
    bool UseMonetization() const;
    void SetUseMonetization(bool use) { useMonetization = use; }
    bool IsInterstitialAvailable() const;
    bool IsRewardedAvailable() const;
    bool IsBannerAvailable() const;
    const std::vector<engine::Ref<Ad>>& Ads() const { return ads; }
    Ad* LastAd() const { return lastAd.Get(); }
    bool IsShowingAd() const { return isShowingAd; }
    bool LogAds() const { return logAds; }
    void SetLogAds(bool log) { logAds = log; }
    bool IgnoreAds() const { return ignoreAds; }
    void SetIgnoreAds(bool ignore) { ignoreAds = ignore; }

    void Init();
    // Placements of exactly that type, in list order; the interstitials include the rewarded ones.
    std::vector<RewardVideoAd*> GetRewardedAds() const;
    std::vector<InterstitialAd*> GetInterstitialAds() const;
    std::vector<InterstitialAd*> GetRewardedInterstitialAds() const;

    bool CallInterstitial(InterstitialAd* ad);
    bool CallRewardVideo(RewardVideoAd* ad);
    bool CallBanner(BannerAd* ad);
    bool HideBanner(BannerAd* ad);

    // Completion steps.
    void AdStarted(Ad* ad);
    void AdSuccess(bool hasEnded);
    void AdFailed(bool hasEnded);
    void AdEnded();
    void ShowAd();
    void HideAd();

    static void Describe(engine::Schema<Monetization>& s);

private:
    template <class Request>
    bool ShowRequest(Ad* ad, Request request);
    // A completion that the adapter reports inside its show call waits until the call has returned, so
    // that an accepted ad is recorded as shown before it ends.
    enum class Completion { Success, Failed, Ended };
    void Report(Completion step, bool hasEnded);
    // `detached`: a completion of a refused request, which must not end an ad already on screen.
    void Complete(Ad* ad, Completion step, bool hasEnded, bool detached);
    struct Deferred {
        Completion step;
        bool hasEnded;
    };
    bool requesting = false;
    std::vector<Deferred> deferred;
};

}  // namespace Quenlo::Monetizations
