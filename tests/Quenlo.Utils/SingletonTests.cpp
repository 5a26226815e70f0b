// The utility package's scene singleton and the companion bases.
#include <gtest/gtest.h>

#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/RequiresComponent.h"
#include "src/Quenlo.Utils/RequiresParent.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "tests/Quenlo.Utils/SingletonContract.h"

using engine::Ref;
using engine::SceneObject;

namespace {

using namespace SingletonContract;

// Records what the base's SetUp answered and how often it ran, so that tests can see the answer
// each copy was given.
class UtilsManager : public Quenlo::Utils::Singleton<UtilsManager> {
public:
    int setUps = 0;
    bool setUpResult = false;

protected:
    bool SetUp() override {
        // The base runs first because it decides whether this copy stays. Its answer is returned
        // unchanged, so the override does not alter the outcome.
        setUpResult = Singleton::SetUp();
        ++setUps;
        return setUpResult;
    }
};
class DerivedUtilsManager : public UtilsManager {};

// Runs the whole contract suite with UtilsManager as TypeParam. The prefix "Utils" sets these
// tests apart from other instantiations in the test names.
INSTANTIATE_TYPED_TEST_SUITE_P(Utils, SingletonBasesTest, UtilsManager);

using UtilsSingletonTest = SingletonBasesTest<UtilsManager>;

TEST_F(UtilsSingletonTest, SetUpTellsTheDuplicateItIsBeingDestroyed) {
    auto& first = Spawn("First");
    auto& second = Spawn("Second");
    EXPECT_TRUE(first.setUpResult);
    // SetUp runs inside Spawn, so both answers are known before any step. The duplicate can still
    // be read here because no step has completed its removal.
    EXPECT_FALSE(second.setUpResult);
    EXPECT_TRUE(UtilsManager::InstanceIsValid());
}

TEST_F(UtilsSingletonTest, AbsentManagerIsNotValidAndNoneIsCreated) {
    EXPECT_EQ(UtilsManager::Instance(), nullptr);
    EXPECT_FALSE(UtilsManager::InstanceIsValid());
    // The two reads above must leave the scene as it was: a lookup that created a missing manager
    // would show up here.
    EXPECT_TRUE(rt().FindObjectsOfType<UtilsManager>().empty());
}

TEST_F(UtilsSingletonTest, ADerivedComponentServesAsTheInstance) {
    SceneObject& o = rt().CreateObject("Derived");
    auto* derived = o.AddComponent<DerivedUtilsManager>();
    EXPECT_EQ(UtilsManager::Instance(), derived);
}

TEST_F(UtilsSingletonTest, AnInactiveManagerIsNotFound) {
    SceneObject& o = rt().CreateObject("Sleeping");
    // The object is switched off before the component is added, so the manager is never active.
    o.SetActive(false);
    o.AddComponent<UtilsManager>();
    EXPECT_EQ(UtilsManager::Instance(), nullptr);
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
    // Only the component goes, and "Middle" stays as an object. The next lookup must drop its
    // stored result and climb past "Middle" to "Root".
    rt().Destroy(near);
    rt().Step(1.0 / 60);
    EXPECT_EQ(user->ParentComponent(), far);
}

TEST_F(CompanionTest, RequiredComponentLooksOnlyOnItsOwnObject) {
    SceneObject& root = rt().CreateObject("Root");
    root.AddComponent<Companion>();
    SceneObject& child = rt().CreateObject("Child", &root.GetTransform());
    auto* user = child.AddComponent<ComponentUser>();
    // The parent's Companion is ignored. This null result must not be remembered either, since the
    // component added below has to be found.
    EXPECT_EQ(user->RequiredComponent(), nullptr);

    auto* own = child.AddComponent<Companion>();
    EXPECT_EQ(user->RequiredComponent(), own);
}

}  // namespace
