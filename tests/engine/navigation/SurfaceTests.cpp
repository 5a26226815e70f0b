/*
 * Bakes a small room and questions its navigation mesh through sampling, paths, raycasts and
 * agents, then changes obstacles, floors and walls and checks that the answers follow. Most tests
 * build the room first, since agents and queries need its surface, and step a frame where a change
 * must be picked up. Some changes are queried with no step between, which pins down that they
 * count at once. The last tests cover warnings for unusable input and the debug lines.
 */
#include "NavigationFixture.h"
#include "engine/core/Types.h"

#include "engine/physics/DebugDraw.h"

namespace navigation_test {

TEST_F(NavigationTest, SamplePositionInsideNearAndFarFromTheMesh) {
    MakeRoom();
    struct Case {
        Vec3 point;
        float maxDistance;
        bool found;
    };
    // The two points at height 0.8 differ in reach alone: 1 gets down to the floor, 0.5 does not.
    // The point at x 10.2 also has to cross the strip that the agent radius trims from the floor's
    // edge, so it needs more reach than 0.2.
    const Case cases[] = {
        {{-5.f, 0.f, 0.f}, 0.1f, true},    // on the floor
        {{-5.f, 0.8f, 0.f}, 1.f, true},    // above it, within reach
        {{-5.f, 0.8f, 0.f}, 0.5f, false},  // above it, out of reach
        {{10.2f, 0.f, 0.f}, 1.f, true},    // just beyond the floor's edge
        {{0.f, 2.f, -2.f}, 1.f, false},    // on top of the wall, which is too narrow to walk
        {{40.f, 0.f, 0.f}, 1.f, false},    // far away
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        auto hit = NavMesh::SamplePosition(c.point, c.maxDistance, NavMesh::kAllAreas);
        ASSERT_EQ(hit.has_value(), c.found);
        if (hit) {
            EXPECT_LE(hit->distance, c.maxDistance);
            EXPECT_NEAR(hit->position.y, 0.f, 0.2f);
            EXPECT_LT(FlatDistance(hit->position, c.point), 1.f);
        }
    }
    EXPECT_FALSE(NavMesh::SamplePosition({-5.f, 0.f, 0.f}, 1.f, 0).has_value());  // no area allowed
}

TEST_F(NavigationTest, CalculatePathAndRaycastAlongTheMesh) {
    MakeRoom();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);  // start, round the wall's end, goal
    // The gap starts at z 2.5, so a path that really goes round the wall has a corner beyond it.
    EXPECT_TRUE(std::any_of(path.corners.begin(), path.corners.end(), [](const Vec3& c) { return c.z > 2.5f; }));

