// Market stages: the transition that pauses, waits on the unscaled clock and raises the market level once;
// the stage queries with and without a manager; the road map and the button that offers it.
#include <gtest/gtest.h>

#include <vector>

#include "../MarketFixture.h"
#include "engine/core/Time.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/StateMachine/StateMachine.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/NewMarkets/MarketStageManager.h"
#include "src/game/NewMarkets/NewMarketPopup.h"

using Quenlo::Levels::PauseState;
using Quenlo::Levels::ResumeState;
using Quenlo::Tillbrook::NewMarkets::MarketStageManager;
using Quenlo::Tillbrook::NewMarkets::NewMarketPopup;
using Quenlo::Tillbrook::NewMarkets::NewMarketPopupVisual;
using Quenlo::Tillbrook::NewMarkets::OpenNewMarketPopupButton;
using Quenlo::Utils::States::StateMachine;
using Quenlo::Utils::States::StateMachineAnchor;

namespace {

constexpr double dt = 1.0 / 60.0;

// The market upgrade and the pause state exist in every test, but the stage manager and the level
// machine are added only where a test asks for them. This allows the static queries to be tried
// before there is a manager to answer them.
class StageTest : public markettest::MarketTest {
protected:
    StageTest() {
        market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
        market->hasMaxLevel = true;
        // Levels run from 0 to 4, so level 4 is the last stage.
        market->maxLevel = 4;
    }
    // The time scale is global and the pause leaves it at 0. Without this reset, later tests would
    // start with a stopped game clock.
    ~StageTest() override { engine::Time::SetTimeScale(1.f); }

    MarketStageManager& Manager() {
        auto& manager = Add<MarketStageManager>("Stages");
        // The static stage queries read the level of this upgrade once the manager exists.
        manager.marketUpgrade.Reset(market);
        return manager;
    }
    // The level machine with a pause that stops the game clock.
    void PauseMachine() {
        auto* m = rt().CreateAsset<StateMachine>("Levels");
        for (Quenlo::Utils::States::State* s :
             std::vector<Quenlo::Utils::States::State*>{rt().CreateAsset<ResumeState>("Resume"), pause}) {
            // The link goes both ways: the state knows its machine and the machine lists the
            // state.
            s->machine = m;
            m->states.emplace_back(s);
        }
        // The anchor holds the machine, which lets the static IsActive query find the active state
        // without a reference to it.
        Add<StateMachineAnchor>("Anchor").machines.emplace_back(m);
    }

