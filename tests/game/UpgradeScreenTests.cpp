// The upgrade screen and its rows: opened and closed by each path, each exactly once per change of state;
// a row's texts at each cost state, its attribute lines and badge; paid and free levels from a row, the
// free level granted only by the row's own video, once; one offer report per opening; the station
// button's glow and the staff desk's balloon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/CutscenePause.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/UI/UIUpgradeRow.h"
#include "src/game/UI/UIUpgradeScreen.h"
#include "src/game/UI/UpgradeButtonAnimations.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"
#include "src/game/UpgradeSystem/UpgradeStationBase.h"
#include "src/game/Visual/ComputerDeskVisual.h"
#include "tests/game/UpgradeSystem/ShopEntry.h"

namespace {

using engine::ui::Text;
using Quenlo::Bank::Resource;
using Quenlo::Tillbrook::UI::UIUpgradeRow;
using Quenlo::Tillbrook::UI::UIUpgradeScreen;
using Quenlo::Tillbrook::UpgradeSystem::MarketUpgrade;
using Quenlo::Tillbrook::UpgradeSystem::SetOfUpgrades;
using Quenlo::Tillbrook::UpgradeSystem::UpgradeScreenButton;
using Quenlo::Upgrades::IntAttribute;
using Quenlo::Upgrades::Upgrade;

// Sets up a small shop: two entries in one set, a screen with two rows, a station that opens it,
// and rewarded videos served by the simulated SDK. Tests drive the station, the buttons and the
// money, then read the rows and the recorded events.
class UpgradeScreenTest : public engine::testing::RuntimeTest {
protected:
    // The order matters: the videos join the hub before it is initialised, the entries exist
    // before the set that lists them, and the rows exist before the screen is activated.
    UpgradeScreenTest() {
        rt().CreateScene("Main");
        money = rt().CreateAsset<Resource>("Money");
        hub = rt().CreateAsset<Quenlo::Monetizations::Monetization>("Hub");
        auto* adapter = rt().CreateAsset<Quenlo::Monetizations::PVLMonetization>("PVL");
        hub->Methods.push_back(
            {engine::Ref<Quenlo::Monetizations::MonetizationMethod>(adapter), engine::Platform::LinuxPlayer});
        cashierAd = RewardedAd("CashierAd");
        otherAd = RewardedAd("BoostAd");
        hub->Init();
        // A video ends as soon as it is shown, so the tests only need to step long enough for its
        // events to arrive.
        sdk().Settings().rewardedVideo.showSeconds = 0.f;
        // A video has to be loaded before a row can offer it. The load takes some time to arrive,
        // which is why the tests about videos step for half a second first.
        sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
        rt().CreateObject("Ads").AddComponent<Quenlo::Monetizations::MonetizationAnchor>()->monetization.Reset(hub);

        // Costs are indexed by the level being bought. At level 0 the Cashier's next level costs
        // 150, at level 1 it costs nothing, and at level 2 it costs 1500.
        cashier = Entry("CashierHire", "Cashier", {0, 150, 0, 1500});
        // Only the Cashier has a video; the Helper has none to offer.
        cashier->rewardVideoAd.Reset(cashierAd);
        helper = Entry("HelperHire", "Helper", {0, 200, 400});
        set = rt().CreateAsset<SetOfUpgrades>("Staff");
        set->upgradeList = {engine::Ref<MarketUpgrade>(cashier), engine::Ref<MarketUpgrade>(helper)};

        auto& screenObject = rt().CreateObject("UpgradeScreen");
        // The screen's object stays inactive while its rows and close button are built, so its
        // creation step finds them in place. The rows are not handed to the screen; they are
        // simply children of its object.
        screenObject.SetActive(false);
        for (int i = 0; i < 2; ++i) rows.push_back(MakeRow(screenObject, "Row" + std::to_string(i)));
        auto& close = rt().CreateObject("Close", &screenObject.GetTransform());
        screen = screenObject.AddComponent<UIUpgradeScreen>();
        screen->closeButton.Reset(close.AddComponent<engine::ui::Button>());
        screenObject.SetActive(true);
        station = MakeStation(set);
        // One step lets the new components start before a test touches them.
        rt().Step(0.02);
        // Added after the set-up, so the list holds only what a test itself causes. The events are
        // static and are heard for any screen.
        Keep(UIUpgradeScreen::OnAnyUpgradeScreenOpened.Add([this] { events.push_back("opened"); }));
        Keep(UIUpgradeScreen::OnAnyUpgradeScreenClosed.Add([this] { events.push_back("closed"); }));
    }
    // The runtime is taken down here while the fixture's own members still exist. Left to the base
    // class, it would go after the events list, and a close raised during the teardown would write
    // to a destroyed vector.
    ~UpgradeScreenTest() override { runtime_.reset(); }

