// The upgrades for sale and their stations: when an entry can be bought or given, the paid and free
// increases, the purchase reaching storage whole, the stored badge flag, and the stations' opened, closed
// and affordability events.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Colliders.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Bank/Currency.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"
#include "src/game/UpgradeSystem/UpgradeStationBase.h"
#include "tests/game/UpgradeSystem/ShopEntry.h"

namespace {

using engine::StoredSettings;
using Quenlo::Bank::Resource;
using Quenlo::Tillbrook::UpgradeSystem::MarketUpgrade;
using Quenlo::Tillbrook::UpgradeSystem::SetOfUpgrades;
using Quenlo::Tillbrook::UpgradeSystem::UpgradeScreenButton;
using Quenlo::Tillbrook::UpgradeSystem::UpgradeStationBase;
using Quenlo::Tillbrook::UpgradeSystem::UpgradeStationTrigger;
using Quenlo::Upgrades::IntAttribute;
using Quenlo::Upgrades::Upgrade;

// Gives each test one resource and one unlocked entry paid with it; tests build the stations they
// need.
class UpgradeShopTest : public engine::testing::RuntimeTest {
protected:
    UpgradeShopTest() {
        rt().CreateScene("Main");
        money = rt().CreateAsset<Resource>("Money");
        // From level 0 the next levels cost 100, 250 and 400, which makes 3 the last level with a
        // price.
        cashier = Entry("CashierHire", {0, 100, 250, 400});
    }

    MarketUpgrade* Entry(const std::string& name, std::vector<int32_t> costs) {
        return shoptest::MakeShopEntry(rt(), money, name, std::move(costs));
    }

    // Keeps the entries in the order given, which matters to the test that puts a locked entry
    // first.
    SetOfUpgrades* Set(std::vector<MarketUpgrade*> entries) {
        auto* set = rt().CreateAsset<SetOfUpgrades>("StaffSet");
        for (auto* e : entries) set->upgradeList.emplace_back(e);
        return set;
    }

    // The station is returned inactive, so a test can still add a collider, a button or listeners.
    // It must activate the owner itself before the station does anything.
    template <class Station>
    Station* MakeStation(SetOfUpgrades* set, const std::string& name = "Desk") {
        auto& o = rt().CreateObject(name);
        o.SetActive(false);
        auto* station = o.template AddComponent<Station>();
        station->upgradesToShowHere = set;
        return station;
    }

    Resource* money = nullptr;
    MarketUpgrade* cashier = nullptr;
};

// Every row of the table sets the level, the cap and the money afresh, so the rows do not depend
// on one another.
TEST_F(UpgradeShopTest, IncreasesPaidAndFreeWithAndWithoutTheChecks) {
    struct Case {
        const char* what;
        int32_t level, cash;
        bool maxedOut;
        bool forFree;
        int32_t byLevels;
        bool bypass;
        bool result;
        int32_t levelAfter, cashAfter;
    };
    // A paid increase is always by one level, so three asked for with 300 costs 100 and leaves
    // 200. Bypassing the checks still charges the price, so 90 becomes -10. A free increase does
    // follow byLevels, and leaves the money alone.
    const Case cases[] = {
        {"paid with the money: one level whatever byLevels says", 0, 300, false, false, 3, false, true, 1, 200},
        {"paid without the money", 0, 90, false, false, 1, false, false, 0, 90},
        {"paid without the money, checks bypassed", 0, 90, false, false, 1, true, true, 1, -10},
        {"paid while locked", -1, 1000, false, false, 1, false, false, -1, 1000},
        {"free by three", 0, 0, false, true, 3, false, true, 3, 0},
        {"free while locked", -1, 0, false, true, 1, false, false, -1, 0},
        {"free while maxed out", 1, 0, true, true, 1, false, false, 1, 0},
        {"free while maxed out, checks bypassed", 1, 0, true, true, 1, true, true, 2, 0},
    };
    Upgrade* upgrade = cashier->Upgrade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Allows the level of -1 that the locked rows start from.
        upgrade->initialLevel = -1;
        upgrade->SetLevel(c.level);
        upgrade->hasMaxLevel = c.maxedOut;
        // Applies only where the flag above is on. The cap counts level 0, so with 2 an upgrade at
        // level 1 is already at its maximum.
        upgrade->maxLevel = 2;
        money->SetCurrentValue(c.cash);
        EXPECT_EQ(cashier->IncreaseLevel(c.forFree, c.byLevels, c.bypass), c.result);
        EXPECT_EQ(upgrade->Level(), c.levelAfter);
        EXPECT_EQ(money->CurrentValue(), c.cashAfter);
    }
}