    auto blocked = NavMesh::Raycast({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    ASSERT_TRUE(blocked.has_value());
    // The wall's west face is at x -0.25 and the mesh stops one agent radius short of it, so the
    // ray ends there and not at the wall itself.
    EXPECT_NEAR(blocked->position.x, -0.25f - surface->agentRadius, 0.2f);
    EXPECT_FALSE(NavMesh::Raycast({-5.f, 0.f, 4.f}, {5.f, 0.f, 4.f}).has_value());  // through the gap
}

TEST_F(NavigationTest, CarvedObstacleCutsTheCorridorAndItsRemovalRestoresThePath) {
    MakeRoom();
    auto& gate = rt().CreateObject("Gate");
    gate.GetTransform().SetPosition({0.f, 1.f, 3.75f});
    auto* obstacle = gate.AddComponent<NavMeshObstacle>();
    // Centred at z 3.75 and 2.5 long, the gate fills z 2.5 to 5, exactly the gap the wall leaves,
    // so carving it cuts the room in two.
    obstacle->size = {1.f, 2.f, 2.5f};
    obstacle->carving = true;
    auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    EXPECT_TRUE(obstacle->IsCarved());
    EXPECT_FALSE(a.SetDestination({5.f, 0.f, 0.f}));

    obstacle->carving = false;  // as an expansion does once it is built
    // No step comes after carving is switched off: the restored mesh must already serve this
    // request. Carving again, by contrast, is given a step.
    EXPECT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
    obstacle->carving = true;
    rt().Step(1.0 / 60.0);
    EXPECT_FALSE(a.SetDestination({5.f, 0.f, 0.f}));
    gate.SetActive(false);
    EXPECT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
    WalkUntilArrived(a);
    EXPECT_LE(FlatDistance(Pos(a), {5.f, 0.f, 0.f}), 0.1f);
}

TEST_F(NavigationTest, MovedObstacleCarvesAgainOnceItRests) {
    MakeRoom();
    auto& block = rt().CreateObject("Crate");
    block.GetTransform().SetPosition({-5.f, 1.f, 0.f});
    auto* obstacle = block.AddComponent<NavMeshObstacle>();
    obstacle->shape = NavMeshObstacleShape::Cylinder;
    obstacle->radius = 1.f;
    obstacle->carving = true;
    rt().Step(1.0 / 60.0);
    EXPECT_FALSE(NavMesh::SamplePosition({-5.f, 0.f, 0.f}, 0.3f).has_value());
    block.GetTransform().SetPosition({5.f, 1.f, 0.f});
    rt().Step(1.0 / 60.0);
    // After a move the old hole closes within one step, but the new one waits until the obstacle
    // has been still for carvingTimeToStationary; until then it is not carved.
    EXPECT_FALSE(obstacle->IsCarved());
    EXPECT_TRUE(NavMesh::SamplePosition({-5.f, 0.f, 0.f}, 0.3f).has_value());
    rt().StepSeconds(obstacle->carvingTimeToStationary + 0.1);
    EXPECT_TRUE(obstacle->IsCarved());
    EXPECT_FALSE(NavMesh::SamplePosition({5.f, 0.f, 0.f}, 0.3f).has_value());
}

TEST_F(NavigationTest, ActivatingAnExpansionFloorMakesTheNewRoomReachable) {
    MakeRoom();
    // Shares the edge at x 10 with the main floor, so once active the two join into one walkable
    // area.
    auto& room = Floor("NewRoom", 10.f, 16.f, -2.f, 2.f, /*active=*/false);
    auto& a = Agent("Walker", {5.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    EXPECT_FALSE(a.SetDestination({14.f, 0.f, 0.f}));
    EXPECT_TRUE(Warned("'Walker'"));
    room.SetActive(true);
    ASSERT_TRUE(a.SetDestination({14.f, 0.f, 0.f}));
    WalkUntilArrived(a);
    EXPECT_LE(FlatDistance(Pos(a), {14.f, 0.f, 0.f}), 0.1f);
    room.SetActive(false);
    EXPECT_FALSE(NavMesh::SamplePosition({14.f, 0.f, 0.f}, 0.5f).has_value());
}

TEST_F(NavigationTest, MovingAStaticWallRebuildsItsTilesBeforeTheNextAgentUpdate) {
    MakeRoom();
    auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    auto* wall = rt().FindObjectByName("Wall");
    // Centre 1.25 and length 7.5 put the wall at z -2.5 to 5, so the way round is now z -5 to -2.5
    // and the path needs a corner south of -2.5.
    wall->GetTransform().SetPosition({0.f, 1.f, 1.25f});  // now it closes the gap and opens the south end
    rt().Step(1.0 / 60.0);
    ASSERT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Pos(a), {5.f, 0.f, 0.f}, NavMesh::kAllAreas, path));
    EXPECT_TRUE(std::any_of(path.corners.begin(), path.corners.end(), [](const Vec3& c) { return c.z < -2.5f; }));
}

// The order matters: the lost agent must be stepped before a surface exists, and the empty surface
// before MakeRoom adds geometry.
TEST_F(NavigationTest, BadInputWarnsNamingTheObjectAndNothingMoves) {
    // Agents but no surface.
    auto& lost = Agent("Lost", {0.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    EXPECT_TRUE(Warned("NavMeshAgent on 'Lost' finds no navigation surface"));
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({1.f, 0.f, 0.f}));
    EXPECT_FALSE(lost.hasPath());
    EXPECT_EQ(Pos(lost), Vec3(0.f));

    // A surface with no geometry.
    auto& empty = rt().CreateObject("EmptyLevel");
    empty.AddComponent<NavMeshSurface>();
    rt().Step(1.0 / 60.0);
    EXPECT_TRUE(Warned("NavMeshSurface on 'EmptyLevel' has no navigation-static geometry"));

    // An agent off the mesh, and a destination far off it.
    MakeRoom();
    auto& off = Agent("Floating", {0.f, 0.f, 30.f});
    auto& walker = Agent("Walker", {-5.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    EXPECT_TRUE(Warned("NavMeshAgent on 'Floating' is not on a navigation mesh"));
    EXPECT_EQ(Pos(off), Vec3(0.f, 0.f, 30.f));
    EXPECT_FALSE(walker.SetDestination({0.f, 0.f, 40.f}));
    EXPECT_TRUE(Warned("NavMeshAgent on 'Walker': the destination"));
    EXPECT_FALSE(walker.hasPath());
    // A second of frames shows that the refused destination left no movement behind.
    rt().StepSeconds(1.0);
    EXPECT_LT(FlatDistance(Pos(walker), {-5.f, 0.f, 0.f}), 0.01f);
}

TEST_F(NavigationTest, DebugDrawShowsThePolygonsAndTheCorridor) {
    MakeRoom();
    auto& a = Agent("Walker", {-5.f, 0.f, 0.f});
    rt().Step(1.0 / 60.0);
    ASSERT_TRUE(a.SetDestination({5.f, 0.f, 0.f}));
    rt().Step(1.0 / 60.0);
    EXPECT_TRUE(DebugDraw::Shapes().empty());
    NavigationSystem::Current().drawDebug = true;
    rt().Step(1.0 / 60.0);
    // Drawn during the frame and dropped at its end; the window reads them in between, so count there.
    NavigationSystem::Current().Draw();
    auto& shapes = DebugDraw::Shapes();
    size_t lines = std::count_if(shapes.begin(), shapes.end(),
                                 [](const DebugShape& s) { return s.kind == DebugShape::Kind::Line; });
    EXPECT_GT(lines, 8u);
    // A line that starts at the agent's own position is taken as the sign that its corridor was
    // drawn.
    bool corridor = std::any_of(shapes.begin(), shapes.end(),
                                [&](const DebugShape& s) { return FlatDistance(s.from, Pos(a)) < 0.01f; });
    EXPECT_TRUE(corridor);
}

}  // namespace navigation_test
