// The game's scene-start helper that marks its tutorials done as the scene comes to life.
#include <gtest/gtest.h>

#include "src/game/Tutorial/SkipTutorialsAtCreation.h"
#include "tests/Quenlo.Tutorials/TutorialTestFixture.h"

namespace tutorialtest {
namespace {

TEST_F(TutorialTest, SkipTutorialsAtCreationFinishesItsTutorialsAtOnce) {
    Tutorial* intro = MakeTutorial("Intro", {"Walk"});
    engine::SceneObject& o = rt().CreateDormantObject("Skipper", nullptr, *rt().ActiveScene());
    o.AddComponent<Quenlo::Tillbrook::Tutorial::SkipTutorialsAtCreation>()->tutorials = {engine::Ref<Tutorial>(intro)};
    EXPECT_FALSE(intro->IsDone());
    rt().BringToLife(o);
    EXPECT_TRUE(intro->IsDone());
    EXPECT_FALSE(main->IsDone());
}

}  // namespace
}  // namespace tutorialtest
