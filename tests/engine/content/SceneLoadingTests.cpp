// Scenes from JSON: objects, fields and references as authored, lifecycle order, instantiation, and the
// loader's single, additive, background and queued loads and unloads.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace contenttest;
using engine::LoadMode;

namespace {

// Root and Child refer to each other's probes, so no creation order could resolve the references
// on the way; they need a pass after all objects exist. Six probes count here, the FastProbe
// included: one on Root, two on Child, and one each on Sleeper, Fast and Spawner. Five of them sit
// on active objects. Spawner's target names a template, which lives in the asset database and not
// in the scene.
const char* kMainScene = R"({"objects": [
  {"id": "root", "name": "Root", "tag": "Player", "layer": 3,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Test.Probe", "id": "root.probe", "fields": {
       "speed": 4.5, "mode": "Run", "tint": "#FF000080", "offset": [1, 0, 0], "points": [[0, 0, 0], [1, 1, 1]],
       "target": "child", "buddy": "child.probe", "config": "cfg.main"}}],
   "children": [
     {"id": "child", "name": "Child", "transform": {"position": [0, 1, 0], "rotation": [0, 0, 0, 1]},
      "components": [{"type": "Test.Probe", "id": "child.probe", "fields": {"speed": 7, "buddy": "root.probe"}},
                     {"type": "Test.Probe", "id": "child.off", "enabled": false}]}]},
  {"id": "sleeper", "name": "Sleeper", "active": false, "components": [{"type": "Test.Probe"}]},
  {"id": "fast", "name": "Fast", "components": [{"type": "Test.FastProbe", "fields": {"speed": 9, "boost": 3}}]},
  {"id": "spawner", "name": "Spawner", "components": [{"type": "Test.Probe", "id": "spawner.probe", "fields": {"target": "tpl.crate"}}]}
]})";

// Only SecondA has a Probe, so it alone leaves entries in the journal. SecondB has the one Marker
// that the lookup across scenes counts.
const char* kSecondScene = R"({"objects": [
  {"id": "a", "name": "SecondA", "components": [{"type": "Test.Probe"}]},
  {"id": "b", "name": "SecondB", "components": [{"type": "Test.Marker", "fields": {"note": "hello"}}]}
]})";

// Holds both kinds of reference that instantiation must tell apart: crate and lid point at each
// other, inside the tree, while cfg.main lies outside it. The tests expect the first kind to be
// remapped in a copy and the second to be kept.
const char* kCrateTemplate = R"({"id": "tpl.crate", "name": "Crate",
  "components": [{"type": "Test.Probe", "id": "tpl.crate.probe",
                  "fields": {"buddy": "tpl.crate.lid.probe", "target": "tpl.crate.lid", "config": "cfg.main", "speed": 2}}],
  "children": [{"id": "tpl.crate.lid", "name": "Lid",
                "components": [{"type": "Test.Probe", "id": "tpl.crate.lid.probe", "fields": {"target": "tpl.crate"}}]}]})";

// Builds a scene with the given number of root objects, each with one Marker, so that a load has
// enough work to spread over frames. Zero gives an empty list, which is still valid JSON.
std::string BigScene(int objects) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        // The comma goes before every object but the first, since JSON allows none after the last.
        if (i) s += ",";
        // The raw strings break off inside the quotes and the number fills the gap: for i = 7 the
        // object gets the id big7 and the name Big7. Ids have to differ, as a duplicate is a
        // content problem.
        s += R"({"id": "big)" + std::to_string(i) + R"(", "name": "Big)" + std::to_string(i) +
             R"(", "components": [{"type": "Test.Marker", "fields": {"note": "n"}}]})";
    }
    return s + "]}";
}

