// Expansions: paying one off tick by tick across a restart, the hand-over after the delay, the silent
// rebuild at the next scene start, the unlock order, and the safe forms of a missing price, an early
// payment and an empty market.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../MarketFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/ColliderHelper.h"
#include "src/game/Grids/MarketGrid.h"
#include "src/game/Interactables/BuyerHelper.h"
#include "src/game/MiniIdles/MiniIdleBuyableBehaviour.h"
#include "src/game/NewMarkets/MarketCompleteEvents.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/ExpansionSet.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/TimerManager.h"

using Quenlo::Bank::Buyer;
using Quenlo::Bank::Resource;
using Quenlo::Tillbrook::Interactables::ExpansionBuyable;
using Quenlo::Tillbrook::Sectors::BuyableSectorBehavior;
using Quenlo::Tillbrook::Singletons::ExpansionManager;
using MiniIdleBuy = Quenlo::Tillbrook::MiniIdles::MiniIdleBuyableBehaviour;

namespace {

// Drives purchasable expansions through real frames and physics steps, then checks the money, the
// stored progress, the events and the objects left in the scene. The constructor builds a market
// with three prices, Expansion assembles one object for sale, and Player adds a buyer that pays
// once a test moves it into the trigger box. Payments collect in `ticks`, while `made` tracks
// objects by name so that a destroyed one reads as null. After a restart a test has to create a
// scene and build the market, the expansions and the player again, in that order.
class ExpansionTest : public markettest::MarketTest {
protected:
    ExpansionTest() { BuildMarket(); }

    // The market's assets and managers; run again after a restart, as a scene load would.
    void BuildMarket(std::vector<int32_t> prices = {100, 40, 60}) {
        // Each call makes new assets and overwrites the fixture's pointers. A test that sets a
        // balance through `money` and then builds again must set it once more on the new asset,
        // unless it wants the stored balance to come back.
        money = rt().CreateAsset<Resource>("Money");
        market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
        auto* set = rt().CreateAsset<Quenlo::Tillbrook::Interactables::ExpansionSet>("Prices");
        // The position in this list is the unlock index: with the default prices index 0 costs
        // 100, index 1 costs 40 and index 2 costs 60. An index of 3 or more has no price.
        set->items = std::move(prices);
        auto* order = rt().CreateAsset<Quenlo::Tillbrook::Interactables::ExpansionListAttribute>("Order");
        order->Initialize(market);
        order->hasStaticValues = true;
        order->staticAttributeValues = {set};
        count = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("ExpansionCount");
        pacing = rt().CreateAsset<Quenlo::Bank::IncreaseValueTransationMethod>("Doubling");
        // With a factor of 2 and no cooldown the payments run 2, 4, 8, 16 and so on without
        // waiting, so the tests can predict each physics step exactly.
        pacing->rebuyValueFactor = 2.f;
        pacing->cooldownForBuy = 0.f;
        Add<Quenlo::Tillbrook::Singletons::TimerManager>("Timer");
        Add<Quenlo::Tillbrook::Singletons::MarketPhaseManager>("Phases");
        auto& managerObject = rt().CreateObject("Expansions");
        // The object stays inactive while the manager is added, so that its references are in
        // place before it is enabled. Enabled at once, it would start with an empty expansion
        // order.
        managerObject.SetActive(false);
        manager = managerObject.AddComponent<ExpansionManager>();
        manager->expansionOrder.Reset(order);
        // Null unless a test assigned `enablingStep` before this call; setting the field
        // afterwards does not reach the manager.
        manager->enableExpansionsAfterTutorialStep.Reset(enablingStep);
        managerObject.SetActive(true);
    }

