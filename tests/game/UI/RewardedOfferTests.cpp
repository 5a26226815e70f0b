// The rewarded offers of the HUD: the double-wave offer (fill, cooldown, timeout, the market opening, the
// extra customers on success only), the rewarded-interstitial confirmation panel and its bypass check, and
// the expansion video popup (an emptied wallet, the expansion's own currency, kinds, closing, the reward).
// Videos come from the simulated publisher SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Ads/AdHub.h"
#include "../MarketFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/NewMarkets/BuyNewMarketExpansion.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Shelves/BuyableShelfBehavior.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/ExpansionSet.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/Hud/UIDoubleWaveButton.h"
#include "src/game/UI/Hud/UIExpansionVideoAdPopup.h"
#include "src/game/UI/Hud/UIOpenMarketButton.h"
#include "src/game/UI/Hud/UIRewardableInterstitial.h"

namespace {

using namespace Quenlo::Tillbrook;
using Interactables::ExpansionBuyable;
using Quenlo::Monetizations::RewardVideoAd;
using UI::UIDoubleWaveButton;
using UI::UIExpansionVideoAdPopup;
using UI::UIRewardableInterstitial;

constexpr double kFrame = 0.02;

// Common ground for the offers: simulated ads on top of the market fixture, and a finished
// tutorial for panels that wait for one. Panels are made inactive, wired by the test and then
// activated, and a test judges them by whether their content child is up.
class RewardedOfferTest : public markettest::MarketTest {
protected:
    RewardedOfferTest() : ads(rt()) {
        done = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Done");
        done->steps.emplace_back(rt().CreateAsset<Quenlo::Tutorials::Step>("Only"));
        // With a single step, index 1 is past the last one, so this tutorial counts as done.
        done->SetIndex(1);
    }

    // A panel's object with one child that shows and hides with it.
    template <class T>
    T& Panel(const std::string& name) {
        // The panel comes back inactive; the caller sets its references and then activates its
        // object. The content must be the first child, because Up() looks at child 0 and not at
        // the panel's own object.
        auto& object = rt().CreateObject(name);
        object.SetActive(false);
        rt().CreateObject(name + ".Content", &object.GetTransform());
        return *object.AddComponent<T>();
    }
    static bool Up(engine::Component& panel) { return panel.GetTransform().Children()[0]->Owner().ActiveSelf(); }
    engine::ui::Button& Button(const std::string& name) {
        return *rt().CreateObject(name).AddComponent<engine::ui::Button>();
    }

    adstest::AdHub ads;
    Quenlo::Tutorials::Tutorial* done = nullptr;
};

// ---- double wave ----

class DoubleWaveTest : public RewardedOfferTest {
protected:
    // Leaves the market ready for an offer once the cooldown is over, except for the shelf, one
    // unit short at 89 of 100. The notifications of the ad and the panel go into one list, so
    // their order across both can be checked.
    DoubleWaveTest() {
        waveAd = ads.Rewarded("DoubleWave", 0.f);
        Keep(waveAd->OnOffer.Add([this] { ++offers; }));
        Keep(waveAd->OnRefused.Add([this] { ++refusals; }));
        Keep(waveAd->OnAccept.Add([this] { order.push_back("accept"); }));
        Keep(waveAd->OnCall.Add([this] { order.push_back("call"); }));
        Keep(UIDoubleWaveButton::OnBeforeDoubleWaveButtonPressed.Add([this] { order.push_back("before"); }));
        Keep(UIDoubleWaveButton::OnDoubleWaveButtonPressed.Add([this] { order.push_back("pressed"); }));
        auto& params = tuning->MonetizationParameters();
        // Equal ends take the randomness out of the cooldown: it is 5 s every time, which the
        // steps of 5.1 s rely on.
        params.doubleWaveRandomCooldownMinMax = {5.f, 5.f};
        tuning->customerSpawnWaves.onlySpawnCustomersOnOpenPhase = false;
        apples = Product("Apple");
        Add<Shelves::ShelvesManager>("Shelves");
        shelf = &AddShelf(apples, 100, 89);
        Add<Singletons::MarketPhaseManager>("Phases");
        customers = &Add<Customers::CustomersManager>("Customers");
        auto* waiting = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("NotYet");
        waiting->steps.emplace_back(rt().CreateAsset<Quenlo::Tutorials::Step>("Only"));
        customers->tutorial.Reset(waiting);  // only the reward brings customers
        auto& shopper = rt().CreateDormantObject("Shopper", nullptr, *rt().ActiveScene());
        shopper.AddComponent<Customers::Customer>();
        customers->customerTemplates.emplace_back(&shopper);
        Keep(Customers::CustomersManager::OnCustomerSpawn.Add([this](Customers::Customer*) { ++spawned; }));
        panel = &Panel<UIDoubleWaveButton>("DoubleWave");
        panel->doubleWaveAd.Reset(waveAd);
        panel->tutorial.Reset(done);
        auto* timer = panel->Owner().AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        timer->playOnStart = false;
        panel->timerToRefused.Reset(timer);
        panel->Owner().SetActive(true);
    }
    void Fill(int32_t units) { shelf->Inventory()->SetAmount(units); }

