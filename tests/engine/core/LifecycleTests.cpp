// Lifecycle order on load, instantiate, activation and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// One log for all probes, so the order across objects can be compared. Being static, it also
// outlives each fixture and whatever its probes still log while they are torn down.
std::vector<std::string> calls;

// Records every lifecycle call as "<name>.<call>".
class Probe : public Behaviour {
public:
    std::string tagName = "p";
    bool deactivateInAwake = false;
    bool disableInStart = false;

    // The Instantiate test relies on this field: the copy must log under its original's name.
    static void Describe(Schema<Probe>& s) { s.Field("tagName", &Probe::tagName); }

protected:
    void Awake() override {
        calls.push_back(tagName + ".Awake");
        // Comes after the log entry, so the Awake is on record before the object goes inactive in
        // the middle of its own activation.
        if (deactivateInAwake) Owner().SetActive(false);
    }
    void OnEnable() override { calls.push_back(tagName + ".OnEnable"); }
    void Start() override {
        calls.push_back(tagName + ".Start");
        if (disableInStart) SetEnabled(false);
    }
    void Update() override { calls.push_back(tagName + ".Update"); }
    void OnDisable() override { calls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tagName + ".OnDestroy"); }
};

}  // namespace

// Stands outside the unnamed namespace, which is closed and reopened around it. Probe can still be
// named here because members of an unnamed namespace are visible in the enclosing scope.
ENGINE_REGISTER_TYPE(Probe, "Tests.Probe", engine::Behaviour)

namespace {

class LifecycleTest : public engine::testing::RuntimeTest {
protected:
    // Drops what an earlier test's teardown may have logged, so each test starts from an empty
    // log.
    LifecycleTest() { calls.clear(); }

    // A dormant tree with one Probe per object; brought to life like a scene load.
    SceneObject& Dormant(const std::string& name, Transform* parent, bool active = true, bool enabled = true) {
        Scene& s = rt().ActiveScene() ? *rt().ActiveScene() : rt().CreateScene("Test");
        auto& o = rt().CreateDormantObject(name, parent, s);
        // Both flags are set while the object is dormant, so they are only stored and no callback
        // runs until BringToLife.
        o.SetActive(active);
        auto* p = o.AddComponent<Probe>();
        p->tagName = name;
        p->SetEnabled(enabled);
        return o;
    }
};

struct LoadCase {
    const char* description;
    bool childActive;
    bool childEnabled;
    bool childDeactivatesInAwake;
    std::vector<std::string> expected;  // after BringToLife and one frame
};

// The parameters vary only the middle object; its parent and its sibling stay active and enabled,
// to show that b's flags do not affect them.
class LoadOrder : public LifecycleTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOrder, FollowsHierarchyAndFlags) {
    const LoadCase& c = GetParam();
    auto& root = Dormant("a", nullptr);
    auto& child = Dormant("b", &root.GetTransform(), c.childActive, c.childEnabled);
    // Set before BringToLife, since Awake reads it.
    child.GetComponent<Probe>()->deactivateInAwake = c.childDeactivatesInAwake;
    Dormant("c", &root.GetTransform());
    EXPECT_TRUE(calls.empty()) << "nothing runs before the tree is brought to life";
    // Awake and OnEnable come from this call, Start and Update from the step after it.
    rt().BringToLife(root);
    rt().Step(0.02);
    EXPECT_EQ(calls, c.expected) << c.description;
}

// The three flags are childActive, childEnabled and childDeactivatesInAwake, in that order, and
// apply to b. The second and fourth cases expect the same log by different routes: b awakes, but
// is either disabled or no longer active when OnEnable is due.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadOrder,
    ::testing::Values(
        LoadCase{"all active and enabled: Awake+OnEnable per object in hierarchy order, Start before Update",
                 true,
                 true,
                 false,
                 {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable", "a.Start", "b.Start",
                  "c.Start", "a.Update", "b.Update", "c.Update"}},
        LoadCase{"a disabled component gets Awake only",
                 true,
                 false,
                 false,
                 {"a.Awake", "a.OnEnable", "b.Awake", "c.Awake", "c.OnEnable", "a.Start", "c.Start", "a.Update",
                  "c.Update"}},
        LoadCase{"an inactive object gets nothing",
                 false,
                 true,
                 false,
                 {"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable", "a.Start", "c.Start", "a.Update", "c.Update"}},
        LoadCase{"an object deactivated in its own Awake gets no OnEnable",
                 true,
                 true,
                 true,
                 {"a.Awake", "a.OnEnable", "b.Awake", "c.Awake", "c.OnEnable", "a.Start", "c.Start", "a.Update",
                  "c.Update"}}));

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    auto& root = Dormant("a", nullptr, false);
    rt().BringToLife(root);
    // A frame must not wake an inactive object either.
    rt().Step(0.02);
    EXPECT_TRUE(calls.empty());
    root.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "activation runs inside SetActive";
    rt().Step(0.02);
    EXPECT_EQ(calls.back(), "a.Update");
}