// Writes a full content folder and loads its assets and templates before each test. No scene is
// loaded yet, so a test starts with its own request and then steps the runtime to see it carried
// out.
class SceneLoadingTest : public engine::testing::RuntimeTest {
protected:
    SceneLoadingTest() : content(data.Path() / "content") {
        // The journal is static and outlives a test, so entries from an earlier one would spoil
        // the exact comparisons.
        Probe::Journal().clear();
        // The order gives the build indices, from Main at 0 to Broken at 4. Tests use them by
        // number, so a new scene belongs at the end, and the error text that mentions 5 scenes
        // changes with it.
        content.BuildList({"Main", "Second", "Big", "Keeper", "Broken"});
        content.Write("scenes/Main.json", kMainScene);
        content.Write("scenes/Second.json", kSecondScene);
        content.Write("scenes/Big.json", BigScene(40));
        // Kept asks to survive scene changes and Left does not, so one load of another scene shows
        // both outcomes. LeftChild adds a probe below the top level.
        content.Write("scenes/Keeper.json", R"({"objects": [
            {"name": "Kept", "components": [{"type": "Test.Probe", "fields": {"keepAcrossLoads": true}}]},
            {"name": "Left", "children": [{"name": "LeftChild", "components": [{"type": "Test.Probe"}]}],
             "components": [{"type": "Test.Probe"}]}]})");
        // Cut off in the middle of an object, so it cannot be parsed. It is in the build list all
        // the same, so a request for it is accepted and the failure comes during the load.
        content.Write("scenes/Broken.json", R"({"objects": [ {"name": )");
        content.Write("assets/main.json", R"({"id": "cfg.main", "type": "Test.Config", "fields": {"value": 5}})");
        content.Write("templates/Crate.json", kCrateTemplate);
        // True despite the malformed Broken scene: that error appears when the scene itself is
        // loaded. EXPECT is used because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(db().LoadContent(content.Root()));
    }
    engine::AssetDatabase& db() { return rt().Service<engine::AssetDatabase>(); }
    engine::SceneLoader& loader() { return rt().Service<engine::SceneLoader>(); }
    // Finds active objects only and gives null for the rest, so an inactive object such as Sleeper
    // has to be reached by walking its scene.
    engine::SceneObject* Find(const std::string& name) { return rt().FindObjectByName(name); }
    static std::vector<std::string>& journal() { return Probe::Journal(); }
    // Position of the first such entry, or the journal's size when there is none. A result below
    // the size therefore means that the event happened, and a result equal to it that it did not.
    static size_t IndexOf(const std::string& entry) {
        auto& j = Probe::Journal();
        return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
    }

    ContentFolder content;
};

