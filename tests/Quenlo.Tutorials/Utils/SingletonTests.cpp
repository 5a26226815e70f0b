// The tutorial package's scene singleton: the shared singleton suite, and the base as content names it.
#include <gtest/gtest.h>

#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Utils/Singleton.h"
#include "tests/Quenlo.Utils/SingletonContract.h"

namespace {

using namespace SingletonContract;

class TutorialsManager : public Quenlo::Tutorials::Utils::Singleton<TutorialsManager> {};

INSTANTIATE_TYPED_TEST_SUITE_P(Tutorials, SingletonBasesTest, TutorialsManager);

TEST(TutorialsSingletonTypeTest, TheBaseIsRegisteredAbstract) {
    const auto* type = engine::TypeRegistry::Find("Quenlo.Tutorials.Utils.Singleton");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsAbstract());
}

}  // namespace
