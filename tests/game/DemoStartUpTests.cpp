// The demo's start-up as authored in content/: run-wide objects, the splash with its two logos, then the
// first market loaded through the loading scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"

namespace {

// Loads scene 0 of the authored content, steps the clock by hand and records each scene's name as
// it loads, so the order of the start-up is checked as well as its end. The content folder is
// three parents up from this source file's path: tests/game, then tests, then the root.
std::filesystem::path DemoContent() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

class DemoStartUpTest : public engine::testing::RuntimeTest {};

TEST_F(DemoStartUpTest, SplashThenTheFirstMarketThroughTheLoadingScene) {
    auto& db = rt().Service<engine::AssetDatabase>();
    ASSERT_TRUE(db.LoadContent(DemoContent())) << db.Problems()[0].Text();
    auto& scenes = rt().Service<engine::SceneLoader>();
    std::vector<std::string> loaded;
    // Added before LoadScene, or the load of Start itself would be missed.
    Keep(scenes.OnSceneLoaded.Add([&](engine::Scene& s, engine::LoadMode) { loaded.push_back(s.Name()); }));
    scenes.LoadScene(0);
    rt().StepSeconds(7.0, 1.0 / 60.0);
    EXPECT_EQ(loaded, std::vector<std::string>{"Start"});
    EXPECT_TRUE(log.Contains("Splash screen: logo 'PublisherLogo' shown"));
    // At 7 s only Start has loaded; by 10 s the loading scene and the market must both have
    // followed.
    rt().StepSeconds(3.0, 1.0 / 60.0);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Loading", "Market1"}));
    EXPECT_TRUE(log.Contains("Splash screen: all logos shown"));
    EXPECT_EQ(rt().ActiveScene()->Name(), "Market1");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // The run-wide state machine came along and pauses logically.
    using Quenlo::Utils::States::StateMachineAnchor;
    EXPECT_TRUE(StateMachineAnchor::IsActive<Quenlo::Levels::ResumeState>());
    EXPECT_TRUE(StateMachineAnchor::Active<Quenlo::Levels::PauseState>());
    EXPECT_TRUE(StateMachineAnchor::IsActive<Quenlo::Levels::PauseState>());
    // The pause state leaves the time scale at 1, so code that must stand still has to ask the
    // state machine.
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

}  // namespace