    RewardVideoAd* waveAd = nullptr;
    Quenlo::Bank::Resource* apples = nullptr;
    Shelves::Shelf* shelf = nullptr;
    Customers::CustomersManager* customers = nullptr;
    UIDoubleWaveButton* panel = nullptr;
    int offers = 0, refusals = 0, spawned = 0;
    std::vector<std::string> order;
};

// The cooldown of 5 s passes in the first 6 s, so the fill level alone holds the offer back.
// Counted from the fill to 90 units, the panel is still up after 1 + 58.5 = 59.5 s and gone after
// 60.5 s. The timeout counts as a refusal and restarts the cooldown, which is why another 5.1 s
// bring the second offer.
TEST_F(DoubleWaveTest, OfferedOnceAtNinetyPercentAfterTheCooldownAndWithdrawnAfterItsTimeout) {
    rt().StepSeconds(6.0, kFrame);
    EXPECT_FALSE(Up(*panel)) << "89 percent is not enough";
    EXPECT_EQ(offers, 0);
    Fill(90);
    rt().StepSeconds(1.0, kFrame);
    EXPECT_TRUE(Up(*panel));
    EXPECT_EQ(offers, 1) << "one offer notification";
    rt().StepSeconds(58.5, kFrame);
    EXPECT_TRUE(Up(*panel));
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FALSE(Up(*panel)) << "60 s without a press";
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(waveAd->Timer()->IsFinished()) << "the cooldown restarted";
    rt().StepSeconds(5.1, kFrame);
    EXPECT_TRUE(Up(*panel)) << "offered again after the cooldown";
    EXPECT_EQ(offers, 2);
}

// The first press runs into a failed video, yet all four notifications are heard: "pressed" tells
// of the press, not of a reward. Customers can come only from the reward here, so the spawn count
// shows that the failure gave none and the completed video did.
TEST_F(DoubleWaveTest, APressGoesBeforeAcceptCallPressedAndOnlyASuccessBringsCustomers) {
    Fill(95);
    ads.NextVideo(engine::AdOutcome::Failed);
    rt().StepSeconds(5.1, kFrame);
    ASSERT_TRUE(Up(*panel));
    panel->DoubleWaveButtonClick();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "accept", "call", "pressed"}));
    EXPECT_FALSE(Up(*panel)) << "a failure hides it";
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(spawned, 0);

    ads.NextVideo(engine::AdOutcome::Completed);
    rt().StepSeconds(5.0, kFrame);
    ASSERT_TRUE(Up(*panel));
    panel->DoubleWaveButtonClick();
    EXPECT_FALSE(Up(*panel));
    rt().StepSeconds(5.0, kFrame);
    EXPECT_GT(spawned, 0) << "the extra wave";
}

TEST_F(DoubleWaveTest, TheMarketOpeningWithdrawsTheOfferWithoutARefusal) {
    Fill(95);
    rt().StepSeconds(5.1, kFrame);
    ASSERT_TRUE(Up(*panel));
    // Only the notification is raised; the panel reacts to that and needs no real change of phase.
    // Unlike the timeout it counts no refusal, but the cooldown restarts all the same.
    Singletons::MarketPhaseManager::OnMarketPhaseChanged.Invoke(Singletons::EMarketPhase::Open);
    EXPECT_FALSE(Up(*panel));
    EXPECT_EQ(refusals, 0);
    EXPECT_FALSE(waveAd->Timer()->IsFinished());
}

