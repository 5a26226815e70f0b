// The demo's markets: buying the first market's new-market expansion pauses, raises the market level and
// walks the traveller across the map into the second market, whose franchise button pays the first
// market's income; a restart resumes in the second market.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../DemoMarket.h"
#include "ScriptedPlayer.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Maps/MapManager.h"
#include "src/game/Market/MarketLevelSceneChanger.h"
#include "src/game/NewMarkets/BuyNewMarketExpansion.h"
#include "src/game/NewMarkets/CollectFranchiseMoneyButton.h"
#include "src/game/NewMarkets/MarketStageManager.h"
#include "src/game/NewMarkets/NewMarketPopup.h"
#include "src/game/Singletons/SceneParameters.h"

using Quenlo::Tillbrook::NewMarkets::BuyNewMarketExpansion;
using Quenlo::Tillbrook::NewMarkets::CollectFranchiseMoneyButton;
using Quenlo::Tillbrook::NewMarkets::MarketStageManager;

namespace {

// Plays the way from the first market to the second in one run, so each part builds on the state
// left by the one before. The road map is checked first, then the new-market expansion is paid
// for, which starts a transition; the level rises after that, the map scene loads, and the journey
// ends in Market2. There the franchise button is awaited and pressed, and a restart checks the
// stored stage. Event counters and the list of loaded scenes show that each stage happened once.
class DemoStagesTest : public engine::testing::RuntimeTest {
protected:
    ~DemoStagesTest() override { runtime_.reset(); }
    template <class T>
    T* Asset(const std::string& id) {
        return rt().Service<engine::AssetDatabase>().Find<T>(id);
    }
    // An empty name stands for no active scene, so a poll in the middle of a scene change compares
    // unequal and does not dereference null.
    std::string Active() { return rt().ActiveScene() ? rt().ActiveScene()->Name() : std::string(); }
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no frame and one met by the final step still counts.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds && !done(); t += 0.02) rt().Step(0.02);
        return done();
    }
};

