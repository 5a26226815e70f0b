// The demo's first run from an empty data folder: the market tutorial leads a scripted player from the
// first drag to the first expansion, one step after another, with each step's hint and arrow target
// shown while it runs; after a restart the tutorial stays done and nothing of it shows.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../DemoMarket.h"
#include "DemoDay.h"
#include "ScriptedPlayer.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/StepVisibility.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Tutorials/TutorialPointing.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Player/PlayerManager.h"

using Quenlo::Tutorials::ShowDuringStep;
using Quenlo::Tutorials::Step;
using Quenlo::Tutorials::Tutorial;
using Quenlo::Tutorials::TutorialPointingArrow;

namespace {

class DemoFirstRunTest : public engine::testing::RuntimeTest {
protected:
    ~DemoFirstRunTest() override { runtime_.reset(); }

    Tutorial* MarketTutorial() { return rt().Service<engine::AssetDatabase>().Find<Tutorial>("tutorials.market"); }
    // The hints on screen, by the step each belongs to.
    std::set<std::string> ShownHints() {
        std::set<std::string> shown;
        for (auto* hint : rt().FindObjectsOfType<ShowDuringStep>(true))
            if (hint->Owner().ActiveInHierarchy() && hint->step) shown.insert(hint->step->Name());
        return shown;
    }
    bool NoHintOf(const Tutorial& t) {
        const auto shown = ShownHints();
        for (auto& s : t.Steps())
            if (shown.count(s->Name())) return false;
        return true;
    }
    std::string ArrowTarget() {
        auto* arrow = rt().FindFirstObjectOfType<TutorialPointingArrow>();
        if (!arrow || !arrow->childArrow || !arrow->childArrow->ActiveSelf() || !arrow->target) return "none";
        return arrow->target->Name();
    }

    struct Seen {
        std::string step;
        bool endedAtItsStart;
        std::set<std::string> hints;
        std::string arrow;
    };
    std::vector<Seen> seen;
};

TEST_F(DemoFirstRunTest, TheTutorialLeadsFromTheFirstDragToTheFirstExpansionAndStaysDoneAfterARestart) {
    markettest::LoadDemoFromStart(rt(), markettest::Tutorials::AsStored);
    Tutorial* tutorial = MarketTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->IsStarted()) << "the market starts its tutorial";
    ASSERT_EQ(tutorial->CurrentStep()->Name(), "MarketMove");
    EXPECT_EQ(ShownHints(), std::set<std::string>{"MarketMove"});
    EXPECT_EQ(ArrowTarget(), "Crates");

    std::vector<std::string> completed;
    Keep(tutorial->OnStepCompleted.Add([&](Step* s) { completed.push_back(s->Name()); }));
    // Subscribed after the hints, so each start is seen as the player sees it once the start is over.
    for (auto& ref : tutorial->Steps()) {
        Step* s = ref.Get();
        Keep(s->OnStart.Add([this, s] { seen.push_back({s->Name(), s->IsComplete(), ShownHints(), ArrowTarget()}); }));
    }

    markettest::ScriptedPlayer player(rt());
    markettest::DemoDay day(rt(), player);
    ASSERT_TRUE(player.WalkTo(player.Position() + engine::Vec3(0, 0, 1.5f), 0.5f, 5.f)) << "the avatar walks";
    EXPECT_EQ(completed, std::vector<std::string>{"MarketMove"});
    ASSERT_TRUE(day.StockShelves());
    ASSERT_TRUE(day.BoostExoticShelf());
    ASSERT_TRUE(day.OpenWithFloorButton());
    ASSERT_TRUE(day.ServeUntilClosed());
    ASSERT_TRUE(day.CollectPile());
    ASSERT_TRUE(day.BuyExpansion("Expansion gumball"));

    EXPECT_EQ(completed, (std::vector<std::string>{"MarketMove", "MarketGrabBoxes", "MarketFillShelves",
                                                   "MarketOpenMarket", "MarketWaitForCustomers", "MarketServe",
                                                   "MarketCollectMoney", "MarketSaveUp", "MarketBuyExpansion"}));
    EXPECT_TRUE(tutorial->IsDone());
    const std::map<std::string, std::string> pointsAt = {
        {"MarketGrabBoxes", "Crates"},         {"MarketFillShelves", "Shelves"}, {"MarketOpenMarket", "FloorButton"},
        {"MarketWaitForCustomers", "Counter"}, {"MarketServe", "Counter"},       {"MarketCollectMoney", "Takings"},
        {"MarketSaveUp", "Gumball"},           {"MarketBuyExpansion", "Gumball"}};
    ASSERT_EQ(seen.size(), pointsAt.size()) << "every later step started once";
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.step);
        // A step found done at its start (the money already there) hands over to the next one at once.
        EXPECT_EQ(s.hints.count(s.step), s.endedAtItsStart ? 0u : 1u) << "its hint, unless it ended at once";
        EXPECT_EQ(s.hints.size(), 1u) << "one hint at a time";
        if (!s.endedAtItsStart) {
            EXPECT_EQ(s.arrow, pointsAt.at(s.step));
        }
    }
    // The takings now buy the next staff level: the upgrade tutorial, held back while this one ran, starts.
    auto* upgrade = rt().Service<engine::AssetDatabase>().Find<Tutorial>("tutorials.upgrade");
    ASSERT_NE(upgrade, nullptr);
    EXPECT_TRUE(upgrade->IsStarted());
    EXPECT_EQ(ShownHints().count("UpgradeHireCashier"), 1u);
    EXPECT_TRUE(NoHintOf(*tutorial)) << "no hint of the done tutorial";
    auto* cleaning = rt().Service<engine::AssetDatabase>().Find<Tutorial>("tutorials.cleaning");
    if (cleaning && !cleaning->IsStarted()) {
        EXPECT_EQ(ArrowTarget(), "StaffDesk");
    }

    Restart();
    markettest::LoadDemoFromStart(rt(), markettest::Tutorials::AsStored);
    tutorial = MarketTutorial();
    EXPECT_TRUE(tutorial->IsDone()) << "the next run starts with the tutorial done";
    EXPECT_TRUE(NoHintOf(*tutorial));
    EXPECT_EQ(ShownHints().count("UpgradeHireCashier"), 1u) << "the upgrade tutorial resumes";
    auto* movement = Quenlo::Tillbrook::Player::PlayerManager::Movement();
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(movement->Enabled()) << "nothing holds the avatar";
}

}  // namespace
