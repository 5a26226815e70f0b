// The land board: what each cell shows, the refresh of a bought cell's neighbours, payments over ticks
// and what a kill mid-payment leaves stored, the experience grant, and the level-up reveal.
#include <gmock/gmock.h>

#include "GridFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.Bank/TransationMethod.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace grid_test {
namespace {

TEST_F(GridTest, CellsBesideAnActiveOneShowTheirPriceOrTheLevelTheyNeed) {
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
    struct Case {
        const char* where;
        std::pair<int, int> active, bought;
    } cases[] = {{"corner", {1, 1}, {0, 0}}, {"edge", {1, 1}, {1, 0}}, {"middle", {0, 0}, {1, 1}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        Restart();
        engine::StoredSettings::Current().DeleteAll();
        shows.clear();
        Build({{c.active, {.active = true}}});
        refreshed.clear();
        auto [bx, bz] = c.bought;
        EXPECT_EQ(Land(bx, bz)->Spend(30), 10) << "takes only what is left";
        EXPECT_EQ(Land(bx, bz)->Spend(5), 0);
        std::vector<std::string> expected{Name(bx, bz)};
        for (int x = bx - 1; x <= bx + 1; ++x)
            for (int z = bz - 1; z <= bz + 1; ++z)
                if (x >= 0 && x < 3 && z >= 0 && z < 3 && std::pair(x, z) != c.bought && std::pair(x, z) != c.active)
                    expected.push_back(Name(x, z));
        EXPECT_THAT(refreshed, UnorderedElementsAreArray(expected));
        EXPECT_EQ(refreshed.front(), Name(bx, bz));
        for (auto& name : expected) EXPECT_EQ(shows[name], name == Name(bx, bz) ? "active" : "price") << name;
    }
}

TEST_F(GridTest, ExperienceRisesByTheFullPriceOneFrameAfterThePurchase) {
    Build({{{1, 1}, {.active = true}}, {{1, 0}, {.price = 25}}});
    const int32_t before = xp->Level();
    Land(1, 0)->Spend(10);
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
    player.GetTransform().SetPosition({20, 0, 20});
    player.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    auto* buyer = player.AddComponent<Quenlo::Bank::Buyer>();
    buyer->currencies.emplace_back(money);
    buyer->useCache = false;
    rt().StepFrames(2);
    player.GetTransform().SetPosition(Land(1, 0)->GetTransform().Position());
    rt().Step(engine::Time::FixedDeltaTime());
    const int32_t price = Land(1, 0)->Price();
    const int32_t wallet = money->CurrentValue();
    ASSERT_LT(price, 40) << "some ticks were paid";
    ASSERT_GT(price, 0) << "and some are still to pay";
    EXPECT_EQ(40 - price, 100 - wallet);

    Crash();  // killed while standing on the land: nothing unsaved survives
    Build({{{1, 1}, {.active = true}}, {{1, 0}, {.price = 40}}});
    EXPECT_EQ(money->CurrentValue(), wallet);
    EXPECT_EQ(Land(1, 0)->Price(), price) << "the price paid down to the debited money";
    EXPECT_EQ(Land(1, 0)->initialPrice, 40);
}

TEST_F(GridTest, ABoughtCellIsRestoredActiveAtTheNextStart) {
    Build({{{1, 1}, {.active = true}}});
    Land(2, 1)->Spend(10);
    Restart();
    shows.clear();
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
    size_t members[2] = {0, 0};
    bool on[2] = {true, true};
    size_t reveals = 0;
    refreshed.clear();
    playerLevel->SetLevel(1);
    for (int frame = 0; frame < 240; ++frame) {
        rt().StepFrames(1);
        for (int i = 0; i < 2; ++i) {
            const size_t n = (*groups)[i]->members.size();
            if (n > members[i]) seen.push_back({frame, "group" + std::to_string(i) + " +1"});
            members[i] = n;
            const bool active = (*cameras)[i]->Owner().ActiveSelf();
            if (active != on[i]) seen.push_back({frame, "camera" + std::to_string(i) + (active ? " on" : " off")});
            on[i] = active;
        }
        for (; reveals < refreshed.size(); ++reveals) seen.push_back({frame, "reveal " + refreshed[reveals]});
    }
    std::vector<std::string> lines;
    for (auto& [frame, line] : seen) lines.push_back(line);
    EXPECT_THAT(lines,
                ElementsAre("group0 +1", "camera1 off", "reveal " + Name(0, 1), "group1 +1", "group1 +1", "camera0 off",
                            "camera1 on", "reveal " + Name(2, 2), "reveal " + Name(1, 0), "camera1 off"));
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_LT(seen[3].first, seen[4].first) << "one member a frame";
    EXPECT_LT(seen[5].first, seen[6].first) << "one camera a frame";
    EXPECT_LT(seen[7].first, seen[8].first) << "one reveal a frame";
    EXPECT_EQ(Shows(0, 1), "active") << "free: no payment";
    EXPECT_EQ(Shows(2, 2), "active");
    EXPECT_EQ(Shows(1, 0), "price");
    EXPECT_FALSE(animation->IsAnimation());
    EXPECT_EQ(animation->cameraTick, 0);
}

TEST_F(GridTest, TwoLevelUpsInARowRevealInTurn) {
    Build({{{0, 0}, {.active = true}}, {{0, 1}, {.level = 1, .price = 0}}, {{0, 2}, {.level = 2, .price = 0}}});
    static_cast<BaseAnimationLogic*>(animation->animationLogic.Get())->nextActivesInAnimation = false;
    std::vector<std::string> events;
    auto* owner = animation;
    GridLevelAnimation::OnLevelAnimationStart.Add(owner, [&] { events.push_back("start"); });
    GridLevelAnimation::OnLevelAnimationEnd.Add(owner, [&] { events.push_back("end"); });
    animation->OnSpawnParticle.Add(owner,
                                   [&](engine::Vec3 p) { events.push_back(p.z > 4.f ? "reveal 0,2" : "reveal 0,1"); });
    playerLevel->SetLevel(1);
    playerLevel->SetLevel(2);
    rt().StepSeconds(3.0);
    EXPECT_THAT(events, ElementsAre("start", "reveal 0,1", "end", "start", "reveal 0,2", "end"));
    EXPECT_EQ(Shows(0, 2), "active");
}

}  // namespace
}  // namespace grid_test
