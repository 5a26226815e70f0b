// The second market's land board: the player pays into a land beside the owned cell, which opens it, raises
// the experience and so the player level, whose reveal frames the corner cells and offers them for sale.
#include <gtest/gtest.h>

#include "../DemoMarket.h"
#include "ScriptedPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Grid/BuyableLand.h"
#include "src/Quenlo.Grid/GridBehaviour.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Grid/GridLevelAnimation.h"
#include "src/Quenlo.Grid/UI/BuyableUI.h"

using namespace Quenlo::Grid;

namespace {

// Sends a scripted player through one purchase on the second market's grid and checks what it sets
// off. Standing at LandCell10 drains its price until the cell turns active, the player level then
// goes from 0 to 1, and the level animation ends with LandCell00 on sale. Each wait has to finish
// before the next state is read, since these changes spread over many frames. Cells are looked up
// by object name and judged by the text on their labels.
class DemoLandTest : public engine::testing::RuntimeTest {
protected:
    ~DemoLandTest() override { runtime_.reset(); }
    GridCell* Cell(const std::string& name) {
        auto* object = rt().FindObjectByName(name);
        return object ? object->GetComponent<GridCell>() : nullptr;
    }
    // The text the cell's label shows ("" while hidden): its price, or "LV" and the level it needs.
    static std::string Label(GridCell& cell) {
        auto* ui = cell.Owner().GetComponentInChildren<UI::BuyableUI>(true);
        if (!ui || !ui->Owner().ActiveInHierarchy()) return "";
        // The coin panel is tested first, so a cell with both panels active would report its price
        // and not its level.
        if (ui->coinPanel && ui->coinPanel->ActiveSelf()) return ui->buyValueText->text;
        if (ui->xpPanel && ui->xpPanel->ActiveSelf()) return "LV " + ui->levelValueText->text;
        return "";
    }
};

TEST_F(DemoLandTest, BuyingALandLevelsThePlayerUpAndTheRevealOffersTheCorners) {
    markettest::LoadDemoMarket(rt(), markettest::Tutorials::Done, "Market2");
    markettest::ScriptedPlayer player(rt());
    auto* board = rt().FindFirstObjectOfType<GridBehaviour>();
    ASSERT_NE(board, nullptr);
    auto* animation = board->GetComponent<GridLevelAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(board->TotalTilesUnlocked(), 1);
    auto* edge = Cell("LandCell10");
    auto* corner = Cell("LandCell00");
    ASSERT_TRUE(edge && corner);
    ASSERT_TRUE(edge->Buyable()->Owner().ActiveInHierarchy()) << "its price is on show";
    EXPECT_FALSE(corner->Buyable()->Owner().ActiveInHierarchy()) << "a corner waits for level 1";
    EXPECT_EQ(board->PlayerLevel(), 0);
    EXPECT_EQ(Label(*edge), "20");
    EXPECT_EQ(Label(*corner), "LV 2") << "level 1, shown counted from 1";
    EXPECT_EQ(Label(*Cell("LandCell11")), "") << "owned";

    ASSERT_TRUE(player.WalkTo(engine::Vec3(8, 0, -12.5), 0.5f)) << "beside the board, round the counter";
    ASSERT_TRUE(player.WalkTo(edge->Buyable()->GetTransform().Position(), 0.3f));
    ASSERT_TRUE(player.StandUntil([&] { return Label(*edge) != "20"; }, 5.f));
    // The cell must still be unpaid here: std::stoi throws on the empty string that a bought cell
    // gives.
    EXPECT_LT(std::stoi(Label(*edge)), 20) << "the label counts the price down";
    ASSERT_TRUE(player.StandUntil([&] { return edge->Active(); }, 20.f)) << "paid tick by tick";
    EXPECT_EQ(Label(*edge), "") << "bought";
    // The start of the reveal is awaited first, because the wait for its end would otherwise
    // return at once.
    ASSERT_TRUE(player.StandUntil([&] { return animation->IsAnimation(); }, 2.f)) << "the level-up reveal starts";
    EXPECT_EQ(board->PlayerLevel(), 1);
    ASSERT_TRUE(player.StandUntil([&] { return !animation->IsAnimation(); }, 20.f));
    EXPECT_TRUE(corner->Buyable()->Owner().ActiveInHierarchy()) << "the corner is for sale now";
    EXPECT_EQ(Label(*corner), "30");
    // The owned cell and the bought one make 1 + 1 = 2; a corner that is merely on sale does not
    // count.
    EXPECT_EQ(board->TotalTilesUnlocked(), 2);
}

}  // namespace
