// Network adapters: the hub asks one for readiness and shows, and it reports completions back to the hub.
// NoMonetization serves nothing; PVLMonetization forwards to the publisher's SDK.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/services/PublisherSdk.h"

namespace Quenlo::Monetizations {

class Monetization;
class InterstitialAd;
class RewardVideoAd;
class BannerAd;

class MonetizationMethod : public engine::DataAsset {
public:
    engine::Ref<Monetization> monetization;  // set by Init

    virtual bool CheckInterstitialAvailable() const = 0;
    virtual bool CheckRewardedVideoAvailable() const = 0;
    virtual bool CheckBannerAvailable() const = 0;
    virtual bool CallInterstitial(InterstitialAd*) { return false; }
    virtual bool CallRewardVideo(RewardVideoAd*) { return false; }
    virtual bool CallBanner(BannerAd*) { return false; }
    virtual bool HideBanner(BannerAd*) { return false; }
    virtual void Init(Monetization* hub);

    // Completion callbacks, forwarded to the hub.
    void InterstitialSuccess();
    void InterstitialFailed();
    void RewardVideoSuccess(bool hasEnded);
    void RewardVideoFailed(bool hasEnded);
    void RewardVideoEnded();
};

class NoMonetization : public MonetizationMethod {
public:
    bool CheckInterstitialAvailable() const override { return false; }
    bool CheckRewardedVideoAvailable() const override { return false; }
    bool CheckBannerAvailable() const override { return false; }
};

class PVLMonetization : public MonetizationMethod {
public:
    bool forceInterstital = false;

    bool CheckInterstitialAvailable() const override { return true; }
    bool CheckRewardedVideoAvailable() const override;
    bool CheckBannerAvailable() const override { return true; }
    bool CallInterstitial(InterstitialAd* ad) override;
    bool CallRewardVideo(RewardVideoAd* ad) override;

    static void Describe(engine::Schema<PVLMonetization>& s);
};

}  // namespace Quenlo::Monetizations