// Takes away one obstacle at a time, so each refusal has a single cause: first the lock, then the
// money, then the maximum level.
TEST_F(UpgradeShopTest, CanBeBoughtOnlyUnlockedUnmaxedAndAffordableAndGivenWhileUnlockedAndUnmaxed) {
    Upgrade* upgrade = cashier->Upgrade();
    upgrade->initialLevel = -1;
    upgrade->SetLevel(-1);
    // More than enough money, so only the lock can be the reason for the refusal.
    money->SetCurrentValue(1000);
    EXPECT_FALSE(cashier->CanIncreaseLevel());
    EXPECT_FALSE(cashier->CanGetFreeLevelIncrease());

    upgrade->SetLevel(0);
    money->SetCurrentValue(90);  // next level costs 100
    EXPECT_FALSE(cashier->CanIncreaseLevel());
    EXPECT_TRUE(cashier->CanGetFreeLevelIncrease());
    // Makes exactly 100, and having the exact price is enough.
    money->Gain(10);
    EXPECT_TRUE(cashier->CanIncreaseLevel());

    upgrade->hasMaxLevel = true;
    // With a maximum of 1 the upgrade is already at its last level while still at level 0.
    upgrade->maxLevel = 1;
    EXPECT_FALSE(cashier->CanIncreaseLevel());
    EXPECT_FALSE(cashier->CanGetFreeLevelIncrease());
}

TEST_F(UpgradeShopTest, APaidIncreaseWithoutACostAttributeDoesNotRun) {
    // The entry has a single attribute, so index 4 points past the list and there is no price to
    // read. Bypassing the checks does not help: the purchase has to stop before it touches the
    // money or the level.
    cashier->Upgrade()->costAttribute = 4;
    money->SetCurrentValue(1000);
    EXPECT_FALSE(cashier->IncreaseLevel(false, 1, true));
    EXPECT_EQ(cashier->Upgrade()->Level(), 0);
    EXPECT_EQ(money->CurrentValue(), 1000);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be bought"));
}

// The two listeners look at storage from the middle of a purchase. A save asked for there reports
// success, yet nothing may be written until the money and the level have both changed.
TEST_F(UpgradeShopTest, APurchaseSpendsThenRaisesTheLevelAndSavesBothAtOnce) {
    std::vector<std::string> seen;
    Keep(money->OnUpdateResource.Add([&](int32_t, int32_t now) {
        seen.push_back("money " + std::to_string(now));
        // A listener that saves on its own (as a tutorial step does) must not split the purchase.
        EXPECT_TRUE(StoredSettings::Current().Save());
    }));
    Keep(cashier->Upgrade()->OnUpdateLevel.Add([&](int32_t, int32_t now) {
        seen.push_back("level " + std::to_string(now));
        EXPECT_TRUE(StoredSettings::Current().HasUnsavedChanges()) << "nothing of the purchase is saved yet";
    }));
    money->SetCurrentValue(150);
    // Setting the money above has already called the first listener, so the list is emptied to
    // hold the purchase alone.
    seen.clear();
    ASSERT_TRUE(cashier->IncreaseLevel(false, 1, false));
    EXPECT_EQ(seen, (std::vector<std::string>{"money 50", "level 1"}));
    // The purchase saves by itself at its end; the caller does not have to.
    EXPECT_FALSE(StoredSettings::Current().HasUnsavedChanges());
}

