// The land board: what each cell shows, the refresh of a bought cell's neighbours, payments over ticks
// and what a kill mid-payment leaves stored, the experience grant, and the level-up reveal.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "GridFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.Bank/TransationMethod.h"
#include "src/Quenlo.Grid/UI/BuyableUI.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace grid_test {
namespace {}  // namespace

// The child of the kill test: the board, a player standing on the land paying each physics step; after
// each frame in which the price fell it writes the remaining price as a line.
void GridTest::PayAndReport(int fd, int go) {
    engine::Log::SetEcho(false);
    // The parent gave up its runtime before the fork, so the child opens its own on the same data
    // folder. A second attempt therefore starts from what the killed run before it had stored.
    runtime_ = std::make_unique<engine::Runtime>();
    Build({{{1, 1}, {.active = true}}, {{1, 0}, {.price = 40}}});
    auto* pacing = rt().CreateAsset<Quenlo::Bank::BasicTransationMethod>("Pacing");
    // No pause and no cache: the buyer pays in the physics steps, and the report can follow the
    // payment frame by frame.
    pacing->cooldownForBuy = 0.f;
    Land(1, 0)->buyMethod.Reset(pacing);
    Land(1, 0)->Owner().AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& player = rt().CreateObject("Player");
    player.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    auto* buyer = player.AddComponent<Quenlo::Bank::Buyer>();
    buyer->currencies.emplace_back(money);
    buyer->useCache = false;
    // The player is put on the land before the first step, so payment starts without any walking.
    player.GetTransform().SetPosition(Land(1, 0)->GetTransform().Position());
    // Read after Build, so this is the price left by earlier runs, and the first report is a
    // payment of this run.
    int32_t price = Land(1, 0)->Price();
    // The limit ends a child whose buyer does not pay; the parent then sees the end of the pipe
    // instead of waiting forever.
    for (int frame = 0; frame < 2000 && price > 0; ++frame) {
        rt().Step(engine::Time::FixedDeltaTime());
        if (Land(1, 0)->Price() == price) continue;
        price = Land(1, 0)->Price();
        char line[16];
        // 16 bytes hold the longest 32-bit number with its sign, the line end and the closing
        // zero, 13 in all.
        const int n = std::snprintf(line, sizeof line, "%d\n", price);
        char ack = 0;
        // After the report the child blocks until the parent answers. If the parent has closed its
        // end, read returns 0 and the child leaves with code 3.
        if (write(fd, line, static_cast<size_t>(n)) < 0 || read(go, &ack, 1) != 1) _exit(3);
    }
    // _exit skips destructors and exit handlers. The child is a copy of the test process and must
    // not go on to run the parent's cleanup or the remaining tests.
    _exit(0);
}

