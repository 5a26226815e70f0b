// The input package's scene singleton: the shared singleton suite, a manager with a creation step of its
// own, and the base as content names it.
#include <gtest/gtest.h>

#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Inputs/Utils/Singleton.h"
#include "tests/Quenlo.Utils/SingletonContract.h"

using engine::SceneObject;

namespace {

using namespace SingletonContract;

class InputsManager : public Quenlo::Inputs::Utils::Singleton<InputsManager> {};

// Declares its own creation step, so the base's duplicate check and keep-across-loads never run.
class OwnAwakeManager : public Quenlo::Inputs::Utils::Singleton<OwnAwakeManager> {
public:
    bool awoke = false;

protected:
    void Awake() override { awoke = true; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Inputs, SingletonBasesTest, InputsManager);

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

TEST(InputsSingletonTypeTest, TheBaseIsRegisteredAbstractWithItsAuthoredField) {
    const auto* type = engine::TypeRegistry::Find("Quenlo.Inputs.Utils.Singleton");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsAbstract());
    EXPECT_NE(type->FindField("dontDestroyOnLoad"), nullptr);
}

}  // namespace