// Loads Main and compares the result with the JSON piece by piece: hierarchy, transforms, fields,
// then references. References are compared by pointer, since they must lead to the very object and
// not to an equal one.
TEST_F(SceneLoadingTest, SceneYieldsTheAuthoredObjectsFieldsAndReferences) {
    auto handle = loader().LoadScene("Main");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(rt().FindScene("Main"), nullptr);  // loads complete at the end of the frame
    rt().Step(0.016);
    ASSERT_TRUE(handle->IsDone());
    EXPECT_TRUE(handle->Succeeded());
    engine::Scene* scene = rt().FindScene("Main");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(handle->GetScene(), scene);
    EXPECT_EQ(rt().ActiveScene(), scene);
    EXPECT_EQ(scene->BuildIndex(), 0);
    ASSERT_EQ(scene->Roots().size(), 4u);

    auto* root = Find("Root");
    auto* child = Find("Child");
    ASSERT_TRUE(root && child);
    EXPECT_EQ(root->ContentId(), "root");
    EXPECT_TRUE(root->CompareTag("Player"));
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_EQ(child->ParentObject(), root);
    EXPECT_NEAR(root->GetTransform().EulerAngles().y, 90.f, 1e-3);
    // World position from the parent's transform: the local (0, 1, 0) scaled by 2 is (0, 2, 0),
    // the turn about the y axis leaves it unchanged, and adding the parent's (1, 2, 3) gives (1,
    // 4, 3).
    auto childPos = child->GetTransform().Position();
    EXPECT_NEAR(childPos.x, 1.f, 1e-5);
    EXPECT_NEAR(childPos.y, 4.f, 1e-5);
    EXPECT_NEAR(childPos.z, 3.f, 1e-5);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().z, 2.f);

    auto* probe = root->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->speed, 4.5f);
    EXPECT_EQ(probe->mode, Mode::Run);
    // The last two hex digits are the alpha: 80 is 128, hence 128/255.
    EXPECT_EQ(probe->tint, (engine::Color{1.f, 0.f, 0.f, 128.f / 255.f}));
    EXPECT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->target.Get(), child);
    auto childProbes = child->GetComponents<Probe>();
    ASSERT_EQ(childProbes.size(), 2u);
    // Components keep their order from the JSON, so index 0 is child.probe and index 1 the
    // disabled child.off.
    EXPECT_EQ(probe->buddy.Get(), childProbes[0]);
    EXPECT_EQ(childProbes[0]->buddy.Get(), probe);
    EXPECT_EQ(probe->config.Get(), db().Find<Config>("cfg.main"));
    EXPECT_FALSE(childProbes[1]->Enabled());

    auto* fast = Find("Fast")->GetComponent<FastProbe>();
    ASSERT_NE(fast, nullptr);
    EXPECT_FLOAT_EQ(fast->speed, 9.f);  // inherited field
    EXPECT_FLOAT_EQ(fast->boost, 3.f);

    auto* sleeper = rt().FindObjectByName("Sleeper");
    EXPECT_EQ(sleeper, nullptr);  // inactive objects are left out of lookups
    // The reference leads to the dormant template in the database. Nothing is instantiated for it.
    EXPECT_EQ(Find("Spawner")->GetComponent<Probe>()->target.Get(), db().Find<engine::SceneObject>("tpl.crate"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SceneLoadingTest, AwakeAndOnEnableRunInHierarchyOrderAfterEverythingIsResolved) {
    loader().LoadScene("Main");
    rt().Step(0.016);
    // Child wakes twice because it has two probes, but the disabled one gets no OnEnable. Sleeper
    // is inactive and does not appear at all.
    std::vector<std::string> expected = {"Root:Awake",     "Root:OnEnable", "Child:Awake",
                                         "Child:OnEnable", "Child:Awake",   "Fast:Awake",
                                         "Fast:OnEnable",  "Spawner:Awake", "Spawner:OnEnable"};
    EXPECT_EQ(journal(), expected);
    // Root woke first, yet already saw its buddy's authored speed.
    EXPECT_FLOAT_EQ(Find("Root")->GetComponent<Probe>()->buddySpeedAtAwake, 7.f);
    // Every Awake, the first one too, found every probe of the scene: the inactive one only when asked.
    const auto all = rt().FindObjectsOfType<Probe>(true);
    const int active = static_cast<int>(rt().FindObjectsOfType<Probe>().size());
    ASSERT_EQ(all.size(), 6u);
    ASSERT_EQ(active, 5);
    for (auto* probe : all) {
        // Sleeper's probe has not woken yet, so the counts it would take in its Awake are not
        // there to compare.
        if (probe->Owner().Name() == "Sleeper") continue;
        EXPECT_EQ(probe->probesAtAwake, 6) << probe->Owner().Name();
        EXPECT_EQ(probe->activeProbesAtAwake, 5) << probe->Owner().Name();
    }

    journal().clear();
    // Start waits for the frame after the load. Child appears once, since its disabled probe gets
    // no Start.
    rt().Step(0.016);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Start", "Child:Start", "Fast:Start", "Spawner:Start"}));

    // The inactive object gets its Awake on its first activation.
    journal().clear();
    auto* scene = rt().FindScene("Main");
    engine::SceneObject* sleeper = nullptr;
    // Walks the scene directly, because lookup by name leaves out inactive objects.
    scene->ForEachObject([&](engine::SceneObject& o) {
        if (o.Name() == "Sleeper") sleeper = &o;
    });
    ASSERT_NE(sleeper, nullptr);
    // Awake and OnEnable run inside this call, so the journal can be compared without stepping a
    // frame.
    sleeper->SetActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Sleeper:Awake", "Sleeper:OnEnable"}));
}

// Copies a template and then a scene object, and follows each reference to see whether it points
// into the copy or at the original.
TEST_F(SceneLoadingTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    loader().LoadScene("Main");
    rt().Step(0.016);
    journal().clear();
    auto* crateTemplate = Find("Spawner")->GetComponent<Probe>()->target.Get();
    ASSERT_NE(crateTemplate, nullptr);

    engine::SceneObject* copy = rt().Instantiate(*crateTemplate);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, crateTemplate);
    EXPECT_TRUE(copy->IsLive());
    EXPECT_EQ(copy->GetScene(), rt().ActiveScene());
    // Awake and OnEnable inside the call, Start deferred.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Crate:Awake", "Crate:OnEnable", "Lid:Awake", "Lid:OnEnable"}));

    auto* probe = copy->GetComponent<Probe>();
    auto* lid = &copy->GetTransform().Child(0)->Owner();
    auto* lidProbe = lid->GetComponent<Probe>();
    ASSERT_TRUE(probe && lidProbe);
    EXPECT_FLOAT_EQ(probe->speed, 2.f);
    EXPECT_EQ(probe->buddy.Get(), lidProbe);  // inside the copy: remapped
    EXPECT_EQ(probe->target.Get(), lid);
    EXPECT_EQ(lidProbe->target.Get(), copy);
    EXPECT_EQ(probe->config.Get(), db().Find<Config>("cfg.main"));  // outside: kept
    // The template itself is untouched and still dormant.
    EXPECT_FALSE(crateTemplate->IsLive());
    // Remapping must write to the copy alone, so the template's reference still leads to the
    // template's own lid.
    EXPECT_EQ(crateTemplate->GetComponent<Probe>()->buddy.Get(), db().Find<Probe>("tpl.crate.lid.probe"));

    // Copying a scene object: its reference out of the copied tree stays on the original.
    auto* child = Find("Child");
    auto* childCopy = rt().Instantiate(*child);
    EXPECT_EQ(childCopy->GetComponent<Probe>()->buddy.Get(), Find("Root")->GetComponent<Probe>());
}

