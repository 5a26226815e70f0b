// The template pools: queues that grow in batches, the registry from templates and handed-out objects to
// their pools, pool groups, poolers and the delayed give-back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/Corvane.Pools/ExtensionMethods.h"
#include "src/Corvane.Pools/Pool.h"
#include "src/Corvane.Pools/PoolGroup.h"
#include "src/Corvane.Pools/PoolManager.h"
#include "src/Corvane.Pools/Pooler.h"

using Corvane::Pools::Pool;
using Corvane::Pools::PoolManager;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace PoolTests {

// Records what its object was told, and whether it was active when told.
class Listener : public engine::Behaviour, public Corvane::Pools::IPooler {
public:
    // Notices in the order they arrived; the "(active)" suffix appears only if the object was
    // already, or still, active at that moment.
    std::vector<std::string> calls;
    void OnPoolerEnable() override { calls.push_back(Owner().ActiveSelf() ? "enable(active)" : "enable"); }
    void OnPoolerDisable() override { calls.push_back(Owner().ActiveSelf() ? "disable(active)" : "disable"); }
};

// Has no behaviour of its own: it is the component the extension methods are called on, and
// stopping its routines cancels a delayed give-back.
class Host : public engine::Behaviour {};

}  // namespace PoolTests

// Registration by name lets the JSON templates below attach a Listener as "Tests.Pools.Listener".
ENGINE_REGISTER_TYPE(PoolTests::Listener, "Tests.Pools.Listener", engine::Behaviour)
ENGINE_REGISTER_TYPE(PoolTests::Host, "Tests.Pools.Host", engine::Behaviour)

namespace {

class TemplatePoolTest : public engine::testing::RuntimeTest {
protected:
    // The registry is reached through static calls and is not owned by the fixture, so it is
    // emptied first; otherwise entries from an earlier test could upset the size checks.
    TemplatePoolTest() {
        PoolManager::Clear();
        rt().CreateScene("Main");
        host = rt().CreateObject("Host").AddComponent<PoolTests::Host>();
    }

    // Builds a template from a JSON document, where components is the raw text inside the array
    // and may be empty. The document gives no name, and the copies answer to the id, which is what
    // LiveCopies searches for. A rejected document fails the test with the first reported problem.
    SceneObject* Template(const std::string& id, const std::string& components = "") {
        auto& db = rt().Service<engine::AssetDatabase>();
        std::string text = R"({"id": ")" + id + R"(", "components": [)" + components + "]}";
        SceneObject* t = db.AddTemplateDocument(text, "templates/" + id + ".json");
        EXPECT_NE(t, nullptr) << (db.Problems().empty() ? "" : db.Problems().front().Text());
        return t;
    }

    // Makes a pool directly, without going through the registry. The batch of one means that a
    // take from an empty queue leaves the queue empty again, which keeps the sizes easy to follow.
    Pool* MakePool(SceneObject* t, int increaseSize = 1) {
        Pool* pool = rt().CreateAsset<Pool>("pool");
        pool->Setup({increaseSize}, t);
        return pool;
    }

    // Counts handed-out and queued copies alike, since inactive objects are visited too. Objects
    // already marked for destruction are left out, and the template itself does not add to the
    // count: one batch of 4 gives exactly 4.
    size_t LiveCopies(const std::string& name) {
        size_t n = 0;
        rt().ActiveScene()->ForEachObject([&](SceneObject& o) {
            if (o.Name() == name && !o.IsDestroying()) ++n;
        });
        return n;
    }

    // Destruction is deferred, so a test steps a frame before it expects a Ref to a destroyed
    // object to read as empty.
    void Frame() { rt().Step(1.0 / 60.0); }

    PoolTests::Host* host = nullptr;
};

// The first take makes 4 coins and hands out one; the next three takes empty the queue without
// creating anything, and the fifth finds it empty and brings the total to 8.
TEST_F(TemplatePoolTest, TheRegistryMakesAPoolPerTemplateAndGrowsItInBatches) {
    SceneObject* plain = Template("coin");
    SceneObject* withPooler =
        Template("gem", R"({"type": "Corvane.Pools.Pooler", "fields": {"poolSettings": {"IncreaseSize": 2}}})");

    std::vector<SceneObject*> coins;
    coins.push_back(PoolManager::Instantiate(plain, Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0)));
    EXPECT_EQ(LiveCopies("coin"), 4u) << "the default batch is 4";
    for (int i = 0; i < 3; ++i) coins.push_back(PoolManager::Instantiate(plain));
    EXPECT_EQ(LiveCopies("coin"), 4u);
    coins.push_back(PoolManager::Instantiate(plain));
    EXPECT_EQ(LiveCopies("coin"), 8u) << "the fifth take makes four more";