    Quenlo::Upgrades::Upgrade* market = nullptr;
    // Runs before the constructor's body but after the base class is built, so rt() can already
    // create assets. With changeTimeScale on, entering this state sets the time scale to 0.
    PauseState* pause = [this] {
        auto* p = rt().CreateAsset<PauseState>("Pause");
        p->changeTimeScale = true;
        return p;
    }();
};

TEST_F(StageTest, TheTransitionPausesThenRaisesTheLevelOnceOnTheUnscaledClock) {
    PauseMachine();
    auto& manager = Manager();
    manager.secondsDelayBeforeSceneTransition = 5.f;
    // A list instead of a counter, so one comparison checks both how often the level rose and
    // which level it reached.
    std::vector<int32_t> raised;
    int started = 0;
    On(MarketStageManager::OnTransitionStart, [&] { ++started; });
    market->OnIncreaseLevel.Add(market, [&](int32_t, int32_t now) { raised.push_back(now); });
    rt().Step(dt);

    // The pause sets the game clock's scale to 0, so a delay measured on that clock would never
    // end. The level must stay at 0 after 4.9 s and be 1 after 5.1 s, on either side of the 5 s
    // delay.
    ASSERT_TRUE(MarketStageManager::TryAdvanceToNextStage(false));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(StateMachineAnchor::IsActive<PauseState>());
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    rt().StepSeconds(4.9);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(MarketStageManager::CurrentStageIndex(), 0);
    rt().StepSeconds(0.2);
    EXPECT_EQ(raised, std::vector<int32_t>{1});
    // Twice the delay again, so a transition that started over would show as a second entry.
    rt().StepSeconds(10.0);
    EXPECT_EQ(raised, std::vector<int32_t>{1}) << "raised once";
    EXPECT_EQ(MarketStageManager::CurrentStageIndex(), 1);
    EXPECT_FALSE(MarketStageManager::IsInFirstStage());
}

TEST_F(StageTest, TheStageQueriesFollowTheMarketUpgrade) {
    // Without a manager the index is -1, which cannot be mistaken for the first stage at 0, and an
    // attempt to advance is refused.
    EXPECT_EQ(MarketStageManager::CurrentStageIndex(), -1) << "no manager";
    EXPECT_FALSE(MarketStageManager::IsNextStageUnlocked());
    EXPECT_FALSE(MarketStageManager::TryAdvanceToNextStage(false));
    Manager();
    struct Case {
        int32_t level;
        bool nextUnlocked, last;
    };
    // The first, a middle and the last level of 0 to 4. Only at 4 is there no next stage.
    for (const Case c : {Case{0, true, false}, Case{2, true, false}, Case{4, false, true}}) {
        SCOPED_TRACE(c.level);
        market->SetLevel(c.level);
        EXPECT_EQ(MarketStageManager::CurrentStageIndex(), c.level);
        EXPECT_EQ(MarketStageManager::IsNextStageUnlocked(), c.nextUnlocked);
        EXPECT_EQ(MarketStageManager::IsInLastStage(), c.last);
        EXPECT_EQ(MarketStageManager::IsInFirstStage(), c.level == 0);
    }
    int resets = 0;
    On(MarketStageManager::OnProgressReset, [&] { ++resets; });
    // The loop left the level at 4, so the index of 0 afterwards comes from the reset.
    MarketStageManager::ResetStageProgress();
    EXPECT_EQ(MarketStageManager::CurrentStageIndex(), 0);
    EXPECT_EQ(resets, 1);
}

TEST_F(StageTest, TheRoadMapMarksTheCurrentMarketAndTheButtonOffersItWhileAMarketIsLeft) {
    Manager();
    // Three markets, levels 0 to 2, with the second one current.
    market->maxLevel = 2;
    market->SetLevel(1);
    auto& popupObject = rt().CreateObject("Popup");
    popupObject.SetActive(false);
    auto* popup = popupObject.AddComponent<NewMarketPopup>();
    popup->upgrade.Reset(market);
    auto& mapObject = rt().CreateObject("Map", &popupObject.GetTransform());
    auto* visual = mapObject.AddComponent<NewMarketPopupVisual>();
    visual->marketUpgrade.Reset(market);
    std::vector<engine::SceneObject*> arrows;
    std::vector<engine::ui::Image*> icons;
    // Four slots for three markets, so index 3 lies past the last one. At level 1 the arrow
    // belongs to the next market, index 2, while icons 0 and 1 have the unlocked colour and 2 and
    // 3 the locked one.
    for (int i = 0; i < 4; ++i) {
        arrows.push_back(&rt().CreateObject("Arrow", &mapObject.GetTransform()));
        visual->arrowsInOrder.emplace_back(arrows.back());
        icons.push_back(rt().CreateObject("Icon", &mapObject.GetTransform()).AddComponent<engine::ui::Image>());
        visual->marketIconsInOrder.emplace_back(icons.back());
    }
    // Activated once the upgrade, arrows and icons are in place. The map is a child of the popup
    // because its visual needs a popup above it, as the orphan at the end shows.
    popupObject.SetActive(true);
    int shown = 0, hidden = 0;
    On(NewMarketPopup::OnNewMarketPopupShown, [&] { ++shown; });
    On(NewMarketPopup::OnNewMarketPopupHidden, [&] { ++hidden; });
    popup->Show();
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(mapObject.ActiveSelf());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arrows[i]->ActiveSelf(), i == 2) << i;
        EXPECT_EQ(icons[i]->color, i <= 1 ? visual->marketUnlockedColor : visual->marketLockedColor) << i;
    }

    auto& buttonObject = rt().CreateObject("Open");
    rt().CreateObject("Look", &buttonObject.GetTransform());
    buttonObject.SetActive(false);
    buttonObject.AddComponent<OpenNewMarketPopupButton>()->upgrade.Reset(market);
    buttonObject.SetActive(true);
    auto* open = buttonObject.GetComponent<OpenNewMarketPopupButton>();
    EXPECT_TRUE(open->IsShown());
    // Raises the level from 1 to the maximum of 2, so no market is left to offer. The same change
    // also has to close the popup, which is still open from Show.
    market->IncreaseLevel();  // now the last market
    rt().Step(dt);
    EXPECT_FALSE(open->IsShown());
    EXPECT_EQ(hidden, 1) << "a market change closes the map";

    auto* orphan = rt().CreateObject("Orphan").AddComponent<NewMarketPopupVisual>();
    EXPECT_FALSE(orphan->Enabled()) << "a visual outside a popup turns itself off";
}

}  // namespace
