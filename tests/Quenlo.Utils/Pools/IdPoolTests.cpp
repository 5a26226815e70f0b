// Pools by id: the pre-fill, taking by id and by template, the return one frame after deactivation, and
// the manager's summary line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/testing/Testing.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Utils/Pools/PoolManager.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using Quenlo::Utils::ObjectPool;
using Quenlo::Utils::PoolManager;

namespace {

// Shared set-up for the pool tests: a scene, an empty pool group, and helpers that fill the group
// and start a manager on it. Pools go into the group before the manager is brought to life,
// because the tests expect the pre-fill to be complete as soon as Manager() returns.
class IdPoolTest : public engine::testing::RuntimeTest {
protected:
    IdPoolTest() {
        rt().CreateScene("Main");
        group = rt().CreateAsset<Quenlo::Utils::PoolGroup>("Effects");
    }

    // The id is pasted into the JSON unescaped, so it must not hold quotes or backslashes. The
    // document carries no name, yet the tests expect made objects to be called "coin", so the id
    // and the file stem are kept alike.
    SceneObject* Template(const std::string& id) {
        auto& db = rt().Service<engine::AssetDatabase>();
        return db.AddTemplateDocument(R"({"id": ")" + id + R"("})", "templates/" + id + ".json");
    }

    // Pass `t` when the test later asks for objects by that same template pointer. Without it a
    // new template is registered under the pool's id. Returning the pool lets a test change
    // further fields before the manager starts, and read Instantiations afterwards.
    ObjectPool* AddPool(const std::string& id, int startSize, SceneObject* t = nullptr) {
        auto* pool = rt().CreateAsset<ObjectPool>(id);
        pool->Id = id;
        pool->Template.Reset(t ? t : Template(id));
        pool->StartSize = startSize;
        group->AddPool(pool);
        return pool;
    }

    // The object is created dormant so that the group and flags are in place before BringToLife
    // runs the component's set-up. On a live object the set-up would run with the fields still
    // unset. The position (5, 0, 0) is away from the origin, which lets a test see that pre-filled
    // objects are placed where the manager is.
    PoolManager& Manager(bool showLogs = false) {
        SceneObject& o = rt().CreateDormantObject("Pools", nullptr, *rt().ActiveScene());
        o.GetTransform().SetPosition(Vec3(5, 0, 0));
        auto* m = o.AddComponent<PoolManager>();
        m->poolGroup.Reset(group);
        m->showLogs = showLogs;
        m->dontDestroyOnLoad = false;
        rt().BringToLife(o);
        return *m;
    }

    // One frame is enough for a queued return to run, so tests check a pool's count before and
    // after this call.
    void Frame() { rt().Step(1.0 / 60.0); }

    Quenlo::Utils::PoolGroup* group = nullptr;
};

// Walks through a whole cycle with a start size of 2 and three requests. The first two requests
// empty the pool and the third has to make an object, so Instantiations goes from 0 to 1. After
// the return the pool holds 3, and three more requests leave the counter at 1.
TEST_F(IdPoolTest, PrefilledObjectsAreHandedOutFirstThenOneIsMadePerEmptyRequestAndAllComeBackAFrameLater) {
    ObjectPool* coins = AddPool("coin", 2);
    PoolManager& m = Manager();
    ASSERT_EQ(m.pools["coin"].Count(), 2u);
    for (auto& o : m.pools["coin"].objects) {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->GetTransform().Parent(), &m.GetTransform());
        EXPECT_EQ(o->GetTransform().Position(), Vec3(5, 0, 0));
        EXPECT_NE(o->GetComponent<PoolManager::PoolObjectDeactivationCaller>(), nullptr);
    }
    EXPECT_EQ(coins->Instantiations, 0) << "the pre-fill does not count";