    // An expansion with its paid-in store, its paying trigger (a child with a forwarding buyable), its
    // for-sale look and a room holding one piece of content.
    template <class T = MiniIdleBuy>
    T& Expansion(const std::string& name, int32_t unlockIndex, engine::Vec3 at = {0, 0, 0}) {
        auto& object = Make(name);
        // Built while inactive for the same reason as the manager: the components must not wake
        // before the currency, the paid-in store and the trigger are wired up.
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        auto* paid = object.AddComponent<Quenlo::SaveSystem::PersistentIntegerBehaviour>();
        // The key is derived from the name, so an expansion made again under the same name after a
        // restart finds its earlier payments, and a test can plant progress by writing this key
        // beforehand.
        paid->key = name + ".Paid";
        auto& trigger = Make(name + ".Trigger", &object);
        auto* box = trigger.AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        // A box with sides of 2 reaches 1 unit from the expansion's position. Expansions placed 10
        // units apart therefore cannot both be touched by the player's sphere of radius 0.4.
        box->SetSize(engine::Vec3(2.f));
        auto* helper = trigger.AddComponent<Quenlo::Tillbrook::ColliderHelper>();
        trigger.AddComponent<Quenlo::Tillbrook::Interactables::BuyerHelper>();
        auto& forSale = Make(name + ".ForSale", &object);
        auto& room = Make(name + ".Room", &object);
        Make(name + ".Content", &room);
        auto* expansion = object.AddComponent<T>();
        expansion->unlockIndex = unlockIndex;
        expansion->currency.Reset(money);
        expansion->moneySpentPersistent.Reset(paid);
        expansion->expansionCount.Reset(count);
        expansion->expansionTrigger.Reset(helper);
        expansion->expansionVisual.Reset(&forSale);
        expansion->newRoom.Reset(&room);
        expansion->buyMethod.Reset(pacing);
        // Read at the moment of this call, so a test that needs a tutorial must assign the field
        // before making the expansion.
        expansion->tutorial.Reset(tutorial);
        object.SetActive(true);
        return *expansion;
    }
    Buyer& Player() {
        auto& object = rt().CreateObject("Player");
        // Parked at x = 30, clear of the expansions at 0 and 10, so nothing is paid until the test
        // moves the player.
        object.GetTransform().SetPosition({30, 0, 0});
        object.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        auto* buyer = object.AddComponent<Buyer>();
        buyer->currencies.emplace_back(money);
        buyer->useCache = false;
        buyer->method.Reset(pacing);
        // Writes to the last entry of `ticks`, which must exist: a payment before the first
        // PhysicsStep, or between a clear and the next step, would call back() on an empty vector.
        Keep(buyer->OnBuy.Add([this](int32_t paid) { ticks.back().push_back(paid); }));
        return *buyer;
    }
    // One physics step; the ticks paid in it are its own entry of `ticks`.
    void PhysicsStep() {
        // The entry is added before stepping because the payments arrive during the step. A step
        // without payments leaves an empty entry, which keeps the index equal to the step number.
        ticks.emplace_back();
        rt().Step(engine::Time::FixedDeltaTime());
    }
    // The default of -1 tells a key that was never written from one that holds 0, as after a
    // refund.
    static int32_t Stored(const std::string& key) { return engine::StoredSettings::Current().GetInt(key, -1); }
    // Objects made here, inactive ones too; nothing once destroyed.
    engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
        auto& object = rt().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        // Using a name again replaces the old reference, so after a restart Find returns the new
        // object rather than the previous one.
        made[name].Reset(&object);
        return object;
    }
    // An unknown name also gives null, because the map inserts an empty reference for it.
    engine::SceneObject* Find(const std::string& name) { return made[name].Get(); }

    Resource* money = nullptr;
    Quenlo::Upgrades::Upgrade* market = nullptr;
    Quenlo::Upgrades::Upgrade* count = nullptr;
    Quenlo::Bank::IncreaseValueTransationMethod* pacing = nullptr;
    ExpansionManager* manager = nullptr;
    Quenlo::Tutorials::Tutorial* tutorial = nullptr;
    Quenlo::Tutorials::Step* enablingStep = nullptr;
    std::vector<std::vector<int32_t>> ticks;
    std::map<std::string, engine::Ref<engine::SceneObject>> made;
};

using Ticks = std::vector<std::vector<int32_t>>;

