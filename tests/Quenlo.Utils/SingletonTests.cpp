// Scene singletons (the utility base and the input and tutorial packages' copies) and the companion bases.
#include <gtest/gtest.h>

#include "engine/testing/Testing.h"
#include "src/Quenlo.Inputs/Utils/Singleton.h"
#include "src/Quenlo.Tutorials/Utils/Singleton.h"
#include "src/Quenlo.Utils/RequiresComponent.h"
#include "src/Quenlo.Utils/RequiresParent.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/RuntimeSet.h"

using engine::Ref;
using engine::SceneObject;

namespace {

class UtilsManager : public Quenlo::Utils::Singleton<UtilsManager> {
public:
    int setUps = 0;
    bool setUpResult = false;

protected:
    bool SetUp() override {
        setUpResult = Singleton::SetUp();
        ++setUps;
        return setUpResult;
    }
};
class DerivedUtilsManager : public UtilsManager {};

class InputsManager : public Quenlo::Inputs::Utils::Singleton<InputsManager> {};
class TutorialsManager : public Quenlo::Tutorials::Utils::Singleton<TutorialsManager> {};

// Declares its own creation step, so the base's duplicate check and keep-across-loads never run.
class OwnAwakeManager : public Quenlo::Inputs::Utils::Singleton<OwnAwakeManager> {
public:
    bool awoke = false;

protected:
    void Awake() override { awoke = true; }
};

template <class T>
class SingletonBasesTest : public engine::testing::RuntimeTest {
protected:
    // A live object with the manager; its fields are set before its creation step runs.
    T& Spawn(const std::string& name, bool dontDestroyOnLoad = true, engine::Scene* scene = nullptr) {
        engine::Scene& target = scene ? *scene : (rt().ActiveScene() ? *rt().ActiveScene() : rt().CreateScene("Main"));
        SceneObject& o = rt().CreateDormantObject(name, nullptr, target);
        rt().CreateDormantObject(name + " child", &o.GetTransform(), target);
        T* t = o.AddComponent<T>();
        t->dontDestroyOnLoad = dontDestroyOnLoad;
        rt().BringToLife(o);
        return *t;
    }
};

using Bases = ::testing::Types<UtilsManager, InputsManager, TutorialsManager>;
TYPED_TEST_SUITE(SingletonBasesTest, Bases);

TYPED_TEST(SingletonBasesTest, ASecondCopyDestroysItsWholeObjectAndTheFirstStaysTheInstance) {
    auto& first = this->Spawn("First");
    auto& second = this->Spawn("Second");
    Ref<SceneObject> secondObject(&second.Owner());
    Ref<SceneObject> secondChild(&second.Owner().GetTransform().Child(0)->Owner());

    EXPECT_EQ(TypeParam::Instance(), &first);
    this->rt().Step(1.0 / 60);
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(secondChild);
    EXPECT_TRUE(engine::IsValid(&first.Owner()));
    EXPECT_EQ(TypeParam::Instance(), &first);
}

TYPED_TEST(SingletonBasesTest, TheInstanceSurvivesASceneChangeAndTheNewcomerRemovesItself) {
    engine::Scene& one = this->rt().CreateScene("One");
    auto& kept = this->Spawn("Kept", true, &one);
    engine::Scene& two = this->rt().CreateScene("Two");
    this->rt().SetActiveScene(two);
    this->rt().UnloadScene(one);
    auto& newcomer = this->Spawn("Newcomer", true, &two);
    Ref<SceneObject> newcomerObject(&newcomer.Owner());
    this->rt().Step(1.0 / 60);

    EXPECT_FALSE(newcomerObject);
    ASSERT_TRUE(engine::IsValid(&kept));
    EXPECT_EQ(kept.Owner().GetScene(), &this->rt().PersistentScene());
    EXPECT_EQ(TypeParam::Instance(), &kept);
}

TYPED_TEST(SingletonBasesTest, ReadingAfterTheInstanceIsDestroyedSearchesAgain) {
    auto& first = this->Spawn("First");
    ASSERT_EQ(TypeParam::Instance(), &first);
    this->rt().Destroy(&first.Owner());
    this->rt().Step(1.0 / 60);
    EXPECT_EQ(TypeParam::Instance(), nullptr);

    auto& next = this->Spawn("Next");
    EXPECT_EQ(TypeParam::Instance(), &next);
    this->rt().Step(1.0 / 60);
    EXPECT_TRUE(engine::IsValid(&next));
}

TYPED_TEST(SingletonBasesTest, WithoutDontDestroyOnLoadTheInstanceGoesWithItsScene) {
    engine::Scene& one = this->rt().CreateScene("One");
    this->Spawn("Local", false, &one);
    EXPECT_NE(TypeParam::Instance(), nullptr);
    this->rt().UnloadScene(one);
    EXPECT_EQ(TypeParam::Instance(), nullptr);
}

using UtilsSingletonTest = SingletonBasesTest<UtilsManager>;

TEST_F(UtilsSingletonTest, SetUpTellsTheDuplicateItIsBeingDestroyed) {
    auto& first = Spawn("First");
    auto& second = Spawn("Second");
    EXPECT_TRUE(first.setUpResult);
    EXPECT_FALSE(second.setUpResult);
    EXPECT_TRUE(UtilsManager::InstanceIsValid());
}

TEST_F(UtilsSingletonTest, AbsentManagerIsNotValidAndNoneIsCreated) {
    EXPECT_EQ(UtilsManager::Instance(), nullptr);
    EXPECT_FALSE(UtilsManager::InstanceIsValid());
    EXPECT_TRUE(rt().FindObjectsOfType<UtilsManager>().empty());
}

TEST_F(UtilsSingletonTest, ADerivedComponentServesAsTheInstance) {
    SceneObject& o = rt().CreateObject("Derived");
    auto* derived = o.AddComponent<DerivedUtilsManager>();
    EXPECT_EQ(UtilsManager::Instance(), derived);
}

TEST_F(UtilsSingletonTest, AnInactiveManagerIsNotFound) {
    SceneObject& o = rt().CreateObject("Sleeping");
    o.SetActive(false);
    o.AddComponent<UtilsManager>();
    EXPECT_EQ(UtilsManager::Instance(), nullptr);
}

using OwnAwakeTest = SingletonBasesTest<OwnAwakeManager>;

TEST_F(OwnAwakeTest, AnOwnCreationStepReplacesTheDuplicateCheck) {
    SceneObject& a = rt().CreateObject("A");
    auto* first = a.AddComponent<OwnAwakeManager>();
    SceneObject& b = rt().CreateObject("B");
    auto* second = b.AddComponent<OwnAwakeManager>();
    rt().Step(1.0 / 60);
    EXPECT_TRUE(first->awoke && second->awoke);
    EXPECT_TRUE(engine::IsValid(second));
    EXPECT_EQ(a.GetScene(), rt().ActiveScene());  // not moved to the kept-across-loads scene
    EXPECT_EQ(OwnAwakeManager::Instance(), first);
}

// ---- companion bases ----

class Companion : public engine::Behaviour {};
class ParentUser : public Quenlo::Utils::RequiresParent<Companion> {};
class ComponentUser : public Quenlo::Utils::RequiresComponent<Companion> {};

class CompanionTest : public engine::testing::RuntimeTest {};

TEST_F(CompanionTest, ParentComponentIsTheNearestAndIsLookedUpAgainOnceDestroyed) {
    SceneObject& root = rt().CreateObject("Root");
    auto* far = root.AddComponent<Companion>();
    SceneObject& middle = rt().CreateObject("Middle", &root.GetTransform());
    auto* near = middle.AddComponent<Companion>();
    SceneObject& leaf = rt().CreateObject("Leaf", &middle.GetTransform());
    auto* user = leaf.AddComponent<ParentUser>();

    EXPECT_EQ(user->ParentComponent(), near);
    rt().Destroy(near);
    rt().Step(1.0 / 60);
    EXPECT_EQ(user->ParentComponent(), far);
}

TEST_F(CompanionTest, RequiredComponentLooksOnlyOnItsOwnObject) {
    SceneObject& root = rt().CreateObject("Root");
    root.AddComponent<Companion>();
    SceneObject& child = rt().CreateObject("Child", &root.GetTransform());
    auto* user = child.AddComponent<ComponentUser>();
    EXPECT_EQ(user->RequiredComponent(), nullptr);

    auto* own = child.AddComponent<Companion>();
    EXPECT_EQ(user->RequiredComponent(), own);
}

class PriceSet : public Quenlo::Tillbrook::_NewStuff::RuntimeSet<int32_t> {};

TEST_F(CompanionTest, RuntimeSetKeepsItsItemsUnique) {
    auto* set = rt().CreateAsset<PriceSet>("Prices");
    EXPECT_TRUE(set->IsNullOrEmpty());
    EXPECT_TRUE(set->Add(100));
    EXPECT_TRUE(set->Add(250));
    EXPECT_FALSE(set->Add(100));
    EXPECT_EQ(set->Items(), (std::vector<int32_t>{100, 250}));
    EXPECT_FALSE(set->Remove(7));
    EXPECT_TRUE(set->Remove(100));
    EXPECT_EQ(set->Items(), (std::vector<int32_t>{250}));
    EXPECT_FALSE(set->IsNullOrEmpty());
}

}  // namespace