    const engine::Quat turned = engine::QuatFromEuler(Vec3(0, 90, 0));
    std::vector<SceneObject*> out;
    // Each request gets its own x, so the check below can tell that the position was applied to
    // the reused objects as well as to the new one.
    for (int i = 0; i < 3; ++i) out.push_back(PoolManager::GetObject("coin", Vec3(i, 1, 0), turned));
    EXPECT_EQ(coins->Instantiations, 1);
    EXPECT_EQ(out[2]->GetTransform().Parent(), nullptr) << "made on demand at the scene root";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(out[i]->ActiveSelf());
        EXPECT_EQ(out[i]->Name(), "coin");
        EXPECT_NEAR(out[i]->GetTransform().Position().x, static_cast<float>(i), 1e-5f);
        // The dot product of two equal unit quaternions is 1, so one comparison covers all four
        // components.
        EXPECT_NEAR(glm::dot(out[i]->GetTransform().Rotation(), turned), 1.f, 1e-5f);
    }

    // The order of these calls matters: the list is expected to fill in the order of deactivation,
    // and the requests at the end take from its front, giving out[0], out[1], out[2] again.
    for (auto* o : out) o->SetActive(false);
    EXPECT_EQ(m.pools["coin"].Count(), 0u) << "not before the next frame";
    Frame();
    ASSERT_EQ(m.pools["coin"].Count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.pools["coin"].objects[i].Get(), out[i]) << "oldest returned first";
        EXPECT_EQ(out[i]->GetTransform().Parent(), &m.GetTransform());
    }

    for (int i = 0; i < 3; ++i) EXPECT_EQ(PoolManager::GetObject("coin", Vec3(0.f)), out[i]);
    EXPECT_EQ(coins->Instantiations, 1) << "nothing new was made";
}

// The pre-fill switches its object off, which queues a return like any other deactivation. If the
// object is taken in that same frame, the return finds it active and must leave it alone.
// Otherwise the count would be 1 after the frame, and the second request would hand out an object
// still in use.
TEST_F(IdPoolTest, APrefilledObjectTakenBeforeItsQueuedReturnIsNotHandedOutTwice) {
    ObjectPool* coins = AddPool("coin", 1);
    PoolManager& m = Manager();
    SceneObject* first = PoolManager::GetObject("coin", Vec3(0));  // in the frame of the pre-fill
    Frame();                                                       // the pre-fill's queued return runs
    EXPECT_EQ(m.pools["coin"].Count(), 0u) << "an object in use is not free";
    SceneObject* second = PoolManager::GetObject("coin", Vec3(0));
    EXPECT_NE(second, first);
    EXPECT_EQ(coins->Instantiations, 1);
    EXPECT_TRUE(first->ActiveSelf());

    first->SetActive(false);  // a later release still brings it back
    Frame();
    EXPECT_EQ(PoolManager::GetObject("coin", Vec3(0)), first);
}

// Sends several release signals for one object within a frame: through its parent, by its own
// deactivation and by a direct call. They must collapse into one list entry, because two entries
// would let two callers receive the same object.
TEST_F(IdPoolTest, AnObjectDeactivatedTwiceOrWithItsParentIsListedOnce) {
    AddPool("coin", 1);
    PoolManager& m = Manager();
    SceneObject& holder = rt().CreateObject("Holder");
    SceneObject* coin = PoolManager::GetObject("coin", Vec3(0.f));
    // Moving the coin under another object also shows that the return puts it back under the
    // manager, wherever its user had attached it.
    coin->GetTransform().SetParent(&holder.GetTransform());

    holder.SetActive(false);  // the watcher hears it through the parent
    EXPECT_FALSE(coin->ActiveSelf());
    coin->SetActive(true);
    coin->SetActive(false);
    PoolManager::ReturnObjectToPool(coin);
    Frame();
    ASSERT_EQ(m.pools["coin"].Count(), 1u);
    EXPECT_EQ(coin->GetTransform().Parent(), &m.GetTransform());
    // A second frame shows that no further return was left in the queue.
    Frame();
    EXPECT_EQ(m.pools["coin"].Count(), 1u);
}