TEST_F(ExpansionTest, PaysTickByTickAcrossARestartUntilBoughtThenHandsOverAfterTheDelay) {
    money->SetCurrentValue(1000);
    Expansion("Kiosk", 0);
    auto& player = Player();
    rt().StepFrames(1);
    player.Owner().GetTransform().SetPosition({0, 0, 0});
    // Three steps pay 2 + 4 + 8 + 16 = 30 of the price of 100, which leaves the purchase
    // unfinished for the restart.
    for (int i = 0; i < 3; ++i) PhysicsStep();
    // The entry tick and the step's own, then one a step, each twice the last.
    EXPECT_EQ(ticks, (Ticks{{2, 4}, {8}, {16}}));
    EXPECT_EQ(Stored("Kiosk.Paid"), 30);
    EXPECT_EQ(money->CurrentValue(), 970);

    Restart();
    rt().CreateScene("Market");
    BuildMarket();
    auto& again = Expansion("Kiosk", 0);
    auto& back = Player();
    rt().StepFrames(1);
    // The stored 30 is taken off the price of 100 again; neither the progress nor the balance is
    // set by hand after the restart.
    EXPECT_EQ(again.CostRemaining(), 70);
    EXPECT_EQ(money->CurrentValue(), 970);
    int bought = 0;
    Keep(again.OnExpansionBought.Add([&] { ++bought; }));
    ticks.clear();
    back.Owner().GetTransform().SetPosition({0, 0, 0});
    for (int i = 0; i < 5; ++i) PhysicsStep();
    // The doubling starts over at 2 for the new visit. The first five payments make 62 of the
    // remaining 70, so the next one is cut from 64 to the 8 still owed and the price is never
    // exceeded.
    EXPECT_EQ(ticks, (Ticks{{2, 4}, {8}, {16}, {32}, {8}}));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Stored("Kiosk.Paid"), 100);
    EXPECT_EQ(money->CurrentValue(), 900);
    EXPECT_EQ(ExpansionManager::NumberOfAllExpansionsBought(), 1);
    EXPECT_EQ(count->Level(), 1);

    // The content is on at once, the paying area gone; the hand-over waits 0.7 s of game time.
    EXPECT_TRUE(Find("Kiosk.Content")->ActiveInHierarchy());
    EXPECT_FALSE(Find("Kiosk.Trigger")->ActiveSelf());
    // The two waits bracket the delay: at 0.6 s the expansion must still exist, at 0.8 s it must
    // be gone.
    rt().StepSeconds(0.6);
    EXPECT_NE(Find("Kiosk"), nullptr);
    rt().StepSeconds(0.2);
    EXPECT_EQ(Find("Kiosk"), nullptr);
    ASSERT_NE(Find("Kiosk.Content"), nullptr);
    // The content outlives its expansion because it was moved to the top level of the scene; left
    // under the room it would have been destroyed with the parent.
    EXPECT_EQ(Find("Kiosk.Content")->ParentObject(), nullptr);
}

