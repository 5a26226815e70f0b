/*
 * Connects the ad kinds to the monetization hub. The availability and show methods look up the
 * placement's hub and forward to the hub method of their kind, which lets Ad::Call work through
 * the virtual IsAvailableOnSDK and Show without knowing the kind. A placement without a hub is
 * unavailable, and its show and hide requests return false. Reward videos also have events for an
 * offer, its refusal and its acceptance.
 */
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/BannerAd.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"

namespace Quenlo::Monetizations {

namespace {
Monetization* Hub(const Ad& ad) { return ad.GetMonetization(); }
}  // namespace

bool InterstitialAd::IsAvailableOnSDK() const {
    Monetization* hub = Hub(*this);
    return hub && hub->IsInterstitialAvailable();
}

bool InterstitialAd::Show() {
    Monetization* hub = Hub(*this);
    // The placement goes along with the request, so the hub can send the start and completion
    // steps back to it.
    return hub && hub->CallInterstitial(this);
}

void InterstitialAd::Describe(engine::Schema<InterstitialAd>& s) { s.Field("isRewarded", &InterstitialAd::isRewarded); }

bool RewardVideoAd::IsAvailableOnSDK() const {
    Monetization* hub = Hub(*this);
    return hub && hub->IsRewardedAvailable();
}

bool RewardVideoAd::Show() {
    Monetization* hub = Hub(*this);
    return hub && hub->CallRewardVideo(this);
}

// Offer, Refused and Accept only raise events; accepting does not show the ad, which still takes
// TryCall or Call. The authored list runs before the class-wide event here, the other way round
// from the steps in Ad.
void RewardVideoAd::Offer() {
    OnOffer.Invoke();
    OnOfferEditorEvent.Invoke();
    OnAnyOffer.Invoke(this);
}

void RewardVideoAd::Refused() {
    OnRefused.Invoke();
    OnRefusedEditorEvent.Invoke();
    OnAnyRefused.Invoke(this);
}

void RewardVideoAd::Accept() {
    OnAccept.Invoke();
    OnAcceptEditorEvent.Invoke();
    OnAnyAccept.Invoke(this);
}

void RewardVideoAd::Describe(engine::Schema<RewardVideoAd>& s) {
    s.Field("OnOfferEditorEvent", &RewardVideoAd::OnOfferEditorEvent)
        .Field("OnRefusedEditorEvent", &RewardVideoAd::OnRefusedEditorEvent)
        .Field("OnAcceptEditorEvent", &RewardVideoAd::OnAcceptEditorEvent)
        .Method("Offer", &RewardVideoAd::Offer)
        .Method("Refused", &RewardVideoAd::Refused)
        .Method("Accept", &RewardVideoAd::Accept);
}

bool BannerAd::IsAvailableOnSDK() const {
    Monetization* hub = Hub(*this);
    return hub && hub->IsBannerAvailable();
}

bool BannerAd::Show() {
    Monetization* hub = Hub(*this);
    // The hub's CallBanner does not go through AdStarted, so showing a banner does not itself set
    // isShowingAd.
    return hub && hub->CallBanner(this);
}

bool BannerAd::Hide() {
    Monetization* hub = Hub(*this);
    return hub && hub->HideBanner(this);
}

}  // namespace Quenlo::Monetizations

ENGINE_REGISTER_TYPE(Quenlo::Monetizations::InterstitialAd, "Quenlo.Monetizations.InterstitialAd",
                     Quenlo::Monetizations::Ad)
ENGINE_REGISTER_TYPE(Quenlo::Monetizations::RewardVideoAd, "Quenlo.Monetizations.RewardVideoAd",
                     Quenlo::Monetizations::Ad)
ENGINE_REGISTER_TYPE(Quenlo::Monetizations::BannerAd, "Quenlo.Monetizations.BannerAd", Quenlo::Monetizations::Ad)