// Runs the same failed lookups twice. Both runs must give null, and the error lines may appear
// only in the run with showLogs on.
TEST_F(IdPoolTest, UnknownIdsAndTemplatesGiveNothingAndAreLoggedOnlyWithShowLogs) {
    SceneObject* stray = Template("stray");
    AddPool("coin", 0);
    Manager(false);
    EXPECT_EQ(PoolManager::GetObject("gem", Vec3(0.f)), nullptr);
    EXPECT_EQ(PoolManager::GetObject(stray, Vec3(0.f)), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(PoolManager::ShowLogs());

    // After the restart the scene, group and templates are built again, and `group` and `stray`
    // are assigned anew, so that no pointer from the first run is used in the second.
    Restart();
    rt().CreateScene("Main");
    group = rt().CreateAsset<Quenlo::Utils::PoolGroup>("Effects");
    stray = Template("stray");
    SceneObject* coinTemplate = Template("coin");
    AddPool("coin", 0, coinTemplate);
    Manager(true);
    EXPECT_TRUE(PoolManager::ShowLogs());
    EXPECT_EQ(PoolManager::GetObject("gem", Vec3(0.f)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is not an Object of name 'gem' in pool."));
    EXPECT_EQ(PoolManager::GetObject("", Vec3(0.f)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is not an Object of name '<empty>' in pool."));
    // The request for "" has just logged the '<empty>' line. Without clearing the log, the check
    // for that line after the template lookup would pass on the old entry.
    log.Clear();
    EXPECT_EQ(PoolManager::GetObject(stray, Vec3(0.f)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is not an Object with prefab: 'stray' in pool."));
    // A failed lookup by template is expected to log two lines: the one naming the template, and
    // the one for an empty id.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is not an Object of name '<empty>' in pool."));

    // The lookup goes by the template object itself, so it needs the pointer that was given to
    // AddPool. The rotation is the identity.
    SceneObject* byTemplate = PoolManager::GetObject(coinTemplate, Vec3(0.f), engine::Quat(1, 0, 0, 0), false);
    ASSERT_NE(byTemplate, nullptr);
    EXPECT_EQ(byTemplate->Name(), "coin");
}

// An object released while the manager's object is inactive is not queued for later: switching the
// manager on again does not bring it back. It stays at the scene root, where it was made because
// the start size is 0. The log check shows that this happens without a failed routine start being
// reported.
TEST_F(IdPoolTest, WithTheManagersObjectInactiveADeactivatedObjectStaysOutOfThePool) {
    AddPool("coin", 0);
    PoolManager& m = Manager();
    SceneObject* coin = PoolManager::GetObject("coin", Vec3(0.f));
    m.Owner().SetActive(false);
    coin->SetActive(false);
    m.Owner().SetActive(true);
    rt().StepFrames(2);
    EXPECT_EQ(m.pools["coin"].Count(), 0u);
    EXPECT_EQ(coin->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Routine couldn't be started"));
}

// Switching the manager off loses the return that is pending, but must not block the ones after
// it. The count goes 0, 1, 2: `dropped` never arrives, then `first` and `second` each arrive one
// frame after their own release.
TEST_F(IdPoolTest, ReturnsPendingWhenTheManagerIsSwitchedOffAreDroppedAndLaterReturnsStillComeBackInOrder) {
    AddPool("coin", 0);
    PoolManager& m = Manager();
    SceneObject* dropped = PoolManager::GetObject("coin", Vec3(0.f));
    SceneObject* first = PoolManager::GetObject("coin", Vec3(0.f));
    SceneObject* second = PoolManager::GetObject("coin", Vec3(0.f));
    dropped->SetActive(false);
    m.Owner().SetActive(false);
    // Off and on again happen within one frame, so the pending return has had no chance to run in
    // between.
    m.Owner().SetActive(true);
    Frame();
    first->SetActive(false);
    Frame();
    ASSERT_EQ(m.pools["coin"].Count(), 1u) << "the return switched off with the manager stays dropped";
    second->SetActive(false);
    EXPECT_EQ(m.pools["coin"].Count(), 1u) << "not before the next frame";
    Frame();
    ASSERT_EQ(m.pools["coin"].Count(), 2u);
    EXPECT_EQ(PoolManager::GetObject("coin", Vec3(0.f)), first);
    EXPECT_EQ(PoolManager::GetObject("coin", Vec3(0.f)), second);
}

// The first pool listed under an id wins, so "coin" holds 1 object, not 3 or 4. "gem" is placed
// after the duplicate on purpose: its 2 objects show that the set-up carries on past the skipped
// entry. Two ids remain, hence two templates.
TEST_F(IdPoolTest, ADuplicateIdIsSkippedAndTheRestOfTheGroupIsStillPrefilled) {
    AddPool("coin", 1);
    AddPool("coin", 3);
    AddPool("gem", 2);
    PoolManager& m = Manager();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Pool id 'coin' is listed twice in 'Effects'; the second pool is skipped."));
    EXPECT_EQ(m.pools["coin"].Count(), 1u);
    EXPECT_EQ(m.pools["gem"].Count(), 2u);
    EXPECT_EQ(m.templates.size(), 2u);
    EXPECT_EQ(PoolManager::Instance(), &m) << "the set-up completed";
}

// Covers both ways an object can vanish: while it lies free in the pool, and between its
// deactivation and its queued return.
TEST_F(IdPoolTest, DestroyedPooledObjectsAreNeverHandedOutNorListed) {
    ObjectPool* coins = AddPool("coin", 2);
    PoolManager& m = Manager();
    // Held as Ref because a Ref tests false once its object is destroyed, which a raw pointer
    // could not show.
    Ref<SceneObject> freeOne = m.pools["coin"].objects[0];
    Ref<SceneObject> second = m.pools["coin"].objects[1];
    rt().Destroy(freeOne.Get());
    Frame();
    ASSERT_FALSE(freeOne);
    EXPECT_EQ(PoolManager::GetObject("coin", Vec3(0.f)), second.Get()) << "the destroyed free object is dropped";
    SceneObject* made = PoolManager::GetObject("coin", Vec3(0.f));
    // The count of 1 shows that the pool was empty after `second`: the destroyed object's place
    // was not handed out but replaced by a new one.
    EXPECT_EQ(coins->Instantiations, 1);

    // Deactivated, then destroyed before its return runs.
    Ref<SceneObject> gone(made);
    made->SetActive(false);
    rt().Destroy(made);
    rt().StepFrames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(m.pools["coin"].Count(), 0u);
}

// Builds the manager by hand instead of through Manager(), since canvasObjectPool also has to be
// set before the object is brought to life.
TEST_F(IdPoolTest, CanvasPoolsLiveUnderTheContainerAndTheSummaryIsLoggedWhenTheManagerGoes) {
    SceneObject& container = rt().CreateObject("Canvas pool");
    auto& rect = engine::ui::RequireRectTransform(container);
    ObjectPool* labels = AddPool("label", 1);
    labels->IsCanvasObject = true;
    AddPool("coin", 0);
    SceneObject& o = rt().CreateDormantObject("Pools", nullptr, *rt().ActiveScene());
    auto* m = o.AddComponent<PoolManager>();
    m->poolGroup.Reset(group);
    m->canvasObjectPool.Reset(&rect);
    m->showLogs = true;
    rt().BringToLife(o);

    EXPECT_EQ(m->pools["label"].objects[0]->GetTransform().Parent(), &container.GetTransform());
    PoolManager::GetObject("label", Vec3(0.f));
    // The single pre-filled label went to the request above, so this one is made on demand and is
    // the 1 in the summary. Its return must lead to the container as well, although it was not
    // part of the pre-fill.
    SceneObject* extra = PoolManager::GetObject("label", Vec3(0.f));
    extra->SetActive(false);
    Frame();
    EXPECT_EQ(extra->GetTransform().Parent(), &container.GetTransform());
    PoolManager::GetObject("coin", Vec3(0.f));
    PoolManager::GetObject("coin", Vec3(0.f));

    // The summary is written as the manager goes. It counts objects made on demand: "coin" had no
    // pre-fill, so both its requests count, while the pre-filled label is left out.
    rt().Destroy(&o);
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[PoolManager] Instantiations: label = 1, coin = 2"));
}

// A template whose own pool manager fills the pool that makes it: each copy would make more copies.
constexpr const char* kSelfFillingTemplate = R"({"id": "tpl.loop", "name": "Loop", "components": [
    {"type": "Quenlo.Utils.PoolManager", "fields": {"poolGroup": "group.inner"}}]})";
// The order of the entries matters, because the content check names them by index: /0 is p.loop,
// /2 is p.big, /4 is group.all and /5 is the table. Inserting an entry shifts the paths expected
// below.
constexpr const char* kPoolAssets = R"([
    {"id": "p.loop", "type": "Quenlo.Utils.ObjectPool", "fields": {"Id": "loop", "Template": "tpl.loop", "StartSize": 2}},
    {"id": "p.loop.again", "type": "Quenlo.Utils.ObjectPool", "fields": {"Id": "loop", "Template": "tpl.plain"}},
    {"id": "p.big", "type": "Quenlo.Utils.ObjectPool", "fields": {"Id": "big", "Template": "tpl.plain", "StartSize": 2147483647}},
    {"id": "group.inner", "type": "Quenlo.Utils.PoolGroup", "fields": {"pools": ["p.loop"]}},
    {"id": "group.all", "type": "Quenlo.Utils.PoolGroup", "fields": {"pools": ["p.loop", "p.big", "p.loop.again"]}},
    {"id": "table", "type": "Quenlo.Utils.SingletonSOTable", "fields": {"singletonSOs": ["group.all"]}}
])";

// Writes a small content tree that holds all the faulty pools at once and returns its root, so the
// call can be passed straight to a loader. Each stream is a temporary and is closed at the end of
// its statement, so the files are complete before anything reads them.
std::filesystem::path WritePoolContent(const std::filesystem::path& root) {
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    write("scenes.json", R"({"scenes": ["S"]})");
    write("scenes/S.json", R"({"objects": []})");
    write("templates/Loop.json", kSelfFillingTemplate);
    write("templates/Plain.json", R"({"id": "tpl.plain"})");
    write("assets/pools.json", kPoolAssets);
    return root;
}

TEST_F(IdPoolTest, TheContentCheckFindsWhatWouldCrashOrMisbehaveAtStart) {
    const auto root = WritePoolContent(data.Path() / "content");
    std::vector<std::string> lines;
    for (auto& p : engine::CheckContent(root)) lines.push_back(p.Text());
    // Sorting keeps the test independent of the order in which problems are found. The expected
    // list must therefore be written in sorted order too.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "assets/pools.json: /0/fields/Template: template 'Loop' fills pool 'loop' again when it is "
                         "made: an endless instantiation",
                         "assets/pools.json: /2/fields/StartSize: a start size of 2147483647 is past the most a pool "
                         "makes (10000)",
                         "assets/pools.json: /4/fields/pools/2: pool id 'loop' is listed twice in the group",
                         "assets/pools.json: /5/fields/singletonSOs/0: 'group.all' is not a singleton asset",
                     }));
}

// Loads the same content that the check reports on: loading must still succeed, and the manager
// has to cope with it when it starts.
TEST_F(IdPoolTest, AtRunTimeACycleIsRefusedAndAHugeStartSizeCapped) {
    auto& db = rt().Service<engine::AssetDatabase>();
    ASSERT_TRUE(db.LoadContent(WritePoolContent(data.Path() / "content")));

    auto& object = rt().CreateDormantObject("Pools", nullptr, *rt().ActiveScene());
    auto* manager = object.AddComponent<PoolManager>();
    manager->poolGroup.Reset(db.Find<Quenlo::Utils::PoolGroup>("group.all"));
    rt().BringToLife(object);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "fills the same pool again"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Pool 'big' asks for 2147483647 objects at start; 10000 are made."));
    // The two outer copies are still made; what is refused is the filling by the managers inside
    // them. The second pool with the id "loop" adds nothing to the count.
    EXPECT_EQ(manager->pools["loop"].Count(), 2u);
    EXPECT_EQ(manager->pools["big"].Count(), static_cast<size_t>(PoolManager::MaxStartSize));
}

}  // namespace
