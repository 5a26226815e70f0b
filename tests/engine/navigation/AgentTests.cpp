/*
 * Walks agents over small levels of floors and walls and checks their paths, their stops and the
 * distance they keep from each other. The tests share an order: build the level, add the agents,
 * take one step, and only then set a destination. After that they advance the runtime by single
 * steps of 1/60 s or by whole seconds and compare positions with a small tolerance. Nothing waits
 * on real time, so a long walk costs only its steps.
 */
#include "NavigationFixture.h"

namespace navigation_test {

TEST_F(NavigationTest, AgentWalksAroundTheWallAndReportsArrival) {
    MakeRoom();
    auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
    a.stoppingDistance = 0.2f;
    rt().Step(1.0 / 60.0);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
    EXPECT_TRUE(a.hasPath());
    // The path counts as present as soon as the request is accepted, but stays pending until the
    // next step, so remainingDistance is read only after that.
    EXPECT_TRUE(a.pathPending());
    rt().Step(1.0 / 60.0);
    EXPECT_FALSE(a.pathPending());
    EXPECT_GT(a.remainingDistance(), 10.f);  // around the wall, longer than the straight 10

    // Starts far to the south so that the first position replaces it. Together with the check in
    // the loop it shows that the agent went round the end of the wall at z = 2.5.
    float northmost = -10.f;
    double start = rt().Clock().unscaledTime;
    // The limit of 20 s turns a stuck agent into a failed expectation instead of an endless loop.
    while (a.hasPath() && rt().Clock().unscaledTime - start < 20.0) {
        rt().Step(1.0 / 60.0);
        northmost = std::max(northmost, Pos(a).z);
        ASSERT_FALSE(std::abs(Pos(a).x) < 0.25f && Pos(a).z < 2.5f) << "walked through the wall";
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_GT(northmost, 2.5f);
    EXPECT_LE(FlatDistance(Pos(a), {5.f, 0.f, 0.f}), 0.2f + 0.05f);
    EXPECT_FLOAT_EQ(a.remainingDistance(), 0.f);
    // Turned towards where it walked: it arrived heading roughly south-east, never west.
    EXPECT_GT(a.GetTransform().Forward().x, 0.f);
}

TEST_F(NavigationTest, UnreachableDestinationLeavesNoPath) {
    MakeRoom();
    // The destination (32, 0, 0) lies on this floor, so the request fails for want of a connection
    // and not for want of ground.
    Floor("Island", 30.f, 34.f, -2.f, 2.f);
    auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    Vec3 before = Pos(a);
    EXPECT_FALSE(a.SetDestination({32.f, 0.f, 0.f}));
    EXPECT_FALSE(a.hasPath());
    rt().StepSeconds(1.0);
    EXPECT_LT(glm::distance(Pos(a), before), 0.01f);
}

// Both ways of holding an agent must keep its path, so that it walks on after resuming without a
// new SetDestination.
TEST_F(NavigationTest, StoppedOrZeroSpeedHoldsAndResumingKeepsThePath) {
    struct Case {
        const char* name;
        void (*hold)(NavMeshAgent&);
        void (*resume)(NavMeshAgent&);
    };
    const Case cases[] = {
        {"isStopped", [](NavMeshAgent& a) { a.isStopped = true; }, [](NavMeshAgent& a) { a.isStopped = false; }},
        {"speed 0", [](NavMeshAgent& a) { a.speed = 0.f; }, [](NavMeshAgent& a) { a.speed = 3.5f; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over with a new scene. The level pointer is cleared as well, since it
        // would otherwise still refer to the level from before the restart.
        Restart();
        rt().CreateScene("Navigation");
        level = nullptr;
        MakeRoom();
        auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
        rt().Step(1.0 / 60.0);
        ASSERT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
        rt().StepSeconds(1.0);
        c.hold(a);
        rt().StepSeconds(1.0);  // brakes to a halt
        // Taken after the braking second, so the distance covered while slowing down does not
        // count as drift.
        Vec3 held = Pos(a);
        rt().StepSeconds(2.0);
        EXPECT_LT(glm::distance(Pos(a), held), 0.01f);
        EXPECT_TRUE(a.hasPath());
        EXPECT_NEAR(glm::length(a.velocity()), 0.f, 1e-3f);
        c.resume(a);
        WalkUntilArrived(a);
        EXPECT_FALSE(a.hasPath());
        EXPECT_LE(FlatDistance(Pos(a), {5.f, 0.f, 0.f}), 0.1f);
    }
}

TEST_F(NavigationTest, TimeScaleZeroHoldsEveryAgent) {
    MakeRoom();
    auto& a = Agent("A", {-5.f, 0.f, 0.f});
    auto& b = Agent("B", {5.f, 0.f, -3.f});
    rt().Step(1.0 / 60.0);
    ASSERT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
    ASSERT_TRUE(b.SetDestination({-5.f, 0.f, 0.f}));
    rt().StepSeconds(0.5);
    rt().Clock().timeScale = 0.0;
    Vec3 pa = Pos(a), pb = Pos(b);
    rt().StepSeconds(2.0);
    // Compared exactly, without a tolerance: at scale zero an agent must not move at all.
    EXPECT_EQ(Pos(a), pa);
    EXPECT_EQ(Pos(b), pb);
    rt().Clock().timeScale = 1.0;
    rt().StepSeconds(0.5);
    EXPECT_GT(glm::distance(Pos(a), pa), 0.5f);
}

// Two agents meet head-on in a corridor 3 wide, which leaves room to pass. Their radii differ, so
// the gap has to come from the sum 0.4 + 0.3 = 0.7 and not from twice either one; with the tenth
// allowed, the limit is 0.63.
TEST_F(NavigationTest, AgentsCrossingInACorridorKeepApartByTheirRadii) {
    MakeSurface();
    Floor("Corridor", -10.f, 10.f, -1.5f, 1.5f);
    Wall("North", -10.f, 10.f, 1.5f, 2.f);
    Wall("South", -10.f, 10.f, -2.f, -1.5f);
    surface->agentRadius = 0.3f;
    auto& a = Agent("East", {-8.f, 0.f, 0.f}, 0.4f);
    auto& b = Agent("West", {8.f, 0.f, 0.f}, 0.3f);
    rt().Step(1.0 / 60.0);
    ASSERT_TRUE(a.SetDestination({8.f, 0.f, 0.f}));
    ASSERT_TRUE(b.SetDestination({-8.f, 0.f, 0.f}));
    float closest = 100.f;
    // At most 900 steps, or 15 s, and fewer once both have arrived.
    for (int i = 0; i < 60 * 15 && (a.hasPath() || b.hasPath()); ++i) {
        rt().Step(1.0 / 60.0);
        closest = std::min(closest, FlatDistance(Pos(a), Pos(b)));
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(b.hasPath());
    // The crowd resolves overlaps a little after they happen; allow a tenth of the sum.
    EXPECT_GE(closest, 0.9f * (0.4f + 0.3f));
}

TEST_F(NavigationTest, DisabledAgentLeavesTheCrowdAndRejoinsWhereItStands) {
    MakeRoom();
    auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
    // A second agent with the same destination keeps the crowd busy while the first is out of it.
    auto& other = Agent("Other", {-5.f, 0.f, -3.f});
    rt().Step(1.0 / 60.0);
    ASSERT_TRUE(a.SetDestination({-5.f, 0.f, 4.f}));
    ASSERT_TRUE(other.SetDestination({-5.f, 0.f, 4.f}));
    rt().StepSeconds(0.5);
    a.SetEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    // Moved while disabled, so that after enabling the agent must join at this new place and not
    // at the one where it left.
    a.GetTransform().SetPosition({-8.f, 0.f, -4.f});
    rt().StepSeconds(1.0);
    EXPECT_EQ(a.GetTransform().Position(), Vec3(-8.f, 0.f, -4.f));  // nobody moves a disabled agent
    a.SetEnabled(true);
    rt().Step(1.0 / 60.0);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(FlatDistance(Pos(a), {-8.f, 0.f, -4.f}), 0.05f);
    // Switching the owning object off and on has the same effect as disabling the agent, and here
    // it shows at once, without a step in between.
    a.Owner().SetActive(false);
    EXPECT_FALSE(a.isOnNavMesh());
    a.Owner().SetActive(true);
    EXPECT_TRUE(a.isOnNavMesh());
}

// A successful warp moves the agent at once and drops its path. One to a place off the mesh
// returns false and leaves the agent where it was, at (7, 0, -3), since no step has run since the
// first warp.
TEST_F(NavigationTest, WarpMovesAndDropsThePathAndResetPathStops) {
    MakeRoom();
    auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    ASSERT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
    EXPECT_TRUE(a.Warp({7.f, 0.f, -3.f}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(FlatDistance(Pos(a), {7.f, 0.f, -3.f}), 0.01f);
    ASSERT_TRUE(a.SetDestination({7.f, 0.f, 3.f}));
    a.ResetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.Warp({50.f, 0.f, 50.f}));
    EXPECT_LT(FlatDistance(Pos(a), {7.f, 0.f, -3.f}), 0.01f);
}

}  // namespace navigation_test