// The child process buys one level and is killed at the n-th point of the purchase (each event of the
// payment and of the level, a listener's own save, and the end); storage must hold the purchase whole or
// not at all.
TEST_F(UpgradeShopTest, APurchaseKilledAtAnyPointKeepsNeitherHalfWithoutTheOther) {
    Upgrade* upgrade = cashier->Upgrade();
    // These are static so that the listeners can use them without capturing anything, and the
    // child gets its own copy of them at the fork.
    static int killAt = 0;
    static int reached = 0;
    static bool inChild = false;
    // Counts only in the child, so the parent's own changes to the money and the level pass
    // through the same listeners unharmed. SIGKILL cannot be caught, so no clean-up or late write
    // can run after it.
    auto point = [] {
        if (inChild && ++reached == killAt) raise(SIGKILL);
    };
    // The events have different arguments, so the listener accepts any and ignores them.
    auto add = [&](auto& event) { Keep(event.Add([point](auto...) { point(); })); };
    add(money->OnUpdateSave);
    add(money->OnUpdateResource);
    Keep(money->OnUpdateResource.Add([](int32_t, int32_t) { StoredSettings::Current().Save(); }));
    add(Resource::OnAnyUpdateResource);
    add(upgrade->OnUpdateLevel);
    add(upgrade->OnIncreaseLevel);
    add(Upgrade::OnAnyIncreaseLevel);
    add(Upgrade::OnAnyUpdateLevel);

    // An exit code of its own tells a child that finished the purchase from one that ended in some
    // other way.
    constexpr int kNotKilled = 3;
    int killedAt = 0;
    // Each round kills the child one point later than the last. The limit of 50 only keeps the
    // loop from running on if no child ever finishes.
    for (killAt = 1; killAt < 50; ++killAt) {
        // Each round starts again from 500 and level 2, so a whole purchase leaves 100 and level
        // 3, and any other mixture is a split one.
        money->SetCurrentValue(500);
        upgrade->SetLevel(2);  // the next level costs 400
        // The starting state has to be in storage first, or a killed child would leave nothing to
        // compare with.
        ASSERT_TRUE(StoredSettings::Current().Save());
        StoredSettings::CloseCurrent();  // the child opens its own connection

        reached = 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            inChild = true;
            cashier->IncreaseLevel(false, 1, false);
            // The last point comes after the purchase has returned, so a kill here must find it
            // already stored.
            point();
            // Leaves at once, without running the exit handlers and static destructors the child
            // inherited from the test program.
            _exit(kNotKilled);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Closed again so that the values below are read afresh from storage, as the child left
        // it.
        StoredSettings::CloseCurrent();
        // The default of -1 fits neither accepted state, so a missing value fails the check.
        const int32_t storedMoney = StoredSettings::Current().GetInt("Bank_Money", -1);
        const int32_t storedLevel = upgrade->Level();
        const bool bought = storedMoney == 100 && storedLevel == 3;
        const bool untouched = storedMoney == 500 && storedLevel == 2;
        EXPECT_TRUE(bought || untouched) << "killed at point " << killAt << ": money " << storedMoney << ", level "
                                         << storedLevel;
        // The child got past its last point without being killed, so every point has been tried
        // and the loop can stop.
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNotKilled) {
            EXPECT_TRUE(bought) << "a purchase that ran to its end is kept";
            break;
        }
        // A child that ended in any other way, such as a crash, says nothing about the purchase
        // and fails the test.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        killedAt = killAt;
    }
    // Seven events are listened to and the end of the purchase is the eighth point. A smaller
    // number would mean that some event was not raised.
    EXPECT_GE(killedAt, 8) << "the purchase was cut at every one of its points";
}