namespace {

TEST_F(GridTest, CellsBesideAnActiveOneShowTheirPriceOrTheLevelTheyNeed) {
    // The player is at level 0 and all eight outer cells border the centre, so the required level
    // alone makes the difference between them.
    Build({{{1, 1}, {.active = true}}, {{0, 0}, {.level = 1}}, {{2, 2}, {.level = 2}}});
    EXPECT_EQ(Shows(1, 1), "active");
    EXPECT_EQ(Shows(1, 0), "price");
    EXPECT_EQ(Shows(0, 0), "level") << "one level above the player's, even with a price";
    EXPECT_EQ(Shows(2, 2), "none") << "two levels above";
    EXPECT_EQ(board->TotalTilesUnlocked(), 1);
    EXPECT_FALSE(Land(0, 0)->Owner().ActiveSelf()) << "no price marker while it waits for a level";
    EXPECT_TRUE(Land(1, 0)->Owner().ActiveSelf());
    EXPECT_FALSE(Land(1, 1)->Owner().ActiveSelf()) << "an owned cell has no price";
}

TEST_F(GridTest, BuyingACellRefreshesItsLockedNeighbours) {
    // The three places differ in how many neighbours they have. Counting the bought cell and
    // leaving out the owned one, the corner refreshes 3 cells, the edge 5 and the middle 8.
    struct Case {
        const char* where;
        std::pair<int, int> active, bought;
    } cases[] = {{"corner", {1, 1}, {0, 0}}, {"edge", {1, 1}, {1, 0}}, {"middle", {0, 0}, {1, 1}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        Restart();
        // Restart keeps the stored data, and a bought cell is stored as owned. Without this wipe a
        // case would start with the purchases of the one before.
        engine::StoredSettings::Current().DeleteAll();
        shows.clear();
        Build({{c.active, {.active = true}}});
        // Cleared after Build, so that the list holds the refreshes of the purchase alone.
        refreshed.clear();
        auto [bx, bz] = c.bought;
        EXPECT_EQ(Land(bx, bz)->Spend(30), 10) << "takes only what is left";
        // The land is paid off, so a further offer takes nothing and must not refresh the cells a
        // second time.
        EXPECT_EQ(Land(bx, bz)->Spend(5), 0);
        std::vector<std::string> expected{Name(bx, bz)};
        // Walks the 3 x 3 block around the bought cell and leaves out places off the board, the
        // bought cell, which is already listed, and the owned one, which has nothing new to show.
        for (int x = bx - 1; x <= bx + 1; ++x)
            for (int z = bz - 1; z <= bz + 1; ++z)
                if (x >= 0 && x < 3 && z >= 0 && z < 3 && std::pair(x, z) != c.bought && std::pair(x, z) != c.active)
                    expected.push_back(Name(x, z));
        EXPECT_THAT(refreshed, UnorderedElementsAreArray(expected));
        // The comparison above ignores order, so this checks separately that the bought cell comes
        // before its neighbours. They can then find it owned when they refresh.
        EXPECT_EQ(refreshed.front(), Name(bx, bz));
        for (auto& name : expected) EXPECT_EQ(shows[name], name == Name(bx, bz) ? "active" : "price") << name;
    }
}

TEST_F(GridTest, ExperienceRisesByTheFullPriceOneFrameAfterThePurchase) {
    Build({{{1, 1}, {.active = true}}, {{1, 0}, {.price = 25}}});
    const int32_t before = xp->Level();
    Land(1, 0)->Spend(10);
    // 15 of the 30 are taken, which completes the price of 25. The grant must be the whole 25 and
    // not this last part.
    Land(1, 0)->Spend(30);
    EXPECT_EQ(xp->Level(), before);
    rt().StepFrames(1);
    EXPECT_EQ(xp->Level(), before + 25);
    rt().StepFrames(3);
    EXPECT_EQ(xp->Level(), before + 25) << "once per land";
}

TEST_F(GridTest, APaymentOverTicksSurvivesAKillWithThePriceAndTheMoneyInStep) {
    Build({{{1, 1}, {.active = true}}, {{1, 0}, {.price = 40}}});
    auto* pacing = rt().CreateAsset<Quenlo::Bank::BasicTransationMethod>("Pacing");
    pacing->cooldownForBuy = 0.f;
    Land(1, 0)->buyMethod.Reset(pacing);
    Land(1, 0)->Owner().AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& player = rt().CreateObject("Player");
    // Out of reach of the board, which spans 6 units each way, so the two settling frames below
    // pay nothing.
    player.GetTransform().SetPosition({20, 0, 20});
    player.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    auto* buyer = player.AddComponent<Quenlo::Bank::Buyer>();
    buyer->currencies.emplace_back(money);
    buyer->useCache = false;
    rt().StepFrames(2);
    player.GetTransform().SetPosition(Land(1, 0)->GetTransform().Position());
    // One step pays a part of the price. More steps could finish the purchase, and the test needs
    // a payment that is still open.
    rt().Step(engine::Time::FixedDeltaTime());
    const int32_t price = Land(1, 0)->Price();
    const int32_t wallet = money->CurrentValue();
    ASSERT_LT(price, 40) << "some ticks were paid";
    ASSERT_GT(price, 0) << "and some are still to pay";
    // The rule behind the whole test: what the price has lost, measured from 40, equals what the
    // wallet has lost, measured from 100.
    EXPECT_EQ(40 - price, 100 - wallet);

    Crash();  // killed while standing on the land: nothing unsaved survives
    // The same authored values as before. A land that forgot its payment would show 40 again, and
    // a wallet that forgot would hold 100.
    Build({{{1, 1}, {.active = true}}, {{1, 0}, {.price = 40}}});
    EXPECT_EQ(money->CurrentValue(), wallet);
    EXPECT_EQ(Land(1, 0)->Price(), price) << "the price paid down to the debited money";
    // Paying lowers the remaining price and leaves the full one alone.
    EXPECT_EQ(Land(1, 0)->initialPrice, 40);
}

// The same payment in a child process killed with SIGKILL after a random number of paid ticks, then
// relaunched on the same data folder: what the run left stored always has the price paid down by exactly
// the money taken, and each relaunch goes on paying from there.
TEST_F(GridTest, KilledWithSigkillMidPaymentTheStoredPriceAndMoneyAgree) {
    // A fixed seed, so that a failing sequence of kills comes back on the next run.
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> ticks(1, 4);
    int kills = 0;
    int32_t lastPrice = 40;
    // The attempts share one stored payment. They stop early once it is complete, as a child would
    // then have nothing left to pay.
    for (int attempt = 0; attempt < 12 && lastPrice > 0; ++attempt) {
        SCOPED_TRACE(attempt);
        // Both must be closed before the fork. Otherwise the child would inherit open storage, and
        // two processes would work on the same data.
        runtime_.reset();
        engine::StoredSettings::CloseCurrent();
        // ends carries the prices from child to parent, acks the go-ahead from parent to child.
        int ends[2], acks[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each side closes the pipe ends it does not use. A copy left open would keep the
            // other side waiting, since a pipe reports its end when the last writer is gone.
            close(ends[0]);
            close(acks[1]);
            PayAndReport(ends[1], acks[0]);
        }
        close(ends[1]);
        close(acks[0]);
        FILE* reports = fdopen(ends[0], "r");
        const int killAfter = ticks(random);
        // With killAfter at 3 the parent reads a price and answers, reads another and answers,
        // then reads the third and stays silent. The child then waits in read until the signal
        // comes.
        int price = 0, seen = 0;
        // Each paid frame waits for the go-ahead, so the kill lands with the payment unfinished.
        while (seen < killAfter && std::fscanf(reports, "%d", &price) == 1)
            if (++seen < killAfter && write(acks[1], "g", 1) != 1) break;
        // The signal goes out before acks is closed. In the other order the child could see the
        // closed pipe and leave by itself, which would not be a kill.
        kill(child, SIGKILL);
        close(acks[1]);
        int status = 0;
        // Waits until the child is really gone, so that the parent opens the storage after the
        // last write to it.
        waitpid(child, &status, 0);
        fclose(reports);
        // A child that had already left by _exit does not count, so the check at the end proves
        // that real kills took place.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;

        // The parent now plays the relaunch: it builds the board from what the killed child left
        // behind.
        runtime_ = std::make_unique<engine::Runtime>();
        shows.clear();
        Build({{{1, 1}, {.active = true}}, {{1, 0}, {.price = 40}}});
        const int32_t stored = Land(1, 0)->Price();
        EXPECT_EQ(40 - stored, 100 - money->CurrentValue()) << "price and money in step";
        EXPECT_LE(stored, lastPrice) << "a relaunch never gives back what was paid";
        lastPrice = stored;
    }
    EXPECT_GE(kills, 3);
    EXPECT_LT(lastPrice, 40) << "the runs paid something";
}

TEST_F(GridTest, ABoughtCellIsRestoredActiveAtTheNextStart) {
    Build({{{1, 1}, {.active = true}}});
    // (2, 1) borders the owned centre, so it is on sale, and 10 is its full default price.
    Land(2, 1)->Spend(10);
    Restart();
    shows.clear();
    // Without an authored owner, an owned cell can come from the stored data alone. (0, 0) is on
    // sale because the centre was restored with it.
    Build();  // no cell authored active
    EXPECT_EQ(Shows(2, 1), "active");
    EXPECT_EQ(Shows(1, 1), "active") << "stored when it was restored active";
    EXPECT_EQ(Shows(0, 0), "price");
}

TEST_F(GridTest, ALevelUpRevealsTickByTickInCameraOrder) {
    // Level 1 opens (0, 1) for free at order 0, (2, 2) for free and (1, 0) with a price at order 2;
    // order 1 has nothing.
    Build({{{0, 0}, {.active = true}},
           {{0, 1}, {.level = 1, .price = 0}},
           {{1, 0}, {.level = 1, .cameraOrder = 2}},
           {{2, 2}, {.level = 1, .price = 0, .cameraOrder = 2}}});
    auto* groups = &animation->targetGroups;
    auto* cameras = &animation->virtualCameras;
    // One line per change seen at the end of a frame, with the frame's number.
    std::vector<std::pair<int, std::string>> seen;
    // The starting values for the comparison. Both cameras are taken to be on, so one that is off
    // when first looked at gives an "off" line, and one that is on gives none. That is how camera1
    // gets its first line below.
    size_t members[2] = {0, 0};
    bool on[2] = {true, true};
    size_t reveals = 0;
    refreshed.clear();
    playerLevel->SetLevel(1);
    for (int frame = 0; frame < 240; ++frame) {
        rt().StepFrames(1);
        for (int i = 0; i < 2; ++i) {
            // A growing group gives a line; a shrinking one just updates the count, so emptying a
            // group leaves no trace in the list.
            const size_t n = (*groups)[i]->members.size();
            if (n > members[i]) seen.push_back({frame, "group" + std::to_string(i) + " +1"});
            members[i] = n;
            const bool active = (*cameras)[i]->Owner().ActiveSelf();
            if (active != on[i]) seen.push_back({frame, "camera" + std::to_string(i) + (active ? " on" : " off")});
            on[i] = active;
        }
        // reveals remembers how far the list was read, so each refresh gets the number of the
        // frame that brought it.
        for (; reveals < refreshed.size(); ++reveals) seen.push_back({frame, "reveal " + refreshed[reveals]});
    }
    std::vector<std::string> lines;
    // The order of the changes is compared without frame numbers, which would depend on the
    // delays. The pairs that must fall in different frames are checked afterwards.
    for (auto& [frame, line] : seen) lines.push_back(line);
    // Order 0 uses group and camera 0. Order 1 has no cells and takes no turn, so order 2 follows
    // with group and camera 1. Within order 2 the free cell comes before the one with a price.
    EXPECT_THAT(lines,
                ElementsAre("group0 +1", "camera1 off", "reveal " + Name(0, 1), "group1 +1", "group1 +1", "camera0 off",
                            "camera1 on", "reveal " + Name(2, 2), "reveal " + Name(1, 0), "camera1 off"));
    ASSERT_EQ(seen.size(), 10u);
    // Entries 3 and 4 are the two cells that join group 1, 5 and 6 the camera change, 7 and 8 the
    // two reveals of order 2.
    EXPECT_LT(seen[3].first, seen[4].first) << "one member a frame";
    EXPECT_LT(seen[5].first, seen[6].first) << "one camera a frame";
    EXPECT_LT(seen[7].first, seen[8].first) << "one reveal a frame";
    EXPECT_EQ(Shows(0, 1), "active") << "free: no payment";
    // (2, 2) opens although it borders no owned cell: being free at the reached level is enough
    // here.
    EXPECT_EQ(Shows(2, 2), "active");
    EXPECT_EQ(Shows(1, 0), "price");
    EXPECT_FALSE(animation->IsAnimation());
    // Back at the start, so that the next level-up begins with the first camera again.
    EXPECT_EQ(animation->cameraTick, 0);
}

TEST_F(GridTest, TwoLevelUpsInARowRevealInTurn) {
    Build({{{0, 0}, {.active = true}}, {{0, 1}, {.level = 1, .price = 0}}, {{0, 2}, {.level = 2, .price = 0}}});
    // The cast relies on Build, which puts a BaseAnimationLogic asset in this place.
    static_cast<BaseAnimationLogic*>(animation->animationLogic.Get())->nextActivesInAnimation = false;
    std::vector<std::string> events;
    auto* owner = animation;
    // Start and end belong to the class, while the particle event belongs to this one animation.
    // All three handlers are registered under the animation.
    GridLevelAnimation::OnLevelAnimationStart.Add(owner, [&] { events.push_back("start"); });
    GridLevelAnimation::OnLevelAnimationEnd.Add(owner, [&] { events.push_back("end"); });
    // With cells of 2 units the middle of a cell lies at 2 * z + 1, so row 1 is at 3 and row 2 at
    // 5, and 4 separates them.
    animation->OnSpawnParticle.Add(owner,
                                   [&](engine::Vec3 p) { events.push_back(p.z > 4.f ? "reveal 0,2" : "reveal 0,1"); });
    // No frame runs between the two calls, so the second level-up arrives while the first is still
    // waiting to be shown. It must neither replace the first nor merge with it.
    playerLevel->SetLevel(1);
    playerLevel->SetLevel(2);
    rt().StepSeconds(3.0);
    EXPECT_THAT(events, ElementsAre("start", "reveal 0,1", "end", "start", "reveal 0,2", "end"));
    EXPECT_EQ(Shows(0, 2), "active");
}

TEST_F(GridTest, TheOldLogicRevealsOneTickPerCategoryAndNextLevelCellsNeedANeighbour) {
    // Level 1: (0, 1) opens for free, (1, 0) goes on sale, (1, 1) will need level 2 and borders an owned
    // cell; (2, 2) needs level 2 too and is free, but borders no owned cell. Camera orders do not count.
    Build({{{0, 0}, {.active = true}},
           {{0, 1}, {.level = 1, .price = 0, .cameraOrder = 3}},
           {{1, 0}, {.level = 1, .cameraOrder = 1}},
           {{1, 1}, {.level = 2}},
           {{2, 2}, {.level = 2, .price = 0}}});
    // Exchanged after Build and before the level changes, so the whole reveal runs under this
    // logic.
    animation->animationLogic.Reset(rt().CreateAsset<OldAnimationLogic>("OldLogic"));
    std::vector<std::string> lines;
    // As in the test of the camera order, a camera that is off at the first look gives an "off"
    // line.
    bool on[2] = {true, true};
    refreshed.clear();
    size_t reveals = 0;
    playerLevel->SetLevel(1);
    for (int frame = 0; frame < 300; ++frame) {
        rt().StepFrames(1);
        for (int i = 0; i < 2; ++i) {
            const bool active = animation->virtualCameras[i]->Owner().ActiveSelf();
            if (active != on[i]) lines.push_back("camera" + std::to_string(i) + (active ? " on" : " off"));
            on[i] = active;
        }
        for (; reveals < refreshed.size(); ++reveals) lines.push_back("reveal " + refreshed[reveals]);
    }
    // Instant cells, buyable cells, next-level cells, then the empty tick of the non-cells; the ticks take
    // the cameras in turn.
    EXPECT_THAT(lines,
                ElementsAre("camera1 off", "reveal " + Name(0, 1), "camera0 off", "camera1 on", "reveal " + Name(1, 0),
                            "camera1 off", "camera0 on", "reveal " + Name(1, 1), "camera0 off"));
    EXPECT_EQ(Shows(0, 1), "active");
    EXPECT_EQ(Shows(1, 0), "price");
    EXPECT_EQ(Shows(1, 1), "level");
    EXPECT_EQ(Shows(2, 2), "none") << "free is not enough without an owned neighbour";
    EXPECT_EQ(animation->cameraTick, 0);
}

TEST_F(GridTest, TwoBoardsWithDifferentIdsKeepTheirCellsApartAtTheSamePlaces) {
    // Starts the game anew on the same stored data with another board id and tells whether (2, 1)
    // comes up as owned. The id is set before Build, which makes the board's id attribute from it.
    auto boughtOnBoard = [this](int32_t id) {
        Restart();
        shows.clear();
        boardId = id;
        Build({{{1, 1}, {.active = true}}});
        return Shows(2, 1) == "active";
    };
    boardId = 1;
    Build({{{1, 1}, {.active = true}}});
    Land(2, 1)->Spend(10);
    EXPECT_FALSE(boughtOnBoard(2)) << "board 2's cell at the same place is still for sale";
    EXPECT_EQ(Shows(2, 1), "price");
    // Going back to board 1 shows that the purchase was kept for it, and that the run of board 2
    // did not overwrite it.
    EXPECT_TRUE(boughtOnBoard(1));
    // The key joins the board's id and the cell's world position: cell (2, 1) has its middle at 2
    // * 2 + 1 = 5 and 2 * 1 + 1 = 3. Moving a cell or changing the cell size therefore changes the
    // key.
    const std::string key = "Active:Quenlo.Grid.SaveID:1POSITION:(5.0, 0.0, 3.0)";
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::StoredSettings::Current().GetInt(key, -1), 1) << "the documented key form";
}

TEST_F(GridTest, LabelsShowThePriceOrTheLevelFromOneAndHideWhenNothingOrBought) {
    struct Label {
        UI::BuyableUI* ui = nullptr;
        engine::ui::Text* price = nullptr;
        engine::ui::Text* level = nullptr;
        engine::SceneObject* coin = nullptr;
        engine::SceneObject* xp = nullptr;
    };
    // A map keeps its entries in place when others are added, so the references taken below stay
    // valid.
    std::map<std::string, Label> labels;
    // Build calls this for a cell before the board wakes, so the label is fully linked when its
    // components start.
    decorate = [this, &labels](engine::SceneObject& cell, int x, int z) {
        auto& scene = *rt().ActiveScene();
        auto& object = rt().CreateDormantObject("Label", &cell.GetTransform(), scene);
        Label& l = labels[Name(x, z)];
        l.ui = object.AddComponent<UI::BuyableUI>();
        // Makes a panel with a text on it, returns the text and hands the panel back through the
        // reference.
        auto text = [&](const char* name, engine::SceneObject*& panel) {
            panel = &rt().CreateDormantObject(name, &object.GetTransform(), scene);
            return panel->AddComponent<engine::ui::Text>();
        };
        l.price = text("Coin", l.coin);
        l.level = text("Xp", l.xp);
        l.ui->buyValueText.Reset(l.price);
        l.ui->levelValueText.Reset(l.level);
        l.ui->coinPanel.Reset(l.coin);
        l.ui->xpPanel.Reset(l.xp);
        auto* binding = object.AddComponent<UI::CellUI>();
        binding->buyableUI.Reset(l.ui);
        binding->gridCell.Reset(cell.GetComponent<GridCell>());
        binding->unlockerCell.Reset(cell.GetComponent<UnlockerCell>());
        // The land gets the label too, as its payments change the number shown. The search
        // includes inactive objects because the land is still dormant here.
        cell.GetComponentInChildren<BuyableLand>(true)->UI.Reset(l.ui);
    };
    Build({{{0, 0}, {.active = true}}, {{1, 0}, {.price = 12}}, {{1, 1}, {.level = 1}}});
    auto shown = [](const Label& l) { return l.ui->Owner().ActiveSelf(); };

    const Label& forSale = labels[Name(1, 0)];
    EXPECT_TRUE(shown(forSale));
    EXPECT_EQ(forSale.price->text, "12");
    EXPECT_TRUE(forSale.coin->ActiveSelf());
    EXPECT_FALSE(forSale.xp->ActiveSelf());

    const Label& needsLevel = labels[Name(1, 1)];
    EXPECT_TRUE(shown(needsLevel));
    EXPECT_EQ(needsLevel.level->text, "2") << "level 1 is shown counted from 1";
    EXPECT_TRUE(needsLevel.xp->ActiveSelf());
    EXPECT_FALSE(needsLevel.coin->ActiveSelf());

    // Its price and level are the defaults that would put it on sale; the missing owned neighbour
    // is what hides it.
    EXPECT_FALSE(shown(labels[Name(2, 2)])) << "borders no owned cell: nothing to show";
    EXPECT_FALSE(shown(labels[Name(0, 0)])) << "owned";

    Land(1, 0)->Spend(5);
    EXPECT_EQ(forSale.price->text, "7") << "each payment updates the label";
    // 5 and 7 make up the price of 12, so this payment completes the purchase.
    Land(1, 0)->Spend(7);
    EXPECT_FALSE(shown(forSale)) << "bought";
    // (2, 1) did not border (0, 0) but does border the new land, so it appears with the default
    // price of 10.
    EXPECT_TRUE(shown(labels[Name(2, 1)])) << "a new neighbour went on sale";
    EXPECT_EQ(labels[Name(2, 1)].price->text, "10");
}

TEST_F(GridTest, ALandBoughtInPlayPopsAndARestoredOneDoesNot) {
    auto* controller = rt().CreateAsset<engine::AnimatorController>("LandLook");
    controller->parameters.push_back({.name = "Pop", .type = engine::AnimatorParameterType::Trigger});
    // controller is captured by reference: after the restart the variable names a new asset, and
    // the same function links that one without being set again.
    decorate = [&controller](engine::SceneObject& cell, int, int) {  // the restart makes a new one
        auto* look = cell.GetComponentInChildren<VisualLand>(true);
        auto* animator = look->Owner().AddComponent<engine::Animator>();
        animator->controller.Reset(controller);
        look->visualLandAnimator.Reset(animator);
    };
    // Asks whether the trigger is set at this moment. After the purchase it is asked before a
    // frame runs, so the animator has had no update in which to use it up.
    auto popped = [this](int x, int z) {
        return Cell(x, z)->Owner().GetComponentInChildren<engine::Animator>(true)->IsTriggerSet("Pop");
    };
    Build({{{1, 1}, {.active = true}}});
    // The board has already been through a frame here. Being active from the authored data counts
    // as a start and not as a purchase.
    EXPECT_FALSE(popped(1, 1)) << "owned from the start";
    Land(1, 0)->Spend(10);
    EXPECT_TRUE(popped(1, 0));
    EXPECT_TRUE(Cell(1, 0)->Owner().GetComponentInChildren<VisualLand>(true)->Owner().ActiveSelf());

    Restart();
    // The old asset went with the old runtime. The variable must be set again before Build, which
    // links it to the new animators.
    controller = rt().CreateAsset<engine::AnimatorController>("LandLook");
    controller->parameters.push_back({.name = "Pop", .type = engine::AnimatorParameterType::Trigger});
    Build();
    EXPECT_EQ(Shows(1, 0), "active");
    EXPECT_FALSE(popped(1, 0)) << "restored: shown without the pop";
    // The look itself must be there in both cases; the missing pop is the one difference between
    // restored and bought.
    EXPECT_TRUE(Cell(1, 0)->Owner().GetComponentInChildren<VisualLand>(true)->Owner().ActiveSelf());
}

}  // namespace
}  // namespace grid_test
