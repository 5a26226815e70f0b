/*
 * Claims a single static anchor at wake-up, then answers ad queries through it. The anchor that
 * wins in Awake stays across scene loads and initialises the hub it refers to. The static queries
 * go from the anchor to its hub, and most of them first require the hub to have an adapter, giving
 * false, null or an empty list otherwise.
 */
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Monetizations {

void MonetizationAnchor::Awake() {
    // A duplicate stops here, so it neither persists nor initialises its hub a second time.
    if (!SingletonCreated()) return;
    GetRuntime().KeepAcrossLoads(Owner());
    if (Monetization* hub = monetization.Get()) hub->Init();
}

bool MonetizationAnchor::SingletonCreated() {
    // An empty reference lets this anchor take over, and so does one that already points to this
    // anchor.
    if (MonetizationAnchor* current = instance.Get(); current && current != this) {
        GetRuntime().Destroy(this);
        return false;
    }
    instance.Reset(this);
    return true;
}

Monetization* MonetizationAnchor::GetMonetization() {
    MonetizationAnchor* anchor = instance.Get();
    return anchor ? anchor->monetization.Get() : nullptr;
}

bool MonetizationAnchor::IsMonetizationAnchorInvalid() {
    Monetization* hub = GetMonetization();
    return !hub || !hub->Method();
}

bool MonetizationAnchor::IsInterstitialAvailable() {
    // The validity test must come first: it keeps the call from going through a null hub.
    return !IsMonetizationAnchorInvalid() && GetMonetization()->IsInterstitialAvailable();
}
bool MonetizationAnchor::IsRewardedAvailable() {
    return !IsMonetizationAnchorInvalid() && GetMonetization()->IsRewardedAvailable();
}
bool MonetizationAnchor::IsBannerAvailable() {
    return !IsMonetizationAnchorInvalid() && GetMonetization()->IsBannerAvailable();
}
bool MonetizationAnchor::IsMonetizationEnabled() {
    return !IsMonetizationAnchorInvalid() && GetMonetization()->UseMonetization();
}
Ad* MonetizationAnchor::LastAd() { return IsMonetizationAnchorInvalid() ? nullptr : GetMonetization()->LastAd(); }
std::vector<engine::Ref<Ad>> MonetizationAnchor::Ads() {
    return IsMonetizationAnchorInvalid() ? std::vector<engine::Ref<Ad>>{} : GetMonetization()->Ads();
}
// Without an anchor nothing can be showing.
bool MonetizationAnchor::IsShowingAd() {
    // Needs only a hub, so it can still answer when there is no adapter.
    Monetization* hub = GetMonetization();
    return hub && hub->IsShowingAd();
}

void MonetizationAnchor::Describe(engine::Schema<MonetizationAnchor>& s) {
    s.Field("monetization", &MonetizationAnchor::monetization);
}

}  // namespace Quenlo::Monetizations

ENGINE_REGISTER_TYPE(Quenlo::Monetizations::MonetizationAnchor, "Quenlo.Monetizations.MonetizationAnchor",
                     engine::Behaviour)