    engine::SimulatedPublisherSdk& sdk() { return *engine::SimulatedPublisherSdk::Find(rt()); }

    // The link is made both ways: the video knows its hub and the hub lists the video. The
    // constructor calls this before the hub's Init.
    Quenlo::Monetizations::RewardVideoAd* RewardedAd(const std::string& name) {
        auto* ad = rt().CreateAsset<Quenlo::Monetizations::RewardVideoAd>(name);
        ad->monetization.Reset(hub);
        hub->ads.emplace_back(ad);
        return ad;
    }

    // The asset's name and the shown name differ on purpose, so a row that printed the asset's
    // name would fail the check for "Cashier".
    MarketUpgrade* Entry(const std::string& name, const std::string& shown, std::vector<int32_t> costs) {
        MarketUpgrade* entry = shoptest::MakeShopEntry(rt(), money, name, std::move(costs));
        entry->Upgrade()->customName = shown;
        return entry;
    }

    // Makes a named child of the parent holding one component, for a row field to point at.
    template <class T>
    T* Part(engine::SceneObject& parent, const std::string& name) {
        return rt().CreateObject(name, &parent.GetTransform()).AddComponent<T>();
    }

    // Builds a row with every part assigned. The prefixes are set so that the tests can tell the
    // row's own text from them: a cost of 150 reads "$150" and level 2 reads "Lv 2".
    UIUpgradeRow* MakeRow(engine::SceneObject& screenObject, const std::string& name) {
        auto& o = rt().CreateObject(name, &screenObject.GetTransform());
        auto* row = o.AddComponent<UIUpgradeRow>();
        row->buyUpgradeButton.Reset(Part<engine::ui::Button>(o, "Buy"));
        row->freeUpgradeButton.Reset(Part<engine::ui::Button>(o, "Free"));
        row->upgradeNameText.Reset(Part<Text>(o, "Name"));
        row->upgradeCostText.Reset(Part<Text>(o, "Cost"));
        row->upgradeLevelText.Reset(Part<Text>(o, "Level"));
        row->upgradeIconBig.Reset(Part<engine::ui::Image>(o, "Icon"));
        row->upgradeNewOverlay.Reset(&rt().CreateObject("New", &o.GetTransform()));
        row->upgradeLockOverlay.Reset(&rt().CreateObject("Lock", &o.GetTransform()));
        // Two lines are enough for the two attributes used in the test of the row's texts.
        for (int i = 0; i < 2; ++i)
            row->attributeTextOrderedList.emplace_back(Part<Text>(o, "Line" + std::to_string(i)));
        row->upgradeCostTextPrefix = "$";
        row->upgradeLevelTextPrefix = "Lv ";
        return row;  // its creation step runs when the screen's object is activated
    }

    // A null set is allowed, for the test of a station that has nothing to show.
    UpgradeScreenButton* MakeStation(SetOfUpgrades* upgrades) {
        auto& o = rt().CreateObject("StaffButton");
        auto* s = o.AddComponent<UpgradeScreenButton>();
        s->upgradesToShowHere.Reset(upgrades);
        return s;
    }