TEST_F(DoubleWaveTest, NoOfferOfAVideoThatCannotPlayNorAgainWhileAShowDelayRuns) {
    Fill(95);
    rt().StepSeconds(5.1, kFrame);
    panel->Hide();
    // Hidden by hand and with no video to play, the panel stays down although the shelf is full
    // enough and another 5.1 s go by; raising the open button's notification does not bring it up
    // either.
    ads.NoFill();
    rt().StepSeconds(5.1, kFrame);
    UI::UIOpenMarketButton::OnShowButton.Invoke();
    EXPECT_FALSE(Up(*panel));
    EXPECT_EQ(offers, 1) << "only the first, while a video was ready";

    ads.sdk().Settings().rewardedVideo.fills = true;
    ads.Ready();
    // The delay of 0.5 s leaves a gap between the decision to offer and the panel coming up. A
    // check that ran again in that gap and made another offer would raise the count to 3.
    panel->delayShow = 0.5f;
    rt().StepSeconds(1.0, kFrame);
    EXPECT_TRUE(Up(*panel));
    EXPECT_EQ(offers, 2) << "one offer for the delayed show";
}

TEST_F(DoubleWaveTest, NeverOfferedWhileCustomersComeOnlyInTheOpenPhase) {
    tuning->customerSpawnWaves.onlySpawnCustomersOnOpenPhase = true;
    // A full shelf and 6 s against a cooldown of 5 s meet the other conditions, so the open-phase
    // setting is what holds the offer back.
    Fill(100);
    rt().StepSeconds(6.0, kFrame);
    UI::UIOpenMarketButton::OnShowButton.Invoke();
    EXPECT_FALSE(Up(*panel));
    EXPECT_EQ(offers, 0);
}

// ---- rewarded interstitial ----

TEST_F(RewardedOfferTest, RewardablePopupShowsTheFirstTimeAndPressesItselfAfterwards) {
    auto* placement = ads.Interstitial("RewardedInterstitial");
    placement->isRewarded = true;
    int calls = 0, presses = 0;
    Keep(placement->OnCall.Add([&] { ++calls; }));
    Keep(UIRewardableInterstitial::OnRewardableButtonPressed.Add([&] { ++presses; }));
    auto& panel = Panel<UIRewardableInterstitial>("Rewardable");
    panel.letsGoButton.Reset(&Button("LetsGo"));
    panel.rewardedInterstitial.Reset(placement);
    panel.Owner().SetActive(true);
    panel.HideInstant();

    Ads::MonetizationHelper::OnShowRewardablePopup.Invoke();
    EXPECT_TRUE(Up(panel));
    EXPECT_EQ(calls, 0) << "the player confirms first";
    panel.letsGoButton->onClick.Invoke();
    EXPECT_FALSE(Up(panel));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(calls, 1);

    Ads::MonetizationHelper::OnShowRewardablePopup.Invoke();
    EXPECT_FALSE(Up(panel));
    EXPECT_EQ(presses, 1) << "pressed one frame later";
    // The press is put off to a later frame, so none has happened when the notification returns.
    // These two frames let it run; the video is then called without the panel coming up.
    rt().Step(kFrame);
    rt().Step(kFrame);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(Up(panel)) << "never shown again";
}

// The check comes once a second and the cooldown lasts 0.5 s, so it has run out again at each
// check: restarts at about 1, 2 and 3 s make three in 3.05 s. The last one leaves about 0.45 s to
// run, which is why the placement is unavailable at the end.
TEST_F(RewardedOfferTest, BypassingTheRewardedInterstitialOnlyRestartsItsCooldownEverySecond) {
    auto& params = tuning->MonetizationParameters();
    params.callRewardableIttOnTimer = true;
    params.rewardableBypassesAdShow = true;
    auto* placement = ads.Interstitial("RewardedInterstitial", 0.5f);
    placement->isRewarded = true;
    int restarts = 0, calls = 0;
    Keep(placement->Timer()->OnResetTimer.Add([&] { ++restarts; }));
    Keep(placement->OnCall.Add([&] { ++calls; }));
    auto& panel = Panel<UIRewardableInterstitial>("Rewardable");
    panel.letsGoButton.Reset(&Button("LetsGo"));
    panel.rewardedInterstitial.Reset(placement);
    panel.Owner().SetActive(true);
    rt().StepSeconds(3.05, kFrame);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(calls, 0) << "nothing shown";
    EXPECT_FALSE(placement->IsAvailable()) << "kept from other callers";
}

// ---- expansion video popup ----