    EXPECT_TRUE(coins[0]->ActiveSelf());
    EXPECT_EQ(coins[0]->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(coins[1]->GetTransform().Position(), Vec3(0.f)) << "without a pose, the origin";
    for (auto* c : coins) EXPECT_TRUE(PoolManager::ContainSceneObjectInPoolList(c));

    // The template's Pooler sets IncreaseSize to 2, so a single take leaves two copies instead of
    // the default four.
    PoolManager::Instantiate(withPooler);
    EXPECT_EQ(LiveCopies("gem"), 2u) << "a Pooler's batch size wins";
    // One entry per template, coin and gem, however many objects were taken from each.
    EXPECT_EQ(PoolManager::PoolsFromTemplate().size(), 2u);
}

// After the first give-back the registry forgets the coin while the queue holds it. The second
// call therefore finds no pool for it and destroys it, leaving a dead entry at the back of the
// queue that a later take has to replace.
TEST_F(TemplatePoolTest, GivingBackTwiceThroughTheRegistryDestroysTheObjectAndItsQueueSlotIsRefilled) {
    SceneObject* t = Template("coin");
    SceneObject* coin = PoolManager::Instantiate(t);
    Ref<SceneObject> first(coin);
    // Only one template has been used, so the first entry is the coin's pool. The cast gives
    // access to Objects(), the queue itself.
    auto* pool = dynamic_cast<Pool*>(PoolManager::PoolsFromTemplate().begin()->second.pool.Get());
    ASSERT_NE(pool, nullptr);
    // The batch of 4 less the coin in hand leaves 3 queued; the give-back below makes it 4.
    const size_t queued = pool->Objects().size();

    PoolManager::Destroy(coin);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_EQ(pool->Objects().size(), queued + 1);
    EXPECT_FALSE(PoolManager::ContainSceneObjectInPoolList(coin));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Error on trying to destroy object to pool"));

    PoolManager::Destroy(coin);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Error on trying to destroy object to pool: trying this.InstantianteInPool before."));
    Frame();
    EXPECT_FALSE(first) << "an object the registry does not know is destroyed for good";

    // Take every object queued before it, then the one that reaches the destroyed slot.
    for (size_t i = 0; i < queued; ++i) PoolManager::Instantiate(t);
    // The queue serves the oldest first, so the three earlier coins are gone and this fourth take
    // meets the dead entry. It must still return a live, active object.
    SceneObject* fresh = PoolManager::Instantiate(t);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_TRUE(pool->Objects().empty()) << "the fresh copy took the slot; no batch was made";
}

// Taking tells the listener and raises OnDequeue before the object is activated; giving back
// deactivates it before the listener and OnEnqueue hear of it. That is why none of the expected
// texts carries an active mark.
TEST_F(TemplatePoolTest, TakingAndGivingBackTellThePoolersAndRaiseTheClassWideEventsInOrder) {
    SceneObject* t = Template("fx", R"({"type": "Tests.Pools.Listener"})");
    Pool* pool = MakePool(t);
    std::vector<std::string> events;
    // OnDequeue and OnEnqueue belong to the class and not to one pool, so the handler compares the
    // pool it is given with the one under test.
    auto deq = Pool::OnDequeue.Add([&](Pool* p, SceneObject* o) {
        events.push_back(std::string("dequeue ") + (p == pool ? "pool" : "?") + (o->ActiveSelf() ? " active" : ""));
    });
    auto enq = Pool::OnEnqueue.Add(
        [&](Pool*, SceneObject* o) { events.push_back(o->ActiveSelf() ? "enqueue active" : "enqueue"); });

    SceneObject* o = pool->Instantiate();
    auto* listener = o->GetComponent<PoolTests::Listener>();
    EXPECT_EQ(listener->calls, std::vector<std::string>{"enable"}) << "told while still inactive";
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_TRUE(PoolManager::ContainPoolInTemplatesList(pool)) << "a take registers its pool";
    EXPECT_TRUE(PoolManager::ContainSceneObjectInPoolList(o));

    pool->Destroy(o);
    pool->Enqueue(o);  // already queued: ignored
    EXPECT_EQ(pool->Objects().size(), 1u);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"enable", "disable"}));
    EXPECT_EQ(events, (std::vector<std::string>{"dequeue pool", "enqueue"}));

    // A second pool knows nothing of the first one's queue; a reset pool has forgotten its own.
    Pool* other = MakePool(t);
    // The check for an object that is already queued looks only at the pool's own queue, so the
    // other pool accepts an object that still sits in the first.
    other->Enqueue(o);
    EXPECT_EQ(other->Objects().size(), 1u);
    pool->Setup(pool->Settings(), t);
    pool->Enqueue(o);
    EXPECT_EQ(pool->Objects().size(), 1u);

    // The handlers capture local variables by reference and the events outlive this test, so they
    // must be removed before the locals go away.
    Pool::OnDequeue.Remove(deq);
    Pool::OnEnqueue.Remove(enq);
}