    // The runtime owns everything these point to, so none of them may be used once the destructor
    // has reset it.
    Resource* money = nullptr;
    Quenlo::Monetizations::Monetization* hub = nullptr;
    Quenlo::Monetizations::RewardVideoAd* cashierAd = nullptr;
    Quenlo::Monetizations::RewardVideoAd* otherAd = nullptr;
    MarketUpgrade* cashier = nullptr;
    MarketUpgrade* helper = nullptr;
    SetOfUpgrades* set = nullptr;
    std::vector<UIUpgradeRow*> rows;
    UIUpgradeScreen* screen = nullptr;
    UpgradeScreenButton* station = nullptr;
    // Holds "opened" and "closed" in the order they were raised, so a repeated event shows up as
    // an extra entry.
    std::vector<std::string> events;
};

// Goes through the ways to close the screen: leaving the station, the close button and a cutscene.
// After each one the list must have grown by exactly one "closed".
TEST_F(UpgradeScreenTest, OpensOnAStationAndClosesByEachPathOncePerChangeOfState) {
    station->OpenUpgradeScreen();
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(rows[0]->UpgradeInThisRow(), cashier);
    EXPECT_EQ(rows[1]->UpgradeInThisRow(), helper);
    station->OpenUpgradeScreen();  // announced again while open: rows refreshed, no second open
    EXPECT_EQ(events, std::vector<std::string>{"opened"});

    station->RaiseClosedUpgradeStation();  // leaving the station
    station->RaiseClosedUpgradeStation();  // leaving again while closed: nothing
    screen->closeButton->Press();          // the close button while closed: nothing
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(screen->IsOpen());

    station->OpenUpgradeScreen();
    screen->closeButton->Press();
    station->OpenUpgradeScreen();
    // The event is raised directly with no cutscene object, since the screen needs only to know
    // that one has begun.
    Quenlo::Tillbrook::Cameras::CutscenePause::OnCutsceneStarted.Invoke(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed", "opened", "closed", "opened", "closed"}));

    // With the flag off, the same event has to leave the screen open.
    screen->hideScreenOnCutsceneStart = false;
    station->OpenUpgradeScreen();
    Quenlo::Tillbrook::Cameras::CutscenePause::OnCutsceneStarted.Invoke(nullptr);
    EXPECT_TRUE(screen->IsOpen());

    // A station with fewer entries than rows leaves the extra row empty, its icon off.
    station->RaiseClosedUpgradeStation();
    // Removes the Helper while the screen is closed. The rows are filled again at each opening, so
    // the second row has to let go of the entry it showed before.
    set->upgradeList.pop_back();
    station->OpenUpgradeScreen();
    EXPECT_EQ(rows[1]->UpgradeInThisRow(), nullptr);
    EXPECT_FALSE(rows[1]->upgradeIconBig->Enabled());

    // A station without a set opens nothing.
    station->RaiseClosedUpgradeStation();
    events.clear();
    MakeStation(nullptr)->OpenUpgradeScreen();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(screen->IsOpen());
}

// Walks the Cashier through its levels and checks every text of its row at each one.
TEST_F(UpgradeScreenTest, ARowShowsTheCostStateLevelAndAttributeLines) {
    Upgrade* upgrade = cashier->Upgrade();
    auto* speed = rt().CreateAsset<Quenlo::Upgrades::FloatAttribute>("CashierSpeed");
    speed->Initialize(upgrade);
    speed->hasStaticValues = true;
    // Attribute values are indexed by the current level, so level 1 gives 1.3 and level 3 gives
    // 1500. The costs differ in that they are read one level ahead.
    speed->staticAttributeValues = {0.f, 1.3f, 999.f, 1500.f};
    auto* trained = rt().CreateAsset<Quenlo::Upgrades::BoolAttribute>("Trained");
    trained->Initialize(upgrade);
    trained->hasStaticValues = true;
    // A yes-or-no attribute has no number to print: its line is the title when true and empty when
    // false, as at level 1.
    trained->staticAttributeValues = {false, false, true, true};
    // The first title is empty, so that line falls back on the attribute's own name,
    // "CashierSpeed".
    cashier->attributeUIs = {{"", engine::Ref<Quenlo::Upgrades::Attribute>(speed)},
                             {"Trained staff", engine::Ref<Quenlo::Upgrades::Attribute>(trained)}};
    upgrade->hasMaxLevel = true;
    // The maximum counts level 0 as one of the levels, so with 4 the last level is 3.
    upgrade->maxLevel = 4;
    money->SetCurrentValue(100);

    struct Case {
        int32_t level;
        std::string cost, line0, line1;
    };
    // At level 3 the next cost would be the fifth value of a table of four, so the row has to
    // decide on "MAX" before it looks for a cost.
    const Case cases[] = {
        {0, "$150", "", ""},                   // attribute lines are empty at level 0
        {1, "FREE", "CashierSpeed: 1.3", ""},  // the next level costs 0
        {2, "$1,500", "CashierSpeed: 999", "Trained staff"},
        {3, "MAX", "CashierSpeed: 1,500", "Trained staff"},  // maxed out comes first
    };
    station->OpenUpgradeScreen();
    UIUpgradeRow* row = rows[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        upgrade->SetLevel(c.level);
        // The row is refreshed by hand, so the check does not depend on which changes it listens
        // for.
        row->UpdateRowInformation();
        EXPECT_EQ(row->upgradeCostText->text, c.cost);
        EXPECT_EQ(row->upgradeLevelText->text, "Lv " + std::to_string(c.level));
        EXPECT_EQ(row->upgradeNameText->text, "Cashier");
        EXPECT_EQ(row->attributeTextOrderedList[0]->text, c.line0);
        EXPECT_EQ(row->attributeTextOrderedList[1]->text, c.line1);
    }
    // Without the formatter the same 1500 is printed with no thousands separator.
    row->useKiloFormatter = false;
    row->UpdateRowInformation();
    EXPECT_EQ(row->attributeTextOrderedList[0]->text, "CashierSpeed: 1500");
}

// Follows a purchase from a row that cannot be paid to one that can, then checks how the badge
// behaves for an entry that starts locked.
TEST_F(UpgradeScreenTest, ThePaidLevelFromARowNeedsTheMoneyAndTheBadgeShowsOnce) {
    // A level of -1 means locked. The initial level is lowered as well, so that the reset at the
    // end goes back to locked.
    helper->Upgrade()->initialLevel = -1;
    helper->Upgrade()->SetLevel(-1);
    money->SetCurrentValue(100);
    station->OpenUpgradeScreen();
    UIUpgradeRow* row = rows[0];
    EXPECT_TRUE(row->upgradeNewOverlay->ActiveSelf()) << "first showing of an unlocked upgrade";
    EXPECT_TRUE(cashier->HasNewUpgradeOverlay());
    EXPECT_FALSE(row->buyUpgradeButton->Interactable());
    // A press on a button that is not interactable must buy nothing; 100 is short of the 150
    // needed.
    row->buyUpgradeButton->Press();
    EXPECT_EQ(cashier->Upgrade()->Level(), 0);

    std::vector<MarketUpgrade*> bought;
    Keep(UIUpgradeRow::OnBuyUpgradeButtonPressed.Add([&](MarketUpgrade* u) { bought.push_back(u); }));
    // Brings the money to 200. No refresh is called here, so the button can become usable only
    // through the row's own listener.
    money->Gain(100);  // the row hears the money and refreshes
    EXPECT_TRUE(row->buyUpgradeButton->Interactable());
    EXPECT_FALSE(row->upgradeNewOverlay->ActiveSelf()) << "gone at the next refresh";
    row->buyUpgradeButton->Press();
    EXPECT_EQ(cashier->Upgrade()->Level(), 1);
    // 200 less the cost of 150.
    EXPECT_EQ(money->CurrentValue(), 50);
    EXPECT_EQ(bought, std::vector<MarketUpgrade*>{cashier});

    UIUpgradeRow* locked = rows[1];
    EXPECT_TRUE(locked->upgradeLockOverlay->ActiveSelf());
    EXPECT_FALSE(helper->HasNewUpgradeOverlay()) << "not stored while locked";
    // The screen is still open at this point. The test closes and opens it again because the badge
    // is decided when a row is filled.
    helper->Upgrade()->Unlock();
    station->RaiseClosedUpgradeStation();
    station->OpenUpgradeScreen();
    EXPECT_FALSE(locked->upgradeLockOverlay->ActiveSelf());
    EXPECT_TRUE(locked->upgradeNewOverlay->ActiveSelf()) << "unlocked while closed: shown at the next opening";
    helper->Upgrade()->ResetLevel();
    EXPECT_FALSE(helper->HasNewUpgradeOverlay()) << "a reset clears the flag";
}

// A row may grant its level only for the video it started itself. The test tries another video
// before, and again after, the row's own one.
TEST_F(UpgradeScreenTest, TheFreeLevelComesOnlyFromTheRowsOwnVideoOncePerPress) {
    station->OpenUpgradeScreen();
    // Gives the load requested in the constructor time to arrive; the free button cannot be used
    // until then.
    rt().StepSeconds(0.5, 0.02);
    UIUpgradeRow* row = rows[0];
    row->UpdateRowInformation();
    ASSERT_TRUE(row->freeUpgradeButton->Interactable());
    std::vector<MarketUpgrade*> freeLevels;
    Keep(UIUpgradeRow::OnAnyUpgradeFreeLevel.Add([&](MarketUpgrade* u) { freeLevels.push_back(u); }));

    int otherRewards = 0;
    Keep(otherAd->OnSuccess.Add([&] { ++otherRewards; }));
    // Another placement's video grants nothing, even after presses whose show did not happen.
    cashierAd->enabled = false;
    // The method is called directly, so the press counts whatever state the button is in.
    row->FreeUpgradeButtonPressed();
    row->FreeUpgradeButtonPressed();
    cashierAd->enabled = true;
    ASSERT_TRUE(otherAd->TryCall());
    rt().StepSeconds(1.0, 0.02);
    // Makes sure the other video really paid out; otherwise the unchanged level would prove
    // nothing.
    ASSERT_EQ(otherRewards, 1);
    EXPECT_EQ(cashier->Upgrade()->Level(), 0);
    EXPECT_TRUE(freeLevels.empty());

    // The video just shown has been used up, so another must be loaded before the row can show its
    // own.
    sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
    rt().StepSeconds(0.5, 0.02);
    row->FreeUpgradeButtonPressed();
    rt().StepSeconds(1.0, 0.02);
    // Exactly one level, although the row has been pressed three times by now: the two failed
    // presses left nothing behind.
    EXPECT_EQ(cashier->Upgrade()->Level(), 1);
    EXPECT_EQ(freeLevels, std::vector<MarketUpgrade*>{cashier});

    sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
    rt().StepSeconds(0.5, 0.02);
    // The row's video has ended, so a later reward elsewhere must not raise the level a second
    // time.
    ASSERT_TRUE(otherAd->TryCall());
    rt().StepSeconds(1.0, 0.02);
    ASSERT_EQ(otherRewards, 2);
    EXPECT_EQ(cashier->Upgrade()->Level(), 1) << "the row let go of its video at its end";
}

// Each gain of money refreshes the row, and a refresh must not count as a new offer. Only opening
// the screen again does.
TEST_F(UpgradeScreenTest, AnOpeningReportsOneOfferWhateverTheMoneyDoes) {
    rt().StepSeconds(0.5, 0.02);
    int offers = 0;
    Keep(cashierAd->OnOffer.Add([&] { ++offers; }));
    station->OpenUpgradeScreen();
    money->Gain(5);
    money->Gain(5);
    EXPECT_EQ(offers, 1);
    station->RaiseClosedUpgradeStation();
    station->OpenUpgradeScreen();
    EXPECT_EQ(offers, 2);
}

// Two stations report to one button, and the latest report alone decides the glow; the reports are
// not combined.
TEST_F(UpgradeScreenTest, TheStationButtonGlowsAfterTheStationThatReportedLast) {
    auto* controller = rt().CreateAsset<engine::AnimatorController>("Glow");
    // The button's state is read back through this parameter, so the controller must have it.
    controller->parameters.push_back({"Show", engine::AnimatorParameterType::Bool});
    auto& button = rt().CreateObject("StationButton");
    button.AddComponent<engine::Animator>()->SetController(controller);
    auto* glow = button.AddComponent<Quenlo::Tillbrook::UI::UpgradeButtonAnimations>();
    glow->warningIcon.Reset(&rt().CreateObject("Warning", &button.GetTransform()));
    glow->shine.Reset(&rt().CreateObject("Shine", &button.GetTransform()));
    // Starts from dark, so the first glow comes from a report.
    glow->HideWarning();
    // This station's only entry costs 5000 for its next level, far more than the money used here.
    auto* dear = rt().CreateAsset<SetOfUpgrades>("Dear");
    dear->upgradeList = {engine::Ref<MarketUpgrade>(Entry("Mop", "Mop", {0, 5000}))};
    auto* other = MakeStation(dear);
    // Checks that the icon, the shine and the animator agree, then returns the state they share.
    auto shows = [&] {
        const bool bright = button.GetComponent<engine::Animator>()->GetBool("Show");
        EXPECT_EQ(glow->warningIcon->ActiveSelf(), bright);
        EXPECT_EQ(glow->shine->ActiveSelf(), bright);
        return bright;
    };

    // Having exactly the price is enough. The Helper's next level costs 200, so the Cashier alone
    // makes this station report true.
    money->SetCurrentValue(150);  // Cashier's next level costs 150
    station->CheckIfEnoughMoneyForUpgrade();
    EXPECT_TRUE(shows());
    other->CheckIfEnoughMoneyForUpgrade();
    EXPECT_FALSE(shows()) << "the other station cannot afford its mop";
    station->CheckIfEnoughMoneyForUpgrade();
    EXPECT_TRUE(shows());
    // 10 is below both 150 and 200, so the same station now turns the glow off.
    money->SetCurrentValue(10);
    station->CheckIfEnoughMoneyForUpgrade();
    EXPECT_FALSE(shows());
}

// The balloon needs two things in order: a watched entry that was locked at the start gets
// unlocked, and then an expansion happens. Opening the upgrade screen takes it down.
TEST_F(UpgradeScreenTest, TheDeskBalloonRisesOnceForEachWatchedUpgradeUnlockedSinceItStarted) {
    cashier->Upgrade()->initialLevel = -1;  // locked; the helper is unlocked from the start
    auto& desk = rt().CreateObject("StaffDesk");
    auto& balloon = rt().CreateObject("Balloon", &desk.GetTransform());
    balloon.SetActive(false);
    // The desk is kept inactive until its balloon and its set are assigned.
    desk.SetActive(false);
    auto* visual = desk.AddComponent<Quenlo::Tillbrook::Visual::ComputerDeskVisual>();
    visual->npcUpgradeBalloon.Reset(&balloon);
    visual->upgradesToListenFor.Reset(set);
    desk.SetActive(true);
    rt().Step(0.02);
    rt().Step(0.02);
    // Of the set's two entries, only the one still locked at the start is kept on the watch list.
    ASSERT_EQ(visual->RuntimeUpgradeList().size(), 1u);
    EXPECT_EQ(visual->RuntimeUpgradeList()[0].Get(), cashier);
    // Stands for any expansion; the desk uses only the fact that one happened, so no object is
    // passed.
    auto expansion = [] { Quenlo::Tillbrook::Interactables::ExpansionBuyable::OnAnyExpansion.Invoke(nullptr); };

    expansion();
    EXPECT_FALSE(balloon.ActiveSelf()) << "nothing watched has unlocked; the helper was unlocked already";
    // Level 0 is the first unlocked level.
    cashier->Upgrade()->SetLevel(0);
    EXPECT_FALSE(balloon.ActiveSelf()) << "it waits for an expansion";
    expansion();
    EXPECT_TRUE(balloon.ActiveSelf());
    station->OpenUpgradeScreen();
    EXPECT_FALSE(balloon.ActiveSelf());
    station->RaiseClosedUpgradeStation();
    expansion();
    EXPECT_FALSE(balloon.ActiveSelf()) << "each watched upgrade raises it once";
    // An entry leaves the list once it has raised the balloon, which is why the second expansion
    // finds nothing.
    EXPECT_TRUE(visual->RuntimeUpgradeList().empty());
}

}  // namespace
