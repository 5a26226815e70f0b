// The ad policy's opening trigger: the market leaving Closed requests the open-market interstitial at
// once, unless the main tutorial is not done, the trigger is switched off, or the rewarded interstitial
// is available instead.
#include <gtest/gtest.h>

#include "../MarketFixture.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace {

using engine::PublisherRequest;
using Quenlo::Monetizations::InterstitialAd;
using Quenlo::Tillbrook::Ads::MonetizationHelper;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;

class MonetizationHelperTest : public markettest::MarketTest {
protected:
    MonetizationHelperTest() {
        hub = rt().CreateAsset<Quenlo::Monetizations::Monetization>("Hub");
        auto* adapter = rt().CreateAsset<Quenlo::Monetizations::PVLMonetization>("PVL");
        hub->Methods.push_back(
            {engine::Ref<Quenlo::Monetizations::MonetizationMethod>(adapter), engine::Platform::LinuxPlayer});
        openMarket = Placement("OpenMarket");
        rewarded = Placement("RewardedInterstitial");
        rewarded->isRewarded = true;
        hub->Init();
        sdk().Settings().interstitial.showSeconds = 0.f;
        sdk().RequestLoad(engine::AdKind::Interstitial, true);
        tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Main");
        tutorial->steps.emplace_back(rt().CreateAsset<Quenlo::Tutorials::Step>("Only"));
    }

    InterstitialAd* Placement(const std::string& name) {
        auto* ad = rt().CreateAsset<InterstitialAd>(name);
        ad->monetization.Reset(hub);
        hub->ads.emplace_back(ad);
        return ad;
    }
    engine::SimulatedPublisherSdk& sdk() { return *engine::SimulatedPublisherSdk::Find(rt()); }

    Quenlo::Monetizations::Monetization* hub = nullptr;
    InterstitialAd* openMarket = nullptr;
    InterstitialAd* rewarded = nullptr;
    Quenlo::Tutorials::Tutorial* tutorial = nullptr;
};

TEST_F(MonetizationHelperTest, OpeningRequestsTheOpenMarketInterstitialOnlyWhenEverythingAllowsIt) {
    struct Case {
        const char* what;
        EMarketPhase left;
        bool tutorialDone, triggerOn, ignoreTriggers, rewardedAvailable;
        size_t shown;
    };
    const Case cases[] = {
        {"the market opens", EMarketPhase::Closed, true, true, false, false, 1},
        {"the market closes", EMarketPhase::Open, true, true, false, false, 0},
        {"before the main tutorial is done", EMarketPhase::Closed, false, true, false, false, 0},
        {"the opening trigger off", EMarketPhase::Closed, true, false, false, false, 0},
        {"event triggers ignored at creation", EMarketPhase::Closed, true, true, true, false, 0},
        {"the rewarded interstitial offered instead", EMarketPhase::Closed, true, true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tutorial->SetIndex(c.tutorialDone ? 1 : 0);
        auto& params = tuning->MonetizationParameters();
        params.interstitial_openMarket_trigger = c.triggerOn;
        params.ignoreInterstitialEventTriggers = c.ignoreTriggers;
        rewarded->enabled = c.rewardedAvailable;
        auto& helper = Add<MonetizationHelper>("AdPolicy");
        helper.tutorial.Reset(tutorial);
        helper.openMarketStart.Reset(openMarket);
        helper.rewardedInterstitial.Reset(rewarded);
        sdk().RequestLoad(engine::AdKind::Interstitial, true);
        sdk().ClearRequests();
        ASSERT_TRUE(openMarket->IsAvailable()) << "only the policy holds it back";

        MarketPhaseManager::OnMarketPhaseAboutToChange.Invoke(c.left);
        EXPECT_EQ(sdk().CountOf(PublisherRequest::Call::ShowInterstitial), c.shown) << "at once, no delay";
        rt().StepSeconds(0.1, 0.02);
        rt().DestroyImmediate(&helper.Owner());
    }
}

}  // namespace
