// The scene component that initialises the ad hub once per run and gives static access to it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Monetizations/Monetization.h"

namespace Quenlo::Monetizations {

class MonetizationAnchor : public engine::Behaviour {
public:
    engine::Ref<Monetization> monetization;

    static Monetization* GetMonetization();
    // No hub, or no adapter for the running platform.
    static bool IsMonetizationAnchorInvalid();
    static bool IsMonetizationAnchorValid() { return !IsMonetizationAnchorInvalid(); }
    static bool IsInterstitialAvailable();
    static bool IsRewardedAvailable();
    static bool IsBannerAvailable();
    static bool IsMonetizationEnabled();
    static Ad* LastAd();
    static std::vector<engine::Ref<Ad>> Ads();
    static bool IsShowingAd();

    static void Describe(engine::Schema<MonetizationAnchor>& s);

protected:
    void Awake() override;
    // False for a second anchor, which removes itself.
    bool SingletonCreated();

private:
    static inline engine::Ref<MonetizationAnchor> instance;
};

}  // namespace Quenlo::Monetizations
