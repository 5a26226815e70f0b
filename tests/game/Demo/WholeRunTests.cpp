// The whole game played by a scripted player from an empty data folder to the second market, through the
// same input a person gives; after each stage a restart finds what was earned and bought and goes on.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../DemoMarket.h"
#include "ScriptedPlayer.h"
#include "WholeRun.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

using Quenlo::Tutorials::Tutorial;

namespace {

class WholeRunTest : public engine::testing::RuntimeTest {
protected:
    ~WholeRunTest() override { runtime_.reset(); }

    // What a restart must find again.
    struct Progress {
        std::string scene;
        int32_t cash = 0;
        int32_t marketLevel = 0, cashiers = 0, helpers = 0;
        std::vector<std::string> owned;
        bool operator==(const Progress&) const = default;
    };
    Progress Now(markettest::WholeRun& run) {
        Progress p;
        p.scene = run.Scene();
        p.cash = run.Cash();
        p.marketLevel = run.Upgrade("market.level")->Level();
        p.cashiers = run.Upgrade("staff.cashier")->Level();
        p.helpers = run.Upgrade("staff.helper")->Level();
        for (const char* e : markettest::kFirstMarketExpansions)
            if (run.Owned(e)) p.owned.push_back(e);
        return p;
    }

    void Start(const std::string& market = "Market1") {
        markettest::LoadDemoFromStart(rt(), markettest::Tutorials::AsStored, market);
        player = std::make_unique<markettest::ScriptedPlayer>(rt());
        run = std::make_unique<markettest::WholeRun>(rt(), *player);
    }
    // Quits and starts again on the same data folder: the stage's progress is all there.
    void Checkpoint(const std::string& stage) {
        SCOPED_TRACE(stage);
        const Progress before = Now(*run);
        days += run->daysPlayed;
        seconds += rt().Clock().unscaledTime;
        std::cout << "[ whole run ] " << stage << " after " << seconds / 60 << " min of game time, " << days
                  << " market days after the first\n";
        run.reset();
        player.reset();
        Restart();
        Start(before.scene);
        EXPECT_EQ(Now(*run), before) << "after a restart";
    }

    std::unique_ptr<markettest::ScriptedPlayer> player;
    std::unique_ptr<markettest::WholeRun> run;
    std::vector<std::string> ended;
    int days = 0;
    double seconds = 0;  // game time of the runs before the last restart
};

TEST_F(WholeRunTest, FromTheFirstRunToTheSecondMarketEveryStageSurvivesARestart) {
    Keep(Tutorial::OnAnyTutorialEnded.Add([this](Tutorial* t) { ended.push_back(t->Name()); }));
    Start();
    auto& day = run->Day();
    ASSERT_TRUE(run->Tutorial("tutorials.market")->IsStarted()) << "the first run starts the market tutorial";

    // The market tutorial's day: the first walk, the boxes, the boost, the opening, the counter, the takings
    // and the first expansion.
    ASSERT_TRUE(player->WalkTo(player->Position() + engine::Vec3(0, 0, 1.5f), 0.5f, 5.f));
    ASSERT_TRUE(day.StockShelves());
    ASSERT_TRUE(day.BoostExoticShelf());
    ASSERT_TRUE(day.OpenWithFloorButton());
    ASSERT_TRUE(day.ServeUntilClosed());
    ASSERT_TRUE(day.CollectPile());
    ASSERT_TRUE(day.BuyExpansion("Expansion gumball"));
    EXPECT_TRUE(run->Tutorial("tutorials.market")->IsDone());
    Checkpoint("first day");
    EXPECT_EQ(Now(*run).owned, std::vector<std::string>{"Expansion gumball"}) << "what was bought, no more";

    ASSERT_TRUE(run->Hire("CashierHire")) << run->failure;
    EXPECT_EQ(run->Upgrade("staff.cashier")->Level(), 1);
    EXPECT_TRUE(run->Tutorial("tutorials.upgrade")->IsDone());
    Checkpoint("cashier hired");

    ASSERT_TRUE(run->CleanPuddle()) << run->failure;
    EXPECT_TRUE(run->Tutorial("tutorials.cleaning")->IsDone());
    Checkpoint("puddle cleaned");

    ASSERT_TRUE(run->CollectSuitcase()) << run->failure;
    Checkpoint("suitcase collected");
    ASSERT_TRUE(run->ServeRichCustomer()) << run->failure;
    Checkpoint("rich customer served");

    ASSERT_TRUE(run->EarnAndExpand("Expansion vending")) << run->failure;
    ASSERT_TRUE(run->EarnAndExpand("Expansion dairy")) << run->failure;
    Checkpoint("first market's expansions");
    EXPECT_EQ(Now(*run).owned.size(), 3u) << "every expansion bought so far";
    ASSERT_TRUE(run->Hire("HelperHire")) << run->failure;
    Checkpoint("helper hired");

    ASSERT_TRUE(run->TravelToSecondMarket()) << run->failure;
    EXPECT_EQ(run->Upgrade("market.level")->Level(), 1);
    Checkpoint("second market");

    ASSERT_TRUE(run->CollectFranchise()) << run->failure;
    ASSERT_TRUE(run->BuyLandCell()) << run->failure;
    Checkpoint("land cell");

    ASSERT_TRUE(run->TakeDoubleWave()) << run->failure;
    Checkpoint("double wave");

    EXPECT_EQ(ended, (std::vector<std::string>{"FirstSteps", "MarketTutorial", "UpgradeTutorial", "CleaningTutorial",
                                               "NewSectorTutorial", "NewMarketTutorial", "FranchiseTutorial"}))
        << "each once, in order";
    std::cout << "[ whole run ] market days played after the first: " << days + run->daysPlayed << ", game time "
              << (seconds + rt().Clock().unscaledTime) / 60 << " min\n";
}

// A quit while the cleaning tutorial waits for its puddle to be swept leaves it half-run in the stored
// settings: the next run's first puddle starts it again, and cleaning that puddle ends it.
TEST_F(WholeRunTest, ACleaningTutorialCutShortByAQuitRunsAgainAtTheNextPuddle) {
    markettest::LoadDemoFromStart(rt(), markettest::Tutorials::Done);
    auto* cleaning = rt().Service<engine::AssetDatabase>().Find<Tutorial>("tutorials.cleaning");
    ASSERT_NE(cleaning, nullptr);
    cleaning->SetIndex(0);
    Restart();
    Start();
    EXPECT_FALSE(run->Tutorial("tutorials.cleaning")->IsStarted()) << "the half-run tutorial is cleared at load";
    ASSERT_TRUE(run->CleanPuddle()) << run->failure;
    EXPECT_TRUE(run->Tutorial("tutorials.cleaning")->IsDone());
}

}  // namespace
