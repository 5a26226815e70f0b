// Pools by id: the pre-fill, taking by id and by template, the return one frame after deactivation, and
// the manager's summary line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/testing/Testing.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Utils/Pools/PoolManager.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using Quenlo::Utils::ObjectPool;
using Quenlo::Utils::PoolManager;

namespace {

class IdPoolTest : public engine::testing::RuntimeTest {
protected:
    IdPoolTest() {
        rt().CreateScene("Main");
        group = rt().CreateAsset<Quenlo::Utils::PoolGroup>("Effects");
    }

    SceneObject* Template(const std::string& id) {
        auto& db = rt().Service<engine::AssetDatabase>();
        return db.AddTemplateDocument(R"({"id": ")" + id + R"("})", "templates/" + id + ".json");
    }

    ObjectPool* AddPool(const std::string& id, int startSize, SceneObject* t = nullptr) {
        auto* pool = rt().CreateAsset<ObjectPool>(id);
        pool->Id = id;
        pool->Template.Reset(t ? t : Template(id));
        pool->StartSize = startSize;
        group->AddPool(pool);
        return pool;
    }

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

    void Frame() { rt().Step(1.0 / 60.0); }

    Quenlo::Utils::PoolGroup* group = nullptr;
};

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
    for (int i = 0; i < 3; ++i) out.push_back(PoolManager::GetObject("coin", Vec3(i, 1, 0), turned));
    EXPECT_EQ(coins->Instantiations, 1);
    EXPECT_EQ(out[2]->GetTransform().Parent(), nullptr) << "made on demand at the scene root";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(out[i]->ActiveSelf());
        EXPECT_EQ(out[i]->Name(), "coin");
        EXPECT_NEAR(out[i]->GetTransform().Position().x, static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(glm::dot(out[i]->GetTransform().Rotation(), turned), 1.f, 1e-5f);
    }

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

TEST_F(IdPoolTest, AnObjectDeactivatedTwiceOrWithItsParentIsListedOnce) {
    AddPool("coin", 1);
    PoolManager& m = Manager();
    SceneObject& holder = rt().CreateObject("Holder");
    SceneObject* coin = PoolManager::GetObject("coin", Vec3(0.f));
    coin->GetTransform().SetParent(&holder.GetTransform());

    holder.SetActive(false);  // the watcher hears it through the parent
    EXPECT_FALSE(coin->ActiveSelf());
    coin->SetActive(true);
    coin->SetActive(false);
    PoolManager::ReturnObjectToPool(coin);
    Frame();
    ASSERT_EQ(m.pools["coin"].Count(), 1u);
    EXPECT_EQ(coin->GetTransform().Parent(), &m.GetTransform());
    Frame();
    EXPECT_EQ(m.pools["coin"].Count(), 1u);
}

TEST_F(IdPoolTest, UnknownIdsAndTemplatesGiveNothingAndAreLoggedOnlyWithShowLogs) {
    SceneObject* stray = Template("stray");
    AddPool("coin", 0);
    Manager(false);
    EXPECT_EQ(PoolManager::GetObject("gem", Vec3(0.f)), nullptr);
    EXPECT_EQ(PoolManager::GetObject(stray, Vec3(0.f)), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(PoolManager::ShowLogs());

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
    log.Clear();
    EXPECT_EQ(PoolManager::GetObject(stray, Vec3(0.f)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is not an Object with prefab: 'stray' in pool."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is not an Object of name '<empty>' in pool."));

    SceneObject* byTemplate = PoolManager::GetObject(coinTemplate, Vec3(0.f), engine::Quat(1, 0, 0, 0), false);
    ASSERT_NE(byTemplate, nullptr);
    EXPECT_EQ(byTemplate->Name(), "coin");
}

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

TEST_F(IdPoolTest, DestroyedPooledObjectsAreNeverHandedOutNorListed) {
    ObjectPool* coins = AddPool("coin", 2);
    PoolManager& m = Manager();
    Ref<SceneObject> freeOne = m.pools["coin"].objects[0];
    Ref<SceneObject> second = m.pools["coin"].objects[1];
    rt().Destroy(freeOne.Get());
    Frame();
    ASSERT_FALSE(freeOne);
    EXPECT_EQ(PoolManager::GetObject("coin", Vec3(0.f)), second.Get()) << "the destroyed free object is dropped";
    SceneObject* made = PoolManager::GetObject("coin", Vec3(0.f));
    EXPECT_EQ(coins->Instantiations, 1);

    // Deactivated, then destroyed before its return runs.
    Ref<SceneObject> gone(made);
    made->SetActive(false);
    rt().Destroy(made);
    rt().StepFrames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(m.pools["coin"].Count(), 0u);
}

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
    SceneObject* extra = PoolManager::GetObject("label", Vec3(0.f));
    extra->SetActive(false);
    Frame();
    EXPECT_EQ(extra->GetTransform().Parent(), &container.GetTransform());
    PoolManager::GetObject("coin", Vec3(0.f));
    PoolManager::GetObject("coin", Vec3(0.f));

    rt().Destroy(&o);
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[PoolManager] Instantiations: label = 1, coin = 2"));
}

}  // namespace