// The second entry shows that the flag belongs to one upgrade and is not shared.
TEST_F(UpgradeShopTest, TheNewUpgradeBadgeFlagIsStoredUnderTheUpgradesNameWithoutASave) {
    MarketUpgrade* helper = Entry("HelperHire", {0, 50});
    EXPECT_FALSE(cashier->HasNewUpgradeOverlay());
    EXPECT_FALSE(helper->HasNewUpgradeOverlay());
    // Saved first, so that any unsaved change found below comes from the flag.
    ASSERT_TRUE(StoredSettings::Current().Save());
    cashier->SetHasNewUpgradeOverlay(true);
    EXPECT_TRUE(cashier->HasNewUpgradeOverlay());
    EXPECT_FALSE(helper->HasNewUpgradeOverlay());
    EXPECT_EQ(StoredSettings::Current().GetInt("CashierHire.HasNewUpgradeOverlay"), 1);
    EXPECT_TRUE(StoredSettings::Current().HasUnsavedChanges());
    cashier->SetHasNewUpgradeOverlay(false);
    // With a default of -1, reading 0 shows that a cleared flag is written as 0 and not removed.
    EXPECT_EQ(StoredSettings::Current().GetInt("CashierHire.HasNewUpgradeOverlay", -1), 0);
}

// One station is taken through its life: the check at its start, changes of money, a purchase,
// unrelated events and its destruction. The list is emptied between steps so that each one is
// judged alone.
TEST_F(UpgradeShopTest, TheAffordabilityEventFollowsTheMoneyAndTheLevelsBought) {
    std::vector<bool> heard;
    Keep(UpgradeStationBase::OnHasMoneyForAnyUpgrade.Add([&](bool b) { heard.push_back(b); }));
    money->SetCurrentValue(150);
    auto* station = MakeStation<UpgradeStationTrigger>(Set({cashier}));
    station->Owner().SetActive(true);
    rt().Step(0.02);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "checked at start";

    heard.clear();
    money->Spend(100);  // 50 left, 100 needed
    money->Gain(60);    // 110
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    heard.clear();
    // Leaves 10 of the 110. A purchase changes both the money and the level and may report more
    // than once, so only the last report is checked.
    ASSERT_TRUE(cashier->IncreaseLevel(false, 1, false));  // pays 100, the next level costs 250
    ASSERT_FALSE(heard.empty());
    EXPECT_FALSE(heard.back());

    heard.clear();
    Resource* other = rt().CreateAsset<Resource>("Apples");
    other->Gain(5);
    EXPECT_TRUE(heard.empty()) << "a resource no entry is paid with";

    heard.clear();
    // Nothing has changed, but the station checks again and reports what still holds: 10 is short
    // of 250.
    Quenlo::Bank::Currencies::OnAnyCurrencyUpdate.Invoke(0, 1);  // the legacy event is still heard
    EXPECT_EQ(heard, std::vector<bool>{false});

    heard.clear();
    // The object is gone after the next step. The 1000 gained then would easily pay for the next
    // level, so a listener left behind would be heard.
    rt().Destroy(&station->Owner());
    rt().Step(0.02);
    money->Gain(1000);
    EXPECT_TRUE(heard.empty()) << "a destroyed station checks nothing";
}

TEST_F(UpgradeShopTest, AnAffordableLockedEntryDoesNotMakeTheSetAffordable) {
    MarketUpgrade* locked = Entry("HelperHire", {0, 10});
    locked->Upgrade()->initialLevel = -1;
    money->SetCurrentValue(50);  // enough for the locked helper, not for the cashier
    std::vector<bool> heard;
    Keep(UpgradeStationBase::OnHasMoneyForAnyUpgrade.Add([&](bool b) { heard.push_back(b); }));
    // The locked entry comes first, so a check that looked only at prices would stop there and
    // report true.
    auto* station = MakeStation<UpgradeStationTrigger>(Set({locked, cashier}));
    station->Owner().SetActive(true);
    rt().Step(0.02);
    EXPECT_EQ(heard, std::vector<bool>{false});
}

