// What every scene-singleton base keeps (the utility one and the input and tutorial packages' copies), as
// a typed suite that each package's tests instantiate with a manager of their own base.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/Testing.h"

namespace SingletonContract {

using engine::Ref;
using engine::SceneObject;

// Fixture for a base's shared tests. T must have a dontDestroyOnLoad field and a static
// Instance(), because Spawn and the tests use both.
template <class T>
class SingletonBasesTest : public engine::testing::RuntimeTest {
protected:
    // A live object with the manager; its fields are set before its creation step runs.
    T& Spawn(const std::string& name, bool dontDestroyOnLoad = true, engine::Scene* scene = nullptr) {
        // An explicit scene wins, then the active one. A test that made neither gets a new "Main",
        // so Spawn works as the first call.
        engine::Scene& target = scene ? *scene : (rt().ActiveScene() ? *rt().ActiveScene() : rt().CreateScene("Main"));
        SceneObject& o = rt().CreateDormantObject(name, nullptr, target);
        // The child lets a test tell the removal of the whole object from the removal of the
        // manager component alone.
        rt().CreateDormantObject(name + " child", &o.GetTransform(), target);
        T* t = o.AddComponent<T>();
        t->dontDestroyOnLoad = dontDestroyOnLoad;
        rt().BringToLife(o);
        return *t;
    }
};

TYPED_TEST_SUITE_P(SingletonBasesTest);

TYPED_TEST_P(SingletonBasesTest, ASecondCopyDestroysItsWholeObjectAndTheFirstStaysTheInstance) {
    auto& first = this->Spawn("First");
    auto& second = this->Spawn("Second");
    // The references are taken while the duplicate is still there. After the step `second` may no
    // longer be used, while a Ref to a destroyed object tests false.
    Ref<SceneObject> secondObject(&second.Owner());
    Ref<SceneObject> secondChild(&second.Owner().GetTransform().Child(0)->Owner());

    EXPECT_EQ(TypeParam::Instance(), &first);
    this->rt().Step(1.0 / 60);
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(secondChild);
    EXPECT_TRUE(engine::IsValid(&first.Owner()));
    EXPECT_EQ(TypeParam::Instance(), &first);
}

TYPED_TEST_P(SingletonBasesTest, TheInstanceSurvivesASceneChangeAndTheNewcomerRemovesItself) {
    engine::Scene& one = this->rt().CreateScene("One");
    auto& kept = this->Spawn("Kept", true, &one);
    engine::Scene& two = this->rt().CreateScene("Two");
    this->rt().SetActiveScene(two);
    // Unloading "One" would take the manager with it had its creation step not moved its object to
    // the persistent scene, which is checked below.
    this->rt().UnloadScene(one);
    auto& newcomer = this->Spawn("Newcomer", true, &two);
    Ref<SceneObject> newcomerObject(&newcomer.Owner());
    this->rt().Step(1.0 / 60);

    EXPECT_FALSE(newcomerObject);
    ASSERT_TRUE(engine::IsValid(&kept));
    EXPECT_EQ(kept.Owner().GetScene(), &this->rt().PersistentScene());
    EXPECT_EQ(TypeParam::Instance(), &kept);
}

TYPED_TEST_P(SingletonBasesTest, ReadingAfterTheInstanceIsDestroyedSearchesAgain) {
    auto& first = this->Spawn("First");
    ASSERT_EQ(TypeParam::Instance(), &first);
    this->rt().Destroy(&first.Owner());
    this->rt().Step(1.0 / 60);
    // The lookup must not hand out the destroyed manager. With no other manager alive, the new
    // search ends in null.
    EXPECT_EQ(TypeParam::Instance(), nullptr);

    auto& next = this->Spawn("Next");
    EXPECT_EQ(TypeParam::Instance(), &next);
    this->rt().Step(1.0 / 60);
    EXPECT_TRUE(engine::IsValid(&next));
}

TYPED_TEST_P(SingletonBasesTest, WithoutDontDestroyOnLoadTheInstanceGoesWithItsScene) {
    engine::Scene& one = this->rt().CreateScene("One");
    this->Spawn("Local", false, &one);
    EXPECT_NE(TypeParam::Instance(), nullptr);
    this->rt().UnloadScene(one);
    // No step runs between the unload and this read, so the instance must be gone as soon as
    // UnloadScene returns.
    EXPECT_EQ(TypeParam::Instance(), nullptr);
}

// googletest needs the names repeated here. A TYPED_TEST_P missing from the list is rejected at
// start-up, so extend it together with the tests.
REGISTER_TYPED_TEST_SUITE_P(SingletonBasesTest, ASecondCopyDestroysItsWholeObjectAndTheFirstStaysTheInstance,
                            TheInstanceSurvivesASceneChangeAndTheNewcomerRemovesItself,
                            ReadingAfterTheInstanceIsDestroyedSearchesAgain,
                            WithoutDontDestroyOnLoadTheInstanceGoesWithItsScene);

}  // namespace SingletonContract