TEST_F(LifecycleTest, DeactivatedDuringAwakeAwakesRemainingComponentsOnNextActivation) {
    auto& o = rt().CreateDormantObject("o", nullptr, rt().CreateScene("S"));
    auto* first = o.AddComponent<Probe>();
    first->tagName = "first";
    first->deactivateInAwake = true;
    o.AddComponent<Probe>()->tagName = "second";
    rt().BringToLife(o);
    // The first Awake switched the object off, so activation stops there: no OnEnable for first
    // and no Awake for second.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Awake"}));
    first->deactivateInAwake = false;
    o.SetActive(true);
    // The second activation resumes where the first stopped. first gets only the OnEnable it
    // missed, not another Awake, and second gets its whole pair.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, InstantiateRunsAwakeAndOnEnableInsideTheCallAndDefersStart) {
    rt().CreateScene("S");
    auto& original = rt().CreateObject("orig");
    // Switched off before the probe is added, so the probe does not awake under its default name
    // and the copy starts inactive.
    original.SetActive(false);
    original.AddComponent<Probe>()->tagName = "x";
    calls.clear();
    SceneObject* copy = rt().Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(calls.empty()) << "the copy of an inactive original is inactive";
    copy->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    // With the original active, the next copy is active from the start and must awake inside
    // Instantiate itself.
    original.SetActive(true);
    calls.clear();
    rt().Instantiate(original);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    rt().Step(0.02);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "x.Start"), 3) << "Start for the original and both copies";
}

