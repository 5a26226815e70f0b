// The ad hub on the simulated publisher SDK, anchored in the scene, with placements made on demand: ads that
// fill, fail or close come from the SDK stand-in as in the game.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Utils/Timers/Timer.h"

namespace adstest {

class AdHub {
public:
    // Ads are ready at once and complete inside their show call unless a test says otherwise.
    explicit AdHub(engine::Runtime& runtime) : rt(runtime) {
        hub = rt.CreateAsset<Quenlo::Monetizations::Monetization>("Hub");
        auto* adapter = rt.CreateAsset<Quenlo::Monetizations::PVLMonetization>("PVL");
        hub->Methods.push_back(
            {engine::Ref<Quenlo::Monetizations::MonetizationMethod>(adapter), engine::Platform::LinuxPlayer});
        auto& s = sdk().Settings();
        s.interstitialInterval = 0.f;
        for (auto* kind : {&s.rewardedVideo, &s.interstitial}) {
            kind->loadSeconds = 0.f;
            kind->showSeconds = 0.f;
        }
        auto& anchor = rt.CreateObject("Monetization");
        anchor.SetActive(false);
        anchor.AddComponent<Quenlo::Monetizations::MonetizationAnchor>()->monetization.Reset(hub);
        anchor.SetActive(true);  // initialises the hub
        Ready();
    }

    template <class T>
    T* Placement(const std::string& name, float cooldown = -1.f) {
        auto* ad = rt.CreateAsset<T>(name);
        ad->monetization.Reset(hub);
        if (cooldown >= 0.f) {
            auto* timer = rt.CreateAsset<Quenlo::Utils::CooldownTimer>(name + "Cooldown");
            timer->maxTime = cooldown;
            ad->timer.Reset(timer);
            ad->timersToResetOnEndAd.emplace_back(timer);
        }
        hub->ads.emplace_back(ad);
        return ad;
    }
    Quenlo::Monetizations::RewardVideoAd* Rewarded(const std::string& name, float cooldown = -1.f) {
        return Placement<Quenlo::Monetizations::RewardVideoAd>(name, cooldown);
    }
    Quenlo::Monetizations::InterstitialAd* Interstitial(const std::string& name, float cooldown = -1.f) {
        return Placement<Quenlo::Monetizations::InterstitialAd>(name, cooldown);
    }

    engine::SimulatedPublisherSdk& sdk() { return *engine::SimulatedPublisherSdk::Find(rt); }
    // Both kinds ready now.
    void Ready() {
        sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
        sdk().RequestLoad(engine::AdKind::Interstitial, true);
    }
    // The next rewarded video ends with this outcome.
    void NextVideo(engine::AdOutcome outcome) { sdk().Settings().rewardedVideo.outcome = outcome; }
    void NoFill() {
        auto& s = sdk().Settings();
        s.rewardedVideo.fills = s.interstitial.fills = false;
    }

    engine::Runtime& rt;
    Quenlo::Monetizations::Monetization* hub = nullptr;
};

}  // namespace adstest