class ExpansionPopupTest : public RewardedOfferTest {
protected:
    ExpansionPopupTest() {
        money = Product("Money");
        shelfAd = ads.Rewarded("ShelfVideo");
        sectorAd = ads.Rewarded("SectorVideo");
        marketAd = ads.Rewarded("MarketVideo");
        auto* market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
        auto* set = rt().CreateAsset<Interactables::ExpansionSet>("Prices");
        // Three entries for unlock indices 0 to 2, each costing 1000, so a fifth of the cost is
        // 200.
        set->items = {1000, 1000, 1000};
        auto* order = rt().CreateAsset<Interactables::ExpansionListAttribute>("Order");
        order->Initialize(market);
        order->hasStaticValues = true;
        order->staticAttributeValues = {set};
        auto& managerObject = rt().CreateObject("Expansions");
        managerObject.SetActive(false);
        managerObject.AddComponent<Singletons::ExpansionManager>()->expansionOrder.Reset(order);
        managerObject.SetActive(true);
        popup = &Panel<UIExpansionVideoAdPopup>("ExpansionPopup");
        popup->watchAdButton.Reset(&Button("Watch"));
        popup->closePopupButton.Reset(&Button("Close"));
        popup->expansionShelfReward.Reset(shelfAd);
        popup->expansionSectorReward.Reset(sectorAd);
        popup->expansionMarketReward.Reset(marketAd);
        for (auto** icon : {&buy, &buySector, &buyMarket}) {
            *icon = rt().CreateObject("Icon").AddComponent<engine::ui::Image>();
        }
        popup->buyIcon.Reset(buy);
        popup->buySectorIcon.Reset(buySector);
        popup->buyMarketIcon.Reset(buyMarket);
        popup->Owner().SetActive(true);
        Keep(UIExpansionVideoAdPopup::OnPopupClosed.Add([this] { ++closed; }));
    }

    // Makes an expansion of kind T at the given price index. The save key comes from the name, so
    // names must differ within a test to keep the paid amounts apart. The frame stepped at the end
    // gives the new object its start before the first payment.
    template <class T>
    T& Expansion(const std::string& name, int32_t index) {
        auto& object = rt().CreateObject(name);
        object.SetActive(false);
        auto* paid = object.AddComponent<Quenlo::SaveSystem::PersistentIntegerBehaviour>();
        paid->key = name + ".Paid";
        auto* expansion = object.AddComponent<T>();
        expansion->unlockIndex = index;
        expansion->currency.Reset(money);
        expansion->moneySpentPersistent.Reset(paid);
        object.SetActive(true);
        rt().Step(kFrame);
        return *expansion;
    }
    // The player steps in with `wallet`, pays `paidBefore` in earlier steps, then one step of `step`.
    void PayInto(ExpansionBuyable& e, int32_t wallet, int32_t paidBefore, int32_t step) {
        // With 250, 300 and 250 the wallet goes 550, 250, 0 and the expansion has taken 550 of its
        // 1000. Spend() is called before the wallet is lowered, and the helper lowers it itself.
        // The earlier payment of 300 is above a fifth of the cost but leaves money behind, so the
        // last step is the one that decides.
        money->SetCurrentValue(wallet + paidBefore);
        e.EnterBuyable(nullptr);
        e.Spend(paidBefore);
        money->SetCurrentValue(wallet);
        e.Spend(step);
        money->SetCurrentValue(wallet - step);
    }

    Quenlo::Bank::Resource* money = nullptr;
    RewardVideoAd *shelfAd = nullptr, *sectorAd = nullptr, *marketAd = nullptr;
    UIExpansionVideoAdPopup* popup = nullptr;
    engine::ui::Image *buy = nullptr, *buySector = nullptr, *buyMarket = nullptr;
    int closed = 0;
};

