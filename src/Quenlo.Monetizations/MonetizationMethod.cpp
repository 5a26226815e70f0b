/*
 * Passes ad requests to the publisher's SDK and turns the outcomes it reports into success or
 * failure calls on the hub. Init must store the hub first, because without one the forwarding
 * methods drop the outcome silently. A show call returns the SDK's immediate answer, while the
 * outcome arrives later through the callback.
 */
#include "src/Quenlo.Monetizations/MonetizationMethod.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"

namespace Quenlo::Monetizations {

void MonetizationMethod::Init(Monetization* hub) { monetization.Reset(hub); }

// The hub handlers are shared with rewarded videos and take the same flag; interstitials pass true
// in both cases.
void MonetizationMethod::InterstitialSuccess() {
    if (Monetization* hub = monetization.Get()) hub->AdSuccess(true);
}
void MonetizationMethod::InterstitialFailed() {
    if (Monetization* hub = monetization.Get()) hub->AdFailed(true);
}
void MonetizationMethod::RewardVideoSuccess(bool hasEnded) {
    if (Monetization* hub = monetization.Get()) hub->AdSuccess(hasEnded);
}
void MonetizationMethod::RewardVideoFailed(bool hasEnded) {
    if (Monetization* hub = monetization.Get()) hub->AdFailed(hasEnded);
}
void MonetizationMethod::RewardVideoEnded() {
    if (Monetization* hub = monetization.Get()) hub->AdEnded();
}

// With no SDK present there is no rewarded video to offer, so the answer is false.
bool PVLMonetization::CheckRewardedVideoAvailable() const {
    engine::PublisherSdk* sdk = engine::PublisherSdk::CurrentOrNull();
    return sdk && sdk->IsRewardedVideoReady();
}

bool PVLMonetization::CallInterstitial(InterstitialAd* ad) {
    engine::PublisherSdk* sdk = engine::PublisherSdk::CurrentOrNull();
    // False without an SDK means no callback follows.
    if (!sdk) return false;
    // Only an interstitial seen to the end succeeds; one closed early or failed does not, and a rewarded
    // one whose outcome the network does not say grants nothing.
    const bool rewarded = ad && ad->isRewarded;
    // The callback can run after this adapter is gone, so it captures a reference and tests it
    // instead of using a raw this.
    engine::Ref<PVLMonetization> self(this);
    return sdk->ShowInterstitial(
        [self, rewarded](engine::AdOutcome outcome) {
            PVLMonetization* adapter = self.Get();
            if (!adapter) return;
            // Completed succeeds for both kinds. Unknown succeeds for a plain interstitial but
            // fails for a rewarded one, and any other outcome fails.
            if (outcome == engine::AdOutcome::Completed || (outcome == engine::AdOutcome::Unknown && !rewarded))
                adapter->InterstitialSuccess();
            else
                adapter->InterstitialFailed();
        },
        -1.f, forceInterstital);
}

bool PVLMonetization::CallRewardVideo(RewardVideoAd*) {
    engine::PublisherSdk* sdk = engine::PublisherSdk::CurrentOrNull();
    if (!sdk) return false;
    engine::Ref<PVLMonetization> self(this);
    return sdk->ShowRewardedVideo([self](engine::AdOutcome outcome) {
        PVLMonetization* adapter = self.Get();
        if (!adapter) return;
        // Stricter than the plain interstitial: Unknown counts as a failure here, so a reward
        // needs a confirmed completion.
        if (outcome == engine::AdOutcome::Completed)
            adapter->RewardVideoSuccess(true);
        else
            adapter->RewardVideoFailed(true);
    });
}

void PVLMonetization::Describe(engine::Schema<PVLMonetization>& s) {
    s.Field("forceInterstital", &PVLMonetization::forceInterstital);
}

}  // namespace Quenlo::Monetizations

ENGINE_REGISTER_TYPE(Quenlo::Monetizations::MonetizationMethod, "Quenlo.Monetizations.MonetizationMethod",
                     engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Monetizations::NoMonetization, "Quenlo.Monetizations.NoMonetization",
                     Quenlo::Monetizations::MonetizationMethod)
ENGINE_REGISTER_TYPE(Quenlo::Monetizations::PVLMonetization, "Quenlo.Monetizations.PVLMonetization",
                     Quenlo::Monetizations::MonetizationMethod)