TEST_F(ExpansionTest, ABoughtExpansionIsRebuiltSilentlyAtTheNextSceneStart) {
    money->SetCurrentValue(1000);
    // Equals the price at index 0, so the next scene start finds this expansion fully paid
    // although no purchase ran in this test.
    engine::StoredSettings::Current().SetInt("Fruit.Paid", 100);
    Restart();
    rt().CreateScene("Market");
    BuildMarket();
    auto& gridObject = rt().CreateObject("Grid");
    gridObject.AddComponent<Quenlo::Tillbrook::Grids::MarketGrid>();
    auto* fruit = rt().CreateAsset<Resource>("Fruit");
    std::vector<Resource*> unlocked;
    // Both listeners are attached before the expansion exists, so an event sent during its setup
    // would be seen too.
    On(Quenlo::Tillbrook::Grids::MarketGrid::OnSectorUnlock, [&](Resource* r) { unlocked.push_back(r); });
    int boughtEvents = 0;
    On(ExpansionBuyable::OnAnyExpansionBought, [&](ExpansionBuyable*) { ++boughtEvents; });
    auto& sector = Expansion<BuyableSectorBehavior>("Fruit", 0);
    // Set after the object is activated but before the first frame. The unlock event still carries
    // this resource, so the rebuild has to run in that frame and not during activation.
    sector.resource.Reset(fruit);
    rt().StepFrames(1);
    // One frame is enough here: a rebuild does not wait for the hand-over delay that follows a
    // purchase.
    EXPECT_EQ(Find("Fruit"), nullptr);
    ASSERT_NE(Find("Fruit.Content"), nullptr);
    EXPECT_TRUE(Find("Fruit.Content")->ActiveInHierarchy());
    EXPECT_EQ(ExpansionManager::NumberOfBoughtSectors(), 1);
    EXPECT_EQ(ExpansionManager::NumberOfAllExpansionsBought(), 1);
    EXPECT_EQ(count->Level(), 0) << "the purchase counter counts purchases, not rebuilds";
    EXPECT_EQ(boughtEvents, 0);
    EXPECT_EQ(unlocked, (std::vector<Resource*>{fruit}));
    EXPECT_TRUE(Quenlo::Tillbrook::Grids::MarketGrid::IsSectorUnlock(fruit));
    // The price was paid in an earlier session, so the rebuild must not charge it again.
    EXPECT_EQ(money->CurrentValue(), 1000);
}

TEST_F(ExpansionTest, ExpansionsOpenInUnlockOrder) {
    money->SetCurrentValue(1000);
    auto& first = Expansion("First", 0, {0, 0, 0});
    auto& second = Expansion("Second", 1, {10, 0, 0});
    auto& player = Player();
    rt().StepFrames(1);
    EXPECT_TRUE(Find("First.Trigger")->ActiveSelf());
    EXPECT_FALSE(Find("Second.Trigger")->ActiveSelf());
    EXPECT_EQ(second.Spend(10), 10);  // Spend itself does not test the order; the closed area does
    second.ResetExpansion();
    player.Owner().GetTransform().SetPosition({0, 0, 0});
    // A price of 100 takes the payments 2, 4, 8, 16, 32 and 38, which fit in five steps. The limit
    // of 8 ends the loop if buying fails, and the null check comes first because a destroyed
    // trigger cannot be asked whether it is active.
    for (int i = 0; i < 8 && Find("First.Trigger") && Find("First.Trigger")->ActiveSelf(); ++i) PhysicsStep();
    // The loop stops in the step that completes the purchase, well within the hand-over delay, so
    // the reference to the first expansion is still valid.
    EXPECT_TRUE(first.HasBoughtExpansionBefore());
    EXPECT_TRUE(Find("Second.Trigger")->ActiveSelf());
}

TEST_F(ExpansionTest, TheMarketIsCompleteOnceEveryExpansionIsBought) {
    std::vector<ExpansionBuyable*> expansions = {&Expansion("First", 0), &Expansion("Second", 1),
                                                 &Expansion("Third", 2, {10, 0, 0})};
    Make("Completion").AddComponent<Quenlo::Tillbrook::NewMarkets::MarketCompleteEvents>();
    // The manager counts the market's expansions when enabled, as in a scene load.
    manager->Owner().SetActive(false);
    manager->Owner().SetActive(true);
    int completed = 0;
    On(Quenlo::Tillbrook::NewMarkets::MarketCompleteEvents::OnAnyMarketCompleteEventTriggered, [&] { ++completed; });
    rt().StepFrames(1);
    // Buys without a player or payments, which keeps the test about counting alone: the event must
    // wait for the third purchase and then come exactly once.
    expansions[0]->ExpandImmediatly();
    expansions[1]->ExpandImmediatly();
    EXPECT_EQ(completed, 0) << "two of three";
    expansions[2]->ExpandImmediatly();
    EXPECT_EQ(completed, 1);
}