TEST_F(ExpansionPopupTest, OfferedWhenOnePaymentOfAFifthOfTheCostEmptiesTheWallet) {
    struct Case {
        const char* what;
        int32_t wallet, step;
        bool offered;
    };
    // Each refused row misses the offer by one condition: 150 empties the wallet but is below 200,
    // while 250 is enough but leaves 150 of a wallet of 400. The 300 paid before does not count
    // towards the fifth, else the second row would reach 450.
    const Case cases[] = {
        {"250 to 0 (250 of 1000)", 250, 250, true},
        {"150 to 0 (less than 200)", 150, 150, false},
        {"money left in the wallet", 400, 250, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& kiosk = Expansion<Shelves::BuyableShelfBehavior>("Kiosk" + std::to_string(index), index);
        ++index;
        PayInto(kiosk, c.wallet, 300, c.step);
        EXPECT_EQ(Up(*popup), c.offered);
        EXPECT_EQ(popup->expansionPrompted.Get(), c.offered ? &kiosk : nullptr);
        // Leaving clears the prompt as well as the panel; the next case expects no expansion
        // prompted when it makes no offer.
        kiosk.ExitBuyable(nullptr);
        EXPECT_FALSE(Up(*popup));
    }
}

TEST_F(ExpansionPopupTest, AnotherResourceChangingIsNoPayment) {
    auto& kiosk = Expansion<Shelves::BuyableShelfBehavior>("Kiosk", 0);
    auto* apples = Product("Apple");
    money->SetCurrentValue(0);
    kiosk.EnterBuyable(nullptr);
    money->SetCurrentValue(300);
    kiosk.Spend(300);
    money->SetCurrentValue(0);
    kiosk.ExitBuyable(nullptr);
    kiosk.EnterBuyable(nullptr);
    ASSERT_FALSE(Up(*popup));
    apples->SetCurrentValue(500);
    // A drop from 500 to 0 is over the 200 that an offer takes and ends at zero, with the player
    // standing in the kiosk. Only the resource is wrong, so the popup must tell the currency apart
    // and not just the amounts.
    apples->SetCurrentValue(0);
    EXPECT_FALSE(Up(*popup)) << "a product count is not the wallet";
}

TEST_F(ExpansionPopupTest, EachKindOffersItsOwnVideoAndIcon) {
    struct Case {
        const char* what;
        ExpansionBuyable* expansion;
        RewardVideoAd* video;
        engine::ui::Image* icon;
    };
    auto& shelfExpansion = Expansion<Shelves::BuyableShelfBehavior>("Shelf", 0);
    auto& sector = Expansion<Sectors::BuyableSectorBehavior>("Sector", 1);
    auto& market = Expansion<NewMarkets::BuyNewMarketExpansion>("Market", 2);
    const Case cases[] = {{"a shelf", &shelfExpansion, shelfAd, buy},
                          {"a sector", &sector, sectorAd, buySector},
                          {"a new market", &market, marketAd, buyMarket}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int offered = 0;
        // The handler refers to this pass's `offered`, so its token is released at the end of the
        // pass rather than kept for the whole test.
        auto token = c.video->OnOffer.Add([&] { ++offered; });
        PayInto(*c.expansion, 250, 300, 250);
        ASSERT_TRUE(Up(*popup));
        EXPECT_EQ(offered, 1);
        for (auto* icon : {buy, buySector, buyMarket})
            EXPECT_EQ(icon->Owner().ActiveSelf(), icon == c.icon) << icon->Owner().Name();
        c.expansion->ExitBuyable(nullptr);
        token.Reset();
    }
}

TEST_F(ExpansionPopupTest, LeavingClosesItOnceAndTheVideoBuysTheExpansionOnlyIfItStillExists) {
    auto& kiosk = Expansion<Shelves::BuyableShelfBehavior>("Kiosk", 0);
    PayInto(kiosk, 250, 300, 250);
    ASSERT_TRUE(Up(*popup));
    kiosk.ExitBuyable(nullptr);
    EXPECT_FALSE(Up(*popup));
    EXPECT_EQ(closed, 1);
    popup->closePopupButton->onClick.Invoke();
    EXPECT_EQ(closed, 1) << "closing a hidden popup raises nothing";

    // Watched: bought outright.
    kiosk.EnterBuyable(nullptr);
    money->SetCurrentValue(250);
    // With the 550 paid before, this makes 800 of 1000. The remaining 200 is what the video has to
    // cover for CostRemaining() to reach 0.
    kiosk.Spend(250);
    money->SetCurrentValue(0);
    ASSERT_TRUE(Up(*popup));
    int bought = 0;
    Keep(ExpansionBuyable::OnAnyExpansionBought.Add([&](ExpansionBuyable*) { ++bought; }));
    popup->watchAdButton->onClick.Invoke();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(kiosk.CostRemaining(), 0);

    // The expansion gone before the video's success: nothing granted, every handler dropped.
    auto& stall = Expansion<Shelves::BuyableShelfBehavior>("Stall", 1);
    // A video of 5 s is still running when the stall is destroyed, and ends within the 5.5 s
    // stepped after that.
    ads.sdk().Settings().rewardedVideo.showSeconds = 5.f;
    ads.Ready();
    PayInto(stall, 250, 300, 250);
    ASSERT_TRUE(Up(*popup));
    popup->watchAdButton->onClick.Invoke();
    // The reference `stall` is dead from here on, and a success handler still holding the
    // expansion would reach into a destroyed object.
    rt().DestroyImmediate(&stall.Owner());
    rt().StepSeconds(5.5, kFrame);
    EXPECT_EQ(bought, 1);
    // The next video takes no time and uses the same placement, so a handler left from the stall's
    // video would fire now and push the count to 2.
    ads.sdk().Settings().rewardedVideo.showSeconds = 0.f;
    ads.Ready();
    ASSERT_TRUE(shelfAd->TryCall());
    EXPECT_EQ(bought, 1) << "a later video of the placement grants nothing";
}

}  // namespace
