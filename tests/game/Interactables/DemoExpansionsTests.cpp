// The demo market's expansions and pickup as authored in content/: bought by a visitor standing in the
// first buy trigger, rebuilt at the next load, and the next one in order opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/Colliders.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.Bank/Collector.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/MiniIdles/MiniIdleBuyableBehaviour.h"
#include "src/game/Singletons/ExpansionManager.h"

namespace {

using Quenlo::Tillbrook::Interactables::ExpansionBuyable;
using Quenlo::Tillbrook::Singletons::ExpansionManager;

class DemoExpansionsTest : public engine::testing::RuntimeTest {
protected:
    void LoadMarket() {
        auto& db = rt().Service<engine::AssetDatabase>();
        const auto content =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content";
        ASSERT_TRUE(db.LoadContent(content)) << db.Problems()[0].Text();
        rt().Service<engine::SceneLoader>().LoadScene("Market1");
        rt().StepSeconds(0.5);
    }
    // Stands in for the player's wallet parts.
    template <class T>
    T& Visitor(const engine::Vec3& at) {
        auto& object = rt().CreateObject("Visitor");
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        auto* part = object.AddComponent<T>();
        part->currencies.emplace_back(Money());
        part->method.Reset(rt().Service<engine::AssetDatabase>().Find<Quenlo::Bank::TransationMethod>("pacing.buy"));
        return *part;
    }
    Quenlo::Bank::Resource* Money() {
        return rt().Service<engine::AssetDatabase>().Find<Quenlo::Bank::Resource>("money");
    }
    // The purchase counter the demo's expansions raise.
    Quenlo::Upgrades::Upgrade* Counter() {
        return rt().Service<engine::AssetDatabase>().Find<Quenlo::Upgrades::Upgrade>("expansions.count");
    }
    ExpansionBuyable* Named(const std::string& name) {
        for (auto* expansion : rt().FindObjectsOfType<ExpansionBuyable>(true))
            if (expansion->Owner().Name() == name) return expansion;
        return nullptr;
    }
};

TEST_F(DemoExpansionsTest, TheFirstExpansionIsBoughtThenRebuiltAndTheNextOneOpens) {
    LoadMarket();
    // Two mini idles, the dairy sector and the new market.
    ASSERT_EQ(ExpansionManager::NumberOfAvailableExpansions(), 4);
    // The manager counted the market's expansions when it was enabled, in the middle of the scene's load.
    EXPECT_EQ(ExpansionManager::TotalExpansionsInMarket(), 4);
    auto* gumball = Named("Expansion gumball");
    auto* vending = Named("Expansion vending");
    ASSERT_TRUE(gumball && vending);
    EXPECT_EQ(gumball->CostRemaining(), 50);
    EXPECT_TRUE(gumball->expansionTrigger->Owner().ActiveSelf());
    EXPECT_FALSE(vending->expansionTrigger->Owner().ActiveSelf());
    EXPECT_EQ(Money()->CurrentValue(), 250);

    Visitor<Quenlo::Bank::Buyer>(gumball->expansionTrigger->Owner().GetTransform().Position());
    rt().StepSeconds(4.0);
    EXPECT_EQ(Named("Expansion gumball"), nullptr);
    EXPECT_EQ(Money()->CurrentValue(), 200);
    EXPECT_TRUE(vending->expansionTrigger->Owner().ActiveSelf());

    EXPECT_GT(ExpansionManager::ExpansionsBoughtPercentage(), 0.f);
    EXPECT_EQ(Counter()->Level(), 1);

    // Each later start rebuilds the bought expansion without counting it again.
    for (int restart = 0; restart < 2; ++restart) {
        Restart();
        LoadMarket();
        EXPECT_EQ(Named("Expansion gumball"), nullptr);
        EXPECT_NE(rt().FindObjectByName("GumballMachine"), nullptr);
        EXPECT_EQ(ExpansionManager::NumberOfAllExpansionsBought(), 1);
        EXPECT_TRUE(Named("Expansion vending")->expansionTrigger->Owner().ActiveSelf());
        EXPECT_EQ(Counter()->Level(), 1) << "restart " << restart;
    }
}

TEST_F(DemoExpansionsTest, TheTipIsCollectedWhole) {
    LoadMarket();
    auto* tip = rt().FindObjectByName("Tip");
    ASSERT_NE(tip, nullptr);
    Visitor<Quenlo::Bank::Collector>(tip->GetTransform().Position());
    rt().StepSeconds(0.5);
    EXPECT_EQ(rt().FindObjectByName("Tip"), nullptr);
    EXPECT_EQ(Money()->CurrentValue(), 270);
}

}  // namespace