// With nothing to sell a station stays silent; it does not report false. A missing set is also
// logged with the station's name, so that the object can be found.
TEST_F(UpgradeShopTest, AStationWithoutASetSaysSoAndChecksNothing) {
    std::vector<bool> heard;
    Keep(UpgradeStationBase::OnHasMoneyForAnyUpgrade.Add([&](bool b) { heard.push_back(b); }));
    auto* station = MakeStation<UpgradeStationTrigger>(nullptr, "Counter");
    station->Owner().SetActive(true);
    rt().Step(0.02);
    money->Gain(500);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(station->StationUpgrades(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Counter upgrade station has a null set of upgrades."));

    // Checked by hand, since the set is replaced after the station has started.
    station->upgradesToShowHere = Set({});
    station->CheckIfEnoughMoneyForUpgrade();
    EXPECT_TRUE(heard.empty()) << "an empty set";
}

// The customer and the player both cross the station, but only the player carries the tag. The two
// listeners record which station was opened or closed, and in what order.
TEST_F(UpgradeShopTest, ATriggerStationOpensAndClosesForTheTaggedColliderOnly) {
    std::vector<std::string> heard;
    Keep(UpgradeStationBase::OnOpenedStation.Add(
        [&](UpgradeStationBase* s) { heard.push_back("open " + s->Owner().Name()); }));
    Keep(UpgradeStationBase::OnClosedStation.Add(
        [&](UpgradeStationBase* s) { heard.push_back("close " + s->Owner().Name()); }));
    auto* station = MakeStation<UpgradeStationTrigger>(Set({cashier}));
    station->Owner().AddComponent<engine::BoxCollider>()->SetTrigger(true);
    station->Owner().SetActive(true);

    auto& customer = rt().CreateObject("Customer");
    customer.GetTransform().SetPosition({10, 0, 0});
    customer.AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& player = rt().CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition({-10, 0, 0});
    player.AddComponent<engine::BoxCollider>()->SetTrigger(true);
    // Lets the physics settle with both objects well away from the station, so the overlaps seen
    // later come from the moves.
    rt().StepFrames(3, 0.02);

    customer.GetTransform().SetPosition({0, 0, 0});
    rt().StepFrames(3, 0.02);
    EXPECT_TRUE(heard.empty());
    // The customer is still inside when the player arrives, so the station has to tell the two
    // apart.
    player.GetTransform().SetPosition({0, 0, 0});
    rt().StepFrames(3, 0.02);
    // Both leave in the same step, and the list must still gain a single close.
    player.GetTransform().SetPosition({-10, 0, 0});
    customer.GetTransform().SetPosition({10, 0, 0});
    rt().StepFrames(3, 0.02);
    EXPECT_EQ(heard, (std::vector<std::string>{"open Desk", "close Desk"}));
}

TEST_F(UpgradeShopTest, AScreenButtonOpensItsStationOnClickUntilItIsDestroyed) {
    std::vector<UpgradeStationBase*> opened;
    Keep(UpgradeStationBase::OnOpenedStation.Add([&](UpgradeStationBase* s) { opened.push_back(s); }));
    // The button sits on an object of its own, so it is still there to be pressed after the
    // station has been destroyed.
    auto& buttonObject = rt().CreateObject("StaffButton");
    auto* button = buttonObject.AddComponent<engine::ui::Button>();
    auto* station = MakeStation<UpgradeScreenButton>(Set({cashier}), "StaffStation");
    // Assigned before activation, so the station has its button when it is created.
    station->button = button;
    station->Owner().SetActive(true);
    button->Press();
    EXPECT_EQ(opened, std::vector<UpgradeStationBase*>{station});

    rt().Destroy(&station->Owner());
    rt().Step(0.02);
    // The station must have let go of the button when it was destroyed; otherwise this press would
    // call into an object that no longer exists.
    button->Press();
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