TEST_F(ExpansionTest, AnExpansionWithoutAPriceStaysClosedWithAnError) {
    money->SetCurrentValue(1000);
    // Index 7 lies past the three prices. Were the missing price read as 0, an expansion with
    // nothing paid would already count as paid off and be rebuilt for free.
    auto& priceless = Expansion("Priceless", 7);
    rt().StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Expansion Priceless has no price at unlock index 7"));
    EXPECT_NE(Find("Priceless"), nullptr);  // not rebuilt as if paid off
    EXPECT_FALSE(Find("Priceless.Trigger")->ActiveSelf());
    EXPECT_EQ(priceless.Spend(50), 0);
    EXPECT_FALSE(priceless.HasBoughtExpansionBefore());
    EXPECT_EQ(money->CurrentValue(), 1000);
}

TEST_F(ExpansionTest, MoneyPaidBeforeExpansionsOpenIsRefunded) {
    // The constructor has already built a market without a tutorial, so the test starts over and
    // prepares the tutorial before building the one it checks.
    Restart();
    rt().CreateScene("Market");
    tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Intro");
    enablingStep = rt().CreateAsset<Quenlo::Tutorials::Step>("BuySomething");
    auto* first = rt().CreateAsset<Quenlo::Tutorials::Step>("Walk");
    // The order matters: the enabling step comes second and no step is completed here, so
    // expansions are still closed when the frame runs.
    for (auto* step : {first, enablingStep}) {
        step->Initialize(tutorial);
        tutorial->AddStep(step);
    }
    engine::StoredSettings::Current().SetInt("Early.Paid", 40);
    BuildMarket();
    // Must follow BuildMarket, which replaces the money asset, and precede the frame that refunds:
    // 10 + 40 gives the 50 expected below.
    money->SetCurrentValue(10);
    auto& early = Expansion("Early", 0);
    rt().StepFrames(1);
    // The tutorial still relies on the reset; the 40 go back to the wallet.
    EXPECT_EQ(Stored("Early.Paid"), 0);
    EXPECT_EQ(early.CostRemaining(), 100);
    EXPECT_EQ(money->CurrentValue(), 50);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Early: refunded 40"));
    EXPECT_FALSE(Find("Early.Trigger")->ActiveSelf());
}

TEST_F(ExpansionTest, AMarketWithNothingThatCountsIsNeverComplete) {
    int completions = 0;
    On(ExpansionManager::OnAnyExpansionBought, [&] {
        if (ExpansionManager::ExpansionsBoughtPercentage() >= 1.f) ++completions;
    });
    auto& side = Expansion("Side", -1);
    // Nothing else is for sale, so no expansion counts and the share bought has a total of zero to
    // divide by.
    side.expansionDoesntCountTowardsUnlocks = true;
    rt().StepFrames(1);
    // The share must be a plain 0: a NaN from dividing zero by zero would fail this comparison,
    // and a 1 would announce a finished market.
    EXPECT_FLOAT_EQ(ExpansionManager::ExpansionsBoughtPercentage(), 0.f);
    money->SetCurrentValue(500);
    side.ForceBuyWithAd();
    EXPECT_EQ(completions, 0);
}

TEST_F(ExpansionTest, MaxCostFallsBackToTheStoredLargestAndThenTheFallback) {
    // There are no expansions and no stored maximum yet, so only the constant is left to return.
    EXPECT_EQ(ExpansionManager::GetMaxExpansionCost(), ExpansionManager::FallbackMoneyValue);
    Expansion("A", 0);
    Expansion("B", 2);  // not unlocked yet
    rt().StepFrames(1);
    // Index 0 costs 100 and index 2 costs 60, so the result is the price of the open expansion A.
    // The same value is also written to storage.
    EXPECT_EQ(ExpansionManager::GetMaxExpansionCost(), 100);
    EXPECT_EQ(Stored("LargestExpansionValue"), 100);
    std::vector<ExpansionBuyable*> next;
    EXPECT_EQ(ExpansionManager::GetNextBuyableExpansions(1, next), 1);
    // The list is longer than the returned count: one expansion is found, yet there are two slots
    // and the second is null. Callers have to go by the count or check for null.
    EXPECT_EQ(next.size(), 2u);
    EXPECT_EQ(next[1], nullptr);
}

}  // namespace