TEST_F(DemoStagesTest, TheNewMarketLeadsOverTheMapIntoTheSecondMarketWhichARestartResumes) {
    markettest::LoadDemoFromStart(rt());
    std::vector<std::string> loaded;
    Keep(rt().Service<engine::SceneLoader>().OnSceneLoaded.Add(
        [&](engine::Scene& s, engine::LoadMode) { loaded.push_back(s.Name()); }));
    auto* changer = Asset<Quenlo::Market::MarketLevelSceneChanger>("market.changer");
    auto* market = Asset<Quenlo::Upgrades::Upgrade>("market.level");
    auto* money = Asset<Quenlo::Bank::Resource>("money");
    ASSERT_TRUE(changer && market && money);
    EXPECT_TRUE(changer->IsFranchiseActive) << "the A/B setter applied the franchise flag";
    EXPECT_EQ(MarketStageManager::CurrentStageIndex(), 0);

    // The HUD's map button opens the road map with the first market reached and the arrow towards the next.
    auto* mapButton = rt().FindObjectByName("RoadMapButton");
    auto* roadMap = rt().FindFirstObjectOfType<Quenlo::Tillbrook::NewMarkets::NewMarketPopup>();
    ASSERT_TRUE(mapButton && roadMap);
    auto* look = mapButton->GetTransform().Children().at(0);
    ASSERT_TRUE(look->Owner().ActiveSelf()) << "offered while a next market exists";
    look->Owner().GetComponent<engine::ui::Button>()->Press();
    rt().StepFrames(2);
    ASSERT_TRUE(roadMap->IsShown());
    auto* visual = rt().FindFirstObjectOfType<Quenlo::Tillbrook::NewMarkets::NewMarketPopupVisual>();
    // The sizes are asserted first because the lines below index both lists directly.
    ASSERT_TRUE(visual && visual->arrowsInOrder.size() == 2 && visual->marketIconsInOrder.size() == 2);
    EXPECT_FALSE(visual->arrowsInOrder[0]->ActiveSelf());
    // Index 1 is the next market in both lists: its arrow is on while its icon still has the
    // locked colour.
    EXPECT_TRUE(visual->arrowsInOrder[1]->ActiveSelf());
    EXPECT_EQ(visual->marketIconsInOrder[0]->color, visual->marketUnlockedColor);
    EXPECT_EQ(visual->marketIconsInOrder[1]->color, visual->marketLockedColor);
    roadMap->closeButton->Press();
    rt().StepFrames(2);
    EXPECT_FALSE(roadMap->IsShown());

    // The earlier expansions are owned; the player pays the new market standing in its trigger.
    for (auto* expansion : rt().FindObjectsOfType<Quenlo::Tillbrook::Interactables::ExpansionBuyable>())
        if (!dynamic_cast<BuyNewMarketExpansion*>(expansion)) expansion->ExpandImmediatly();
    rt().StepFrames(3);
    // This expansion is also an ExpansionBuyable, which is why the loop above casts to leave it
    // out; bought there, it would leave the player nothing to pay for.
    auto* newMarket = rt().FindFirstObjectOfType<BuyNewMarketExpansion>();
    ASSERT_NE(newMarket, nullptr);
    // The 100 on top of the remaining cost leaves a margin, so the payment cannot stall for lack
    // of money.
    money->Gain(newMarket->CostRemaining() + 100);
    int bought = 0, transitions = 0;
    Keep(BuyNewMarketExpansion::OnBoughtNewMarketExpansion.Add([&] { ++bought; }));
    Keep(MarketStageManager::OnTransitionStart.Add([&] { ++transitions; }));
    {
        // The inner scope ends the scripted player once the purchase is made, before the map takes
        // the place of the scene it walked in.
        markettest::ScriptedPlayer player(rt());
        ASSERT_TRUE(player.WalkTo(newMarket->GetTransform().Position(), 0.5f));
        ASSERT_TRUE(player.StandUntil([&] { return bought > 0; }, 30.f)) << "paid tick by tick";
    }
    EXPECT_EQ(transitions, 1);
    // The order matters: the purchase starts the transition at once, but the level stays at 0
    // until the map is reached.
    EXPECT_EQ(market->Level(), 0) << "the level waits for the transition";
    ASSERT_TRUE(StepUntil([&] { return Active() == "Map"; }, 20.0)) << "the level change loads the map";
    EXPECT_EQ(market->Level(), 1);
    auto* map = rt().FindFirstObjectOfType<Quenlo::Market::Maps::MapManager>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Active() == "Market2"; }, 60.0)) << "the journey ends in the next market";
    // A second load of the same scene would go unnoticed by the wait above, which only looks at
    // the active scene's name.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Market2"), 1) << "one load of the next market";
    // Both counters are read again to show that the journey did not repeat the purchase or the
    // transition.
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(transitions, 1);

    auto* tuning = Quenlo::Tillbrook::Singletons::SceneParameters::Instance();
    ASSERT_TRUE(tuning && tuning->sceneParameters.Get());
    EXPECT_FALSE(tuning->sceneParameters->customerSpawnWaves.onlySpawnCustomersOnOpenPhase);
    EXPECT_FALSE(MarketStageManager::IsNextStageUnlocked()) << "the last market";

    auto* franchise = rt().FindFirstObjectOfType<CollectFranchiseMoneyButton>();
    ASSERT_NE(franchise, nullptr);
    ASSERT_TRUE(StepUntil([&] { return franchise->CanCollectNow(); }, 60.0)) << "the countdown runs out";
    EXPECT_EQ(franchise->MoneyFromFranchises(), 150);
    // The balance is taken after the countdown, so money that came in while waiting is not
    // mistaken for the franchise payment.
    const int32_t before = money->CurrentValue();
    franchise->collectButton->Press();
    // The coins add up over several frames, so the balance is polled for the exact sum: from 400
    // it has to reach 550.
    ASSERT_TRUE(StepUntil([&] { return money->CurrentValue() == before + 150; }, 10.0))
        << "the first market's income, paid as its coins land: " << money->CurrentValue() - before;
    EXPECT_FALSE(franchise->CanCollectNow());

    Restart();
    markettest::LoadDemoFromStart(rt(), markettest::Tutorials::Done, "Market2");
    // Nothing fetched before the restart is used here; the stage comes from a static call and
    // counts from 0, so 1 is the second market.
    EXPECT_EQ(MarketStageManager::CurrentStageIndex(), 1);
}

}  // namespace