TEST_F(LifecycleTest, AddComponentAtRunTimeAwakesAtOnce) {
    auto& o = rt().CreateObject("o");
    // AddComponent awakes the probe before it returns, too early to set tagName, so the log shows
    // the default "p". Tests that name a probe afterwards clear the log first for this reason.
    auto* p = o.AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    rt().Step(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
    (void)p;
}

TEST_F(LifecycleTest, EnabledFlagSetBeforeTheComponentIsOnAnObjectIsOnlyStored) {
    auto loose = std::make_unique<Probe>();
    // There is no object yet to enable or disable on, so no callback may come from this.
    loose->SetEnabled(false);
    EXPECT_FALSE(loose->Enabled());
    EXPECT_FALSE(loose->IsActiveAndEnabled());
    EXPECT_TRUE(calls.empty());

    auto& o = rt().CreateObject("o");
    // The object takes ownership here. The stored flag then holds back OnEnable but not Awake.
    auto* p = static_cast<Probe*>(o.AddComponent(std::move(loose)));
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake"}));
    p->SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, SetActiveCascadesWithActiveInHierarchyAlreadyFalse) {
    auto& root = rt().CreateObject("root");
    auto& child = rt().CreateObject("child", &root.GetTransform());
    auto& hidden = rt().CreateObject("hidden", &root.GetTransform());
    // Off before its probe is added, so the probe has not been enabled and has nothing to disable
    // when root goes inactive.
    hidden.SetActive(false);
    // Samples the state inside OnDisable. Checking after SetActive returns could not tell whether
    // the flag changed before or after the callback.
    struct Watch : Behaviour {
        bool sawInactive = false;
        void OnDisable() override { sawInactive = !Owner().ActiveInHierarchy(); }
    };
    auto* w = child.AddComponent<Watch>();
    auto* hp = hidden.AddComponent<Probe>();
    hp->tagName = "hidden";
    calls.clear();
    root.SetActive(false);
    EXPECT_TRUE(w->sawInactive);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // ActiveSelf is the object's own flag and ignores its ancestors; ActiveInHierarchy also needs
    // every ancestor to be active.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_TRUE(calls.empty()) << "an inactive descendant gets no OnDisable";
    root.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    // hidden's own flag is still off, so switching root back on does not reach it.
    EXPECT_FALSE(hidden.ActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabled) {
    auto& o = rt().CreateObject("o");
    auto* p = o.AddComponent<Probe>();
    p->SetEnabled(false);
    // A frame passes while the probe is disabled. Its Start must be held back, neither run nor
    // lost.
    rt().Step(0.02);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.Start"), 0);
    p->SetEnabled(true);
    rt().Step(0.02);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.Start"), 1);
    EXPECT_EQ(calls.back(), "p.Update");
}

TEST_F(LifecycleTest, DestroyIsDeferredChildrenFirstAndRefsReadEmpty) {
    auto& root = rt().CreateObject("root");
    root.AddComponent<Probe>()->tagName = "root";
    auto& child = rt().CreateObject("child", &root.GetTransform());
    child.AddComponent<Probe>()->tagName = "child";
    Ref<SceneObject> rootRef(&root);
    // Points at a component of the child, to show that destroying root takes the whole subtree
    // with it.
    Ref<Probe> childProbe(child.GetComponent<Probe>());
    // Gets Start and the first Update out of the way, so the log below holds only what destruction
    // causes.
    rt().Step(0.02);
    calls.clear();

    rt().Destroy(&root);
    EXPECT_TRUE(rootRef) << "the object lives until the end of the frame";
    EXPECT_EQ(rt().FindFirstObjectOfType<Probe>(), nullptr) << "but is left out of lookups at once";
    EXPECT_TRUE(calls.empty());
    rt().Step(0.02);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"child.OnDisable", "root.OnDisable", "child.OnDestroy", "root.OnDestroy"}))
        << "no Update after Destroy; OnDisable then OnDestroy, children first";
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(childProbe.Get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsOnTheScaledClock) {
    auto& o = rt().CreateObject("o");
    Ref<SceneObject> ref(&o);
    rt().Destroy(&o, 0.5f);
    // On the scaled clock 0.4 of the 0.5 seconds pass here, none while the scale is 0, and the
    // last 0.2 make 0.6, which is past the delay.
    rt().StepSeconds(0.4, 0.1);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.f);
    rt().StepSeconds(1.0, 0.1);
    EXPECT_TRUE(ref) << "a stopped clock holds the delay";
    Time::SetTimeScale(1.f);
    rt().StepSeconds(0.2, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentCanBeDestroyedWithoutItsObject) {
    auto& o = rt().CreateObject("o");
    auto* p = o.AddComponent<Probe>();
    Ref<Probe> ref(p);
    rt().Destroy(p);
    // Destroying a component is deferred like destroying an object, so a step is needed before the
    // reference reads empty.
    rt().Step(0.02);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o.IsAlive());
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, UnloadAndQuitRunAllOnDisableThenAllOnDestroy) {
    auto& s = rt().CreateScene("S");
    auto& a = rt().CreateObject("a", nullptr, &s);
    a.AddComponent<Probe>()->tagName = "a";
    auto& b = rt().CreateObject("b", nullptr, &s);
    b.AddComponent<Probe>()->tagName = "b";
    calls.clear();
    // Acts at once: the log is complete without a step. The scene's objects are all disabled
    // before the first one is destroyed.
    rt().UnloadScene(s);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));

    auto& s2 = rt().CreateScene("S2");
    rt().CreateObject("c", nullptr, &s2).AddComponent<Probe>()->tagName = "c";
    // Lives in another scene than c. Quit must treat both as one group: d is disabled before c is
    // destroyed, not scene by scene.
    rt().CreateObject("d", nullptr, &rt().PersistentScene()).AddComponent<Probe>()->tagName = "d";
    calls.clear();
    rt().Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "d.OnDisable", "c.OnDestroy", "d.OnDestroy"}));
}

// Destroys another component at once from inside a lifecycle call: the components after it on the object
// still get theirs, and none is left behind in the frame.
class Remover : public Behaviour {
public:
    // A plain pointer to a component added earlier to the same object. It must be set before
    // BringToLife, and the victim must still be alive when the chosen callback runs.
    Component* victim = nullptr;
    bool inAwake = false;

protected:
    void Awake() override {
        if (inAwake) Runtime::Current().DestroyImmediate(victim);
    }
    void OnDisable() override {
        // With inAwake set the victim is already gone by now, so the check keeps its stale pointer
        // from being used a second time.
        if (!inAwake) Runtime::Current().DestroyImmediate(victim);
    }
};

