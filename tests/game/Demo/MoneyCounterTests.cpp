// The demo market's money on screen and its staff desk: collecting the money pile flies coins from the pile
// to the HUD counter, which counts up to the new amount; walking into the staff desk opens its station on
// the staff for sale, and buying a hire there pays for it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../DemoMarket.h"
#include "DemoDay.h"
#include "ScriptedPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/ParticleResourceDrop.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/UI/CurrencyHUD.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/game/UI/UIUpgradeRow.h"
#include "src/game/UI/UIUpgradeScreen.h"
#include "src/game/UpgradeSystem/UpgradeStationBase.h"

namespace {

using Quenlo::Bank::UI::CurrencyHUD;
using Quenlo::Tillbrook::UpgradeSystem::UpgradeStationBase;

class DemoMoneyTest : public engine::testing::RuntimeTest {
protected:
    // Each test gets its own freshly loaded market, so money or levels changed in one do not carry
    // over to the other.
    DemoMoneyTest() { markettest::LoadDemoMarket(rt()); }
};

TEST_F(DemoMoneyTest, CollectingThePileFliesCoinsToTheCounterWhichCountsUpToTheNewAmount) {
    auto* hud = rt().FindFirstObjectOfType<CurrencyHUD>();
    ASSERT_NE(hud, nullptr);
    Quenlo::Bank::Resource* money = hud->resource.Get();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(hud->text->text, std::to_string(money->CurrentValue()));

    markettest::ScriptedPlayer player(rt());
    markettest::DemoDay day(rt(), player);
    auto* pile = day.Counter()->inventory.Get();
    // The pile is filled directly instead of by serving customers. The expected total is worked
    // out before any frame is stepped, so no coin can have been collected yet.
    pile->SetAmount(100);
    const int32_t expected = money->CurrentValue() + 100;

    std::set<std::string> shown;
    size_t mostDrops = 0;
    ASSERT_TRUE(player.WalkTo(pile->Owner().GetTransform().Position(), 0.3f));
    // The condition runs before every frame and doubles as a sampler, recording each text the
    // counter shows and the most drops seen at once. It waits for the text as well as the empty
    // pile, because the counter may still be counting when the pile is gone.
    ASSERT_TRUE(player.StandUntil(
        [&] {
            shown.insert(hud->text->text);
            mostDrops =
                std::max(mostDrops, rt().FindObjectsOfType<Quenlo::Bank::Effects::ParticleResourceDrop>().size());
            return pile->IsEmpty() && hud->text->text == std::to_string(expected);
        },
        20.f));
    EXPECT_EQ(money->CurrentValue(), expected);
    EXPECT_GE(mostDrops, 1u) << "coins flew from the pile";
    // More than three distinct texts means at least four. The starting and final amounts account
    // for two at most, so at least two values in between were shown.
    EXPECT_GT(shown.size(), 3u) << "the counter counted through values on the way";
    ASSERT_TRUE(player.StandUntil(
        [&] { return rt().FindObjectsOfType<Quenlo::Bank::Effects::ParticleResourceDrop>().empty(); }, 10.f))
        << "every flight lands and goes back to its pool";
}

TEST_F(DemoMoneyTest, TheStaffDeskOpensItsStationOnTheStaffForSale) {
    std::vector<UpgradeStationBase*> opened, closed;
    Keep(UpgradeStationBase::OnOpenedStation.Add([&](UpgradeStationBase* s) { opened.push_back(s); }));
    Keep(UpgradeStationBase::OnClosedStation.Add([&](UpgradeStationBase* s) { closed.push_back(s); }));
    markettest::ScriptedPlayer player(rt());
    auto* desk = rt().FindObjectByName("StaffDesk");
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(player.WalkTo(desk->GetTransform().Position() + engine::Vec3(0, 0, -0.6f), 0.4f));
    // The condition never holds, so this simply stands still for 0.2 seconds, ten frames, in the
    // desk's reach.
    player.StandUntil([] { return false; }, 0.2f);
    // Exactly one opening is expected, so a station that opened again while the player stands
    // there would fail.
    ASSERT_EQ(opened.size(), 1u);
    auto* set = opened[0]->StationUpgrades();
    ASSERT_NE(set, nullptr);
    std::vector<std::string> ids;
    for (auto& entry : set->UpgradeList()) ids.push_back(entry->UpgradeID());
    // The order matters as well as the contents: the checks below take row 0 as the cashier and
    // row 1 as the helper.
    EXPECT_EQ(ids, (std::vector<std::string>{"CashierHire", "HelperHire"}));
    auto* screen = rt().FindFirstObjectOfType<Quenlo::Tillbrook::UI::UIUpgradeScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsOpen());
    ASSERT_EQ(screen->childUpgradeRows.size(), 2u);
    EXPECT_EQ(screen->childUpgradeRows[0]->upgradeNameText->text, "Cashier");
    EXPECT_EQ(screen->childUpgradeRows[0]->upgradeCostText->text, "$150");
    EXPECT_EQ(screen->childUpgradeRows[1]->upgradeNameText->text, "Helper");
    // The helper's price is the balance sheet's to tune; the row shows whatever it is.
    EXPECT_EQ(screen->childUpgradeRows[1]->upgradeCostText->text,
              "$" + std::to_string(set->UpgradeList()[1]->Upgrade()->CostAttribute()->NextValue()));

    // The hire is bought through the upgrade entry itself, not by tapping the row's button. With
    // 1000 in hand and a price of 150, 850 must be left.
    auto* cashier = set->UpgradeList()[0].Get();
    auto* money = cashier->Upgrade()->Currency();
    money->SetCurrentValue(1000);
    ASSERT_TRUE(cashier->CanIncreaseLevel());
    ASSERT_TRUE(cashier->IncreaseLevel(false, 1, false));
    EXPECT_EQ(cashier->Upgrade()->Level(), 1);
    EXPECT_EQ(money->CurrentValue(), 1000 - 150);

    // The target is 4 units in front of the desk. Walking there must close the station once and
    // take its screen down with it.
    ASSERT_TRUE(player.WalkTo(desk->GetTransform().Position() + engine::Vec3(0, 0, -4), 0.5f));
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_FALSE(screen->IsOpen());
}

}  // namespace