TEST_F(SceneLoadingTest, SingleLoadReplacesScenesWithAllOnDisableBeforeAnyOnDestroy) {
    loader().LoadScene("Main");
    rt().Step(0.016);
    std::vector<std::pair<engine::Scene*, engine::Scene*>> changes;
    // Subscribed after Main is in place, so the one change recorded is the switch to Second.
    Keep(
        rt().OnActiveSceneChanged.Add([&](engine::Scene* from, engine::Scene* to) { changes.emplace_back(from, to); }));
    journal().clear();

    loader().LoadScene("Second");
    rt().Step(0.016);
    EXPECT_EQ(rt().FindScene("Main"), nullptr);
    engine::Scene* second = rt().FindScene("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(rt().ActiveScene(), second);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, second);
    EXPECT_EQ(changes[0].first, nullptr);  // the old scene is gone: never handed out

    // Starting at the journal's size lets std::min find the first OnDestroy. With no OnDestroy at
    // all, the order check would pass by itself, so the two Root checks below make sure that both
    // kinds of event took place.
    size_t lastDisable = 0, firstDestroy = journal().size();
    for (size_t i = 0; i < journal().size(); ++i) {
        if (journal()[i].ends_with(":OnDisable")) lastDisable = i;
        if (journal()[i].ends_with(":OnDestroy")) firstDestroy = std::min(firstDestroy, i);
    }
    EXPECT_LT(IndexOf("Root:OnDisable"), journal().size());
    EXPECT_LT(IndexOf("Root:OnDestroy"), journal().size());
    EXPECT_LT(lastDisable, firstDestroy);
    // The old scene's teardown comes before the new scene's Awake.
    EXPECT_LT(IndexOf("Root:OnDestroy"), IndexOf("SecondA:Awake"));
    EXPECT_EQ(Find("SecondB")->GetComponent<Marker>()->note, "hello");
}

TEST_F(SceneLoadingTest, KeepAcrossLoadsSurvivesASceneChange) {
    loader().LoadScene("Keeper");
    rt().Step(0.016);
    auto* kept = Find("Kept");
    ASSERT_NE(kept, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the scene change,
    // when the raw pointer alone would prove nothing.
    engine::Ref<engine::SceneObject> keptRef(kept);
    // The object has moved to the persistent scene by the end of its first load, before any other
    // scene is asked for.
    EXPECT_EQ(kept->GetScene(), rt().FindPersistentScene());

    loader().LoadScene("Second");
    rt().Step(0.016);
    EXPECT_EQ(rt().FindScene("Keeper"), nullptr);
    EXPECT_EQ(Find("Left"), nullptr);
    ASSERT_TRUE(keptRef);
    EXPECT_EQ(Find("Kept"), kept);
    // Equal to the size means that there is no such entry: the object was carried over without
    // being disabled and enabled again.
    EXPECT_EQ(IndexOf("Kept:OnDisable"), journal().size());
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Second"));
    EXPECT_NE(rt().FindPersistentScene(), rt().ActiveScene());
}

TEST_F(SceneLoadingTest, AdditiveLoadsAndUnload) {
    loader().LoadScene("Main");
    auto second = loader().LoadScene("Second", LoadMode::Additive);
    rt().Step(0.016);
    ASSERT_TRUE(rt().FindScene("Main") && rt().FindScene("Second"));
    // An additive load leaves the active scene alone. Both requests finish in the same step.
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Main"));
    // Lookups span the loaded scenes.
    EXPECT_EQ(rt().FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_NE(Find("SecondA"), nullptr);
    EXPECT_NE(Find("Root"), nullptr);

    // Lets SecondA's Start run before the journal is cleared, so that only the teardown is left to
    // compare.
    rt().Step(0.016);
    journal().clear();
    // Unloading is deferred like loading: the scene can still be found until the next step has
    // run.
    auto unload = loader().UnloadSceneAsync(*rt().FindScene("Second"));
    ASSERT_NE(unload, nullptr);
    EXPECT_NE(rt().FindScene("Second"), nullptr);
    rt().Step(0.016);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(rt().FindScene("Second"), nullptr);
    EXPECT_EQ(second->GetScene(), nullptr);  // the handle no longer names the unloaded scene
    EXPECT_EQ(journal(), (std::vector<std::string>{"SecondA:OnDisable", "SecondA:OnDestroy"}));
    EXPECT_NE(Find("Root"), nullptr);
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Main"));

    // By now Second is gone, so the request is refused with null and an error, and there is no
    // handle to wait on.
    EXPECT_EQ(loader().UnloadSceneAsync("Second"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene 'Second' cannot be unloaded: it is not loaded"));
}

TEST_F(SceneLoadingTest, UnloadingTheActiveSceneReportsTheNewActiveScene) {
    loader().LoadScene("Main");
    loader().LoadScene("Second", LoadMode::Additive);
    rt().Step(0.016);
    std::vector<engine::Scene*> to;
    Keep(rt().OnActiveSceneChanged.Add([&](engine::Scene*, engine::Scene* s) { to.push_back(s); }));
    loader().UnloadSceneAsync("Main");
    rt().Step(0.016);
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Second"));
    // Exactly one notice, and it names the scene that took over.
    EXPECT_EQ(to, (std::vector<engine::Scene*>{rt().FindScene("Second")}));
}

TEST_F(SceneLoadingTest, BackgroundLoadReportsProgressOverSeveralFramesAndCompletesOnce) {
    loader().LoadScene("Main");
    rt().Step(0.016);
    // The work allowed per frame. If objects and components both count, 80 pieces at 10 a frame
    // take 8 frames; the test asks for at least 5, so it does not depend on the exact split.
    loader().objectsPerFrame = 10;  // 40 objects and 40 components: several frames
    auto handle = loader().LoadSceneAsync("Big", LoadMode::Additive);
    ASSERT_NE(handle, nullptr);
    int completed = 0;
    uint64_t completedFrame = 0;
    // Checks the state at the moment of the call: the handle is done, and the scene and its last
    // object can already be found, so a handler may use them at once.
    Keep(handle->Completed.Add([&](engine::AsyncLoad& h) {
        ++completed;
        completedFrame = engine::Time::FrameCount();
        EXPECT_TRUE(h.IsDone());
        EXPECT_NE(rt().FindScene("Big"), nullptr);
        EXPECT_NE(rt().FindObjectByName("Big39"), nullptr);
    }));

    std::vector<float> progress;
    int frames = 0;
    // The limit of 100 frames makes a load that never finishes fail the test instead of hanging
    // it.
    while (!handle->IsDone() && frames < 100) {
        rt().Step(0.016);
        ++frames;
        progress.push_back(handle->Progress());
        if (!handle->IsDone()) {
            EXPECT_EQ(rt().FindScene("Big"), nullptr);  // nothing of it shows before activation
            EXPECT_EQ(rt().FindObjectByName("Big0"), nullptr);
        }
    }
    EXPECT_TRUE(handle->Succeeded());
    EXPECT_GE(frames, 5);
    EXPECT_EQ(completed, 1);
    // The loop stopped on the frame in which the handle became done, so equal numbers mean that
    // the handler ran in that same frame.
    EXPECT_EQ(completedFrame, engine::Time::FrameCount());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.f);
    // The last value before completion. Progress stays at or below 0.9 until activation, which
    // accounts for the rest; the small margin allows for float rounding.
    EXPECT_LT(progress[progress.size() - 2], 0.9f + 1e-6f);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Main"));
    EXPECT_EQ(rt().FindScene("Big")->ObjectCount(), 40u);
    // A further frame must not raise Completed again.
    rt().Step(0.016);
    EXPECT_EQ(completed, 1);
}

TEST_F(SceneLoadingTest, HeldActivationStopsAtNinetyPercentAndQueuedRequestsWaitBehindIt) {
    // Large enough that the frame budget does not hold Big back over the ten frames below, which
    // leaves the activation flag as the one thing in its way.
    loader().objectsPerFrame = 1000;
    auto big = loader().LoadSceneAsync("Big");
    // Set before the first step, so the load cannot have activated yet.
    big->allowSceneActivation = false;
    auto second = loader().LoadScene("Second", LoadMode::Additive);  // queued, not lost
    std::vector<std::string> loaded;
    Keep(loader().OnSceneLoaded.Add([&](engine::Scene& s, LoadMode) { loaded.push_back(s.Name()); }));

    rt().StepFrames(10, 0.016);
    EXPECT_FLOAT_EQ(big->Progress(), 0.9f);
    EXPECT_FALSE(big->IsDone());
    EXPECT_FALSE(second->IsDone());
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(loader().IsBusy());

    // One step is enough for both: Big activates, and Second, at the head of the queue now, loads
    // in the same frame.
    big->allowSceneActivation = true;
    rt().Step(0.016);
    EXPECT_TRUE(big->IsDone());
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Big", "Second"}));
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Big"));
    EXPECT_FALSE(loader().IsBusy());
}

// Mixes background and ordinary loads, by name and by index. The order of the requests decides, so
// an ordinary load does not overtake a background one made before it.
TEST_F(SceneLoadingTest, RequestsMadeTogetherRunInOrder) {
    std::vector<std::string> order;
    Keep(loader().OnSceneLoaded.Add([&](engine::Scene& s, LoadMode) { order.push_back(s.Name()); }));
    auto a = loader().LoadSceneAsync("Main");
    auto b = loader().LoadScene(1, LoadMode::Additive);  // by build index: "Second"
    auto c = loader().LoadSceneAsync("Second", LoadMode::Additive);
    ASSERT_TRUE(a && b && c);
    for (int i = 0; i < 20 && !c->IsDone(); ++i) rt().Step(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"Main", "Second", "Second"}));
    int secondScenes = 0;
    // Adds up the matches as 0 or 1. The same scene may be loaded twice side by side, so a name
    // does not identify one loaded scene.
    for (auto& s : rt().Scenes()) secondScenes += s->Name() == "Second";
    EXPECT_EQ(secondScenes, 2);
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Main"));
}

TEST_F(SceneLoadingTest, BadRequestsAreRefusedWithAnErrorAndAFailedLoadKeepsTheCurrentScenes) {
    EXPECT_EQ(loader().LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene 'Nowhere' cannot be loaded: it is not in the build list"));
    // Five scenes have the indices 0 to 4, so 7 is refused at once with null, like the unknown
    // name above.
    EXPECT_EQ(loader().LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Scene build index 7 cannot be loaded: the build list has 5 scenes"));
    EXPECT_EQ(loader().SceneNameAt(2), "Big");
    EXPECT_EQ(loader().BuildIndexOf("Keeper"), 3);

    loader().LoadScene("Main");
    rt().Step(0.016);
    // A single load that would replace Main. As it fails, Main has to stay, so the old scenes may
    // be torn down only after the new one has been read.
    auto broken = loader().LoadScene("Broken");
    rt().Step(0.016);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_FALSE(broken->Succeeded());
    EXPECT_NE(rt().FindScene("Main"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scenes/Broken.json: /: malformed JSON: parse error at line 1"));
}

TEST_F(SceneLoadingTest, ACompletionHandlerCanRequestTheNextScene) {
    // A completion handler asks for the next scene: it runs on a later frame, in order.
    auto first = loader().LoadScene("Main");
    // Empty until the handler runs, so the ASSERT after the first step also shows that the handler
    // was called.
    std::shared_ptr<engine::AsyncLoad> next;
    Keep(first->Completed.Add([&](engine::AsyncLoad&) { next = loader().LoadScene("Second"); }));
    rt().Step(0.016);
    ASSERT_NE(next, nullptr);
    // A request made while another completes is left for the next frame, unlike requests already
    // waiting in the queue, which can finish in the same step.
    EXPECT_FALSE(next->IsDone());
    rt().Step(0.016);
    EXPECT_TRUE(next->IsDone());
    EXPECT_EQ(rt().ActiveScene(), rt().FindScene("Second"));
    EXPECT_EQ(rt().FindScene("Main"), nullptr);
}

}  // namespace