TEST_F(TemplatePoolTest, InstantiatePlacesAndParentsAsAsked) {
    Pool* pool = MakePool(Template("box"));
    SceneObject& parent = rt().CreateObject("Parent");
    parent.GetTransform().SetPosition(Vec3(10, 0, 0));

    // The pose is given in world space. Under a parent at (10, 0, 0), the world position (1, 0, 0)
    // becomes the local (-9, 0, 0), which the second half of the test relies on.
    SceneObject* keep = pool->Instantiate(Vec3(1, 0, 0), engine::Quat(1, 0, 0, 0), &parent.GetTransform());
    EXPECT_EQ(keep->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(keep->GetTransform().Position(), Vec3(1, 0, 0)) << "the world pose is kept";

    // Given back, it stays where it was (local (-9, 0, 0) under Parent) until it is taken again.
    pool->Destroy(keep);
    SceneObject& other = rt().CreateObject("Other");
    other.GetTransform().SetPosition(Vec3(0, 5, 0));
    // Passing false keeps the local position instead of the world one: (-9, 0, 0) under a parent
    // at (0, 5, 0) lands at (-9, 5, 0). With a batch of one, the object just given back is the
    // only one queued, so the same object returns.
    SceneObject* local = pool->Instantiate(&other.GetTransform(), false);
    ASSERT_EQ(local, keep);
    EXPECT_EQ(local->GetTransform().Parent(), &other.GetTransform());
    EXPECT_EQ(local->GetTransform().Position(), Vec3(-9, 5, 0)) << "the local pose is kept";
}

// Both ways of configuring a pool raise the batch to at least one: Setup turns 0 into 1, and
// loading authored content turns -3 into 1.
TEST_F(TemplatePoolTest, SetupAndAuthoredPoolsNeverKeepABatchBelowOne) {
    Pool* pool = MakePool(Template("coin"), 0);
    EXPECT_EQ(pool->Settings().IncreaseSize, 1);
    pool->Instantiate();
    EXPECT_EQ(LiveCopies("coin"), 1u);

    auto& db = rt().Service<engine::AssetDatabase>();
    auto made = db.AddAssetDocument(
        R"({"id": "authored", "type": "Corvane.Pools.Pool", "fields": {"template": "coin", "settings": {"IncreaseSize": -3}}})",
        "assets/pool.json");
    ASSERT_EQ(made.size(), 1u);
    auto* authored = dynamic_cast<Pool*>(made[0]);
    EXPECT_EQ(authored->Settings().IncreaseSize, 1);
    // The authored field holds only the id "coin"; loading resolves it to the same template object
    // that the database finds by that id.
    EXPECT_EQ(authored->Template(), db.FindById("coin"));
}

TEST_F(TemplatePoolTest, ClearDestroysOnlyTheQueuedObjects) {
    Pool* pool = MakePool(Template("coin"), 3);
    Ref<SceneObject> out(pool->Instantiate());
    // Copies the queue before Clear empties it, so each object can still be checked afterwards. A
    // batch of 3 with one taken leaves these two.
    std::vector<Ref<SceneObject>> queued(pool->Objects().begin(), pool->Objects().end());
    ASSERT_EQ(queued.size(), 2u);
    pool->Clear();
    Frame();
    EXPECT_TRUE(out);
    for (auto& q : queued) EXPECT_FALSE(q);
    EXPECT_TRUE(pool->Objects().empty());
}

TEST_F(TemplatePoolTest, GroupsServeByTemplateOrAtRandomAndWarnWhenTheyCannot) {
    SceneObject* a = Template("a");
    SceneObject* b = Template("b");
    auto* group = rt().CreateAsset<Corvane::Pools::PoolGroup>("group");

    EXPECT_EQ(group->InstantiateARandom(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Pools empty list!"));

    group->AddPoolToList(MakePool(a));
    group->AddPoolToList(MakePool(b));
    EXPECT_EQ(group->Instantiate(b)->Name(), "b");
    // The stranger is a valid object but no pool in the group uses it as its template, so the
    // group returns null with a warning and makes no new pool.
    EXPECT_EQ(group->Instantiate(&rt().CreateObject("stranger")), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Pools no contains prefab in list!"));

    // A fixed seed makes the twenty draws repeatable, so the check that both pools get picked does
    // not depend on luck.
    engine::Random::Seed(7);
    std::set<std::string> picked;
    for (int i = 0; i < 20; ++i) picked.insert(group->InstantiateARandom(Vec3(0.f), engine::Quat(1, 0, 0, 0))->Name());
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b"}));

    // The group gives back through the registry.
    SceneObject* o = group->Instantiate(a);
    group->Destroy(o);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Error on trying to destroy object to pool"));
}

TEST_F(TemplatePoolTest, APoolerLeavesTheRegistryWhenItsObjectIsDestroyed) {
    SceneObject* t = Template("gem", R"({"type": "Corvane.Pools.Pooler"})");
    SceneObject* gem = PoolManager::Instantiate(t);
    ASSERT_TRUE(PoolManager::ContainSceneObjectInPoolList(gem));
    rt().Destroy(gem);
    Frame();
    // This map holds handed-out objects, and the gem was the only one. Its entry goes when the
    // destruction is carried out, hence the frame before the check.
    EXPECT_EQ(PoolManager::PoolsFromObjects().size(), 0u);
}

// A delay of zero gives back within the call, with no frame stepped. A longer one waits in a
// routine on the host, so stopping the host's routines leaves the object active and still
// registered as handed out.
TEST_F(TemplatePoolTest, DestroyInPoolGivesBackAtOnceOrAfterScaledSecondsUnlessTheRoutinesStop) {
    SceneObject* t = Template("coin");
    namespace X = Corvane::Pools::ExtensionMethods;
    SceneObject* now = X::InstantiateFromPool(*host, t);
    X::DestroyInPool(*host, now, 0.f);
    EXPECT_FALSE(now->ActiveSelf());

    SceneObject* later = X::InstantiateFromPool(*host, t);
    X::DestroyInPool(*host, later, 1.f);
    rt().StepSeconds(0.9);
    EXPECT_TRUE(later->ActiveSelf());
    // The total is now 1.1 seconds, past the delay of 1; at 0.9 the object still had to be active.
    rt().StepSeconds(0.2);
    EXPECT_FALSE(later->ActiveSelf());
    EXPECT_FALSE(PoolManager::ContainSceneObjectInPoolList(later));

    SceneObject* cancelled = X::InstantiateFromPool(*host, t);
    X::DestroyInPool(*host, cancelled, 1.f);
    host->StopAllRoutines();
    rt().StepSeconds(1.5);
    EXPECT_TRUE(cancelled->ActiveSelf());
    EXPECT_TRUE(PoolManager::ContainSceneObjectInPoolList(cancelled)) << "left out of the pool";

    // A pooled component's own type comes back; an object destroyed before its delayed return is skipped.
    Pool* pool = MakePool(Template("fx", R"({"type": "Tests.Pools.Listener"})"));
    auto* listener = X::InstantiateFromPool<PoolTests::Listener>(*host, pool, Vec3(0.f), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(listener, nullptr);
    // The batch of one was used up by the take, so the queue is empty, and it must stay so when
    // the 0.5 second delay runs out on an object that no longer exists.
    X::DestroyInPool(*host, &listener->Owner(), pool, 0.5f);
    rt().Destroy(&listener->Owner());
    rt().StepSeconds(1.0);
    EXPECT_TRUE(pool->Objects().empty());
}

}  // namespace
