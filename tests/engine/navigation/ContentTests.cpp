/*
 * Loads a whole scene from JSON text and checks that navigation works with nothing set up by hand:
 * the surface bakes during loading, and the agent listed ahead of it still ends up on the mesh.
 * The carving gate first leaves the agent without a path, then stops carving and lets it walk to
 * the far side. The scene text and the numbers in the checks belong together, so a change to one
 * can need a change to the other.
 */
#include "NavigationFixture.h"

#include "engine/content/SceneLoader.h"

namespace navigation_test {

// The agent comes before the surface in the scene, so it is enabled before there is any mesh.
constexpr const char* kScene = R"({"objects": [
  {"id": "shopper", "name": "Shopper", "transform": {"position": [-5, 0, 0]},
   "components": [{"type": "NavMeshAgent", "fields": {"speed": 5, "radius": 0.3, "stoppingDistance": 0.5}}]},
  {"id": "ground", "name": "Ground",
   "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.3, "cellSize": 0.1}}],
   "children": [
     {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
      "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 10]}}, {"type": "NavigationStatic"}]},
     {"id": "wall", "name": "Wall", "transform": {"position": [0, 1, -1.25]},
      "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 2, 7.5]}}, {"type": "NavigationStatic"}]}
   ]},
  {"id": "gate", "name": "Gate", "transform": {"position": [0, 1, 3.75]},
   "components": [{"type": "NavMeshObstacle", "fields": {"shape": "Box", "size": [1, 2, 2.5], "carving": true}}]}
]})";

TEST_F(NavigationTest, AuthoredSceneBakesAtLoadAndItsAgentWalks) {
    ASSERT_NE(rt().Service<SceneLoader>().LoadSceneText(kScene, "Authored"), nullptr);
    auto* agent = rt().FindFirstObjectOfType<NavMeshAgent>();
    auto* gate = rt().FindFirstObjectOfType<NavMeshObstacle>();
    ASSERT_TRUE(agent && gate);
    EXPECT_FLOAT_EQ(agent->speed, 5.f);
    EXPECT_FALSE(Warned("Shopper"));
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));  // the gate closes the only way round
    // The wall ends at z 2.5 and the gate covers 2.5 to 5, so this frees the gap; the next request
    // must see it without a frame step.
    gate->carving = false;
    ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
    WalkUntilArrived(*agent);
    EXPECT_LE(FlatDistance(Pos(*agent), {5.f, 0.f, 0.f}), 0.5f + 0.05f);
    EXPECT_GT(FlatDistance(Pos(*agent), {5.f, 0.f, 0.f}), 0.3f);  // stopped short by its stopping distance
}

}  // namespace navigation_test