TEST_F(LifecycleTest, DestroyingAnEarlierSiblingDuringACallbackSkipsNoComponent) {
    // Builds victim, remover, last, in that order. When the victim goes while the remover runs,
    // last moves up from place 2 to 1, and a walk that simply went on to place 2 would miss it.
    // The return type is spelled out because a lambda would otherwise deduce a value, not a
    // reference.
    auto object = [&](bool inAwake) -> SceneObject& {
        auto& o = rt().CreateDormantObject("o", nullptr, *rt().ActiveScene());
        auto* victim = o.AddComponent<Probe>();
        victim->tagName = "victim";
        auto* remover = o.AddComponent<Remover>();
        remover->victim = victim;
        remover->inAwake = inAwake;
        o.AddComponent<Probe>()->tagName = "last";
        return o;
    };
    // Must come before the first use of object, which dereferences the active scene.
    rt().CreateScene("S");

    // Activation: the last component still gets Awake and OnEnable.
    auto& woken = object(true);
    rt().BringToLife(woken);
    // The victim was fully enabled before the remover's Awake, so its removal gives OnDisable and
    // OnDestroy in the middle of the activation.
    EXPECT_EQ(calls, (std::vector<std::string>{"victim.Awake", "victim.OnEnable", "victim.OnDisable",
                                               "victim.OnDestroy", "last.Awake", "last.OnEnable"}));
    rt().DestroyImmediate(&woken);

    // Deactivation: the last component still gets OnDisable and no more Update.
    auto& hidden = object(false);
    rt().BringToLife(hidden);
    rt().Step(0.02);
    calls.clear();
    hidden.SetActive(false);
    // The victim was disabled in its own turn just before, so destroying it adds OnDestroy but no
    // second OnDisable.
    EXPECT_EQ(calls, (std::vector<std::string>{"victim.OnDisable", "victim.OnDestroy", "last.OnDisable"}));
    calls.clear();
    rt().Step(0.02);
    EXPECT_TRUE(calls.empty()) << "an inactive object's component gets no Update";
    rt().DestroyImmediate(&hidden);

    // Unload: the last component gets OnDisable and OnDestroy, and nothing of the scene runs afterwards.
    auto& s = rt().CreateScene("Unloaded");
    auto& unloaded = rt().CreateDormantObject("u", nullptr, s);
    auto* victim = unloaded.AddComponent<Probe>();
    victim->tagName = "victim";
    // inAwake keeps its default of false, so the victim is destroyed from OnDisable, during the
    // unload.
    unloaded.AddComponent<Remover>()->victim = victim;
    unloaded.AddComponent<Probe>()->tagName = "last";
    rt().BringToLife(unloaded);
    rt().Step(0.02);
    calls.clear();
    rt().UnloadScene(s);
    // The victim's OnDestroy comes before last's OnDisable only because the remover destroys it at
    // once; the unload's own OnDestroy calls still come last.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"victim.OnDisable", "victim.OnDestroy", "last.OnDisable", "last.OnDestroy"}));
    calls.clear();
    rt().StepFrames(2, 0.02);
    EXPECT_TRUE(calls.empty()) << "an unloaded scene's component gets no Update";
}

TEST_F(LifecycleTest, KeepAcrossLoadsSurvivesUnloadOfItsScene) {
    auto& s = rt().CreateScene("S");
    auto& kept = rt().CreateObject("kept", nullptr, &s);
    auto& child = rt().CreateObject("child", &kept.GetTransform());
    Ref<SceneObject> keptRef(&kept), childRef(&child);
    // Moves the object to the persistent scene together with its children. It must happen before
    // the unload, which destroys what is still in the scene.
    rt().KeepAcrossLoads(kept);
    rt().UnloadScene(s);
    rt().Step(0.02);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(kept.GetScene(), &rt().PersistentScene());
    EXPECT_EQ(child.GetScene(), &rt().PersistentScene());
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    auto& a = rt().CreateObject("a");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    auto& b = rt().CreateObject("b");
    b.GetTransform().SetPosition({1, 2, 3});
    // The parent is moved, turned and scaled, so an unchanged world pose means new local values;
    // the local scale, for one, must become 0.5, as 2 * 0.5 = 1.
    b.GetTransform().SetParent(&a.GetTransform());
    Vec3 p = b.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(b.GetTransform().LossyScale().x, 1, 1e-4);
    // Moving the parent by 10 along x shifts the child by the same 10 in world space, from 1 to
    // 11, whatever the parent's rotation and scale.
    a.GetTransform().SetPosition({20, 0, 0});
    EXPECT_NEAR(b.GetTransform().Position().x, 11, 1e-4) << "children follow the parent";
}

}  // namespace
