// Level scene changes: at once, through the loading scene (replacing or on top of the static scenes), the
// scene named at the upgrade's level, a second request while one runs, and reloading the active scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "LevelContent.h"
#include "engine/content/ContentCheck.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Levels/LevelSceneChanger.h"
#include "src/Quenlo.Levels/SceneManagerUtils.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

using Quenlo::Levels::Multi::LevelSceneChanger;
using Strings = std::vector<std::string>;

namespace {

constexpr double dt = 1.0 / 60.0;

// Drives scene loads frame by frame over the shared level content. Requests only start a load; a
// test has to step the runtime, directly or through Settle, before it looks at the scenes.
class SceneChangeTest : public levelstest::LevelContentTest {
protected:
    SceneChangeTest() {
        loader().objectsPerFrame = 4;  // background loads take several frames
    }
    // Main, loaded and settled.
    void StartInMain() {
        loader().LoadScene("Main");
        Settle();
        // Drops Main's own load from the record, so a test that starts here sees just the loads it
        // causes itself.
        loaded.clear();
    }
    // Steps until no load is pending; the frames it took.
    int Settle(int limit = 600) {
        int frames = 0;
        // The frames == 0 test forces at least one step, even when the loader does not report
        // itself busy yet. The limit of 600 frames is ten seconds at dt, so a load that hangs ends
        // the loop and shows up in the caller's expectations instead of blocking the run.
        while ((loader().IsBusy() || frames == 0) && frames < limit) {
            rt().Step(dt);
            ++frames;
        }
        return frames;
    }
    // The id must exist in the content and name a changer, because the result is dereferenced
    // without a check.
    LevelSceneChanger& Changer(const std::string& id) { return *Asset<LevelSceneChanger>(id); }
};

TEST_F(SceneChangeTest, ASynchronousChangeReplacesTheScenesAtOnceWithoutTheLoadingScene) {
    StartInMain();
    Changer("changer.sync").LoadLevel();
    rt().Step(dt);
    // Main is gone after a single step, and the loaded list has no entry for Loading.
    EXPECT_EQ(LoadedScenes(), Strings{"Market1"});
    EXPECT_EQ(loaded, Strings{"Market1"});
    EXPECT_TRUE(log.Contains("LevelSceneChanger 'SyncChanger': loading 'Market1'"));
}

TEST_F(SceneChangeTest, ABackgroundChangePassesThroughTheLoadingScene) {
    // MainLoad's LevelSceneMainLoad starts the async changer before the scene's first frame.
    loader().LoadScene("MainLoad");
    auto& changer = Changer("changer.async");
    std::vector<Strings> seen;
    // Runs until the newest snapshot is Market1 alone, or for 600 frames at most.
    for (int i = 0; i < 600 && (seen.empty() || seen.back() != Strings{"Market1"}); ++i) {
        rt().Step(dt);
        // Stores a snapshot only when the set of scenes differs from the last one, so the list
        // holds the stages and not the frames. A moment with no scene, or with two at once, would
        // add an entry and break the comparison below.
        if (seen.empty() || seen.back() != LoadedScenes()) seen.push_back(LoadedScenes());
    }
    EXPECT_EQ(seen, (std::vector<Strings>{{"MainLoad"}, {"Loading"}, {"Market1"}}));
    EXPECT_EQ(loaded, (Strings{"MainLoad", "Loading", "Market1"}));
    EXPECT_EQ(changer.toNextScene, "Market1");
    EXPECT_FALSE(changer.IsChanging());
    EXPECT_EQ(rt().ActiveScene()->Name(), "Market1");
}

TEST_F(SceneChangeTest, WithStaticScenesTheLoadingSceneGoesOnlyAfterTheNewSceneHasLoaded) {
    StartInMain();
    auto& changer = Changer("changer.static");
    // The change is already running when LoadLevel returns, before any frame has been stepped.
    changer.LoadLevel();
    EXPECT_TRUE(changer.IsChanging());
    bool bothWhileLoading = false;
    for (int i = 0; i < 600 && changer.IsChanging(); ++i) {
        rt().Step(dt);
        auto scenes = LoadedScenes();
        // Remembers whether Main and Loading were ever loaded together. It is sampled each frame
        // because the final state no longer shows it.
        bothWhileLoading |= scenes == Strings{"Main", "Loading"};
    }
    EXPECT_TRUE(bothWhileLoading);
    EXPECT_EQ(loaded, (Strings{"Loading", "Market1"}));
    // Loading is the sole scene unloaded: Main is listed in staticScenes, so it survives the
    // change and also stays the active scene.
    EXPECT_EQ(unloaded, Strings{"Loading"});
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Market1"}));
    EXPECT_EQ(rt().ActiveScene()->Name(), "Main");
}

TEST_F(SceneChangeTest, TheSceneIsTheOneNamedAtTheUpgradesCurrentLevel) {
    StartInMain();
    // Level 1 picks the second entry of the attribute, Market2; at level 0 the same changer would
    // load Market1.
    Asset<Quenlo::Upgrades::Upgrade>("market")->SetLevel(1);
    auto& changer = Changer("changer.sync");
    EXPECT_EQ(changer.ActualScene(), "Market2");
    changer.LoadLevel(0, 1);  // the level-change form ignores its arguments
    rt().Step(dt);
    EXPECT_EQ(LoadedScenes(), Strings{"Market2"});
}

TEST_F(SceneChangeTest, ASecondChangeWhileOneRunsIsRefusedAndDoesNotRedirectIt) {
    auto& changer = Changer("changer.async");
    loader().LoadScene("MainLoad");
    rt().Step(dt);  // MainLoad loaded
    rt().Step(dt);  // its loader's Start began the change to Market1
    ASSERT_TRUE(changer.IsChanging());
    changer.LoadLevel("Market2");
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "LevelSceneChanger 'AsyncChanger': the change to 'Market1' is still running; 'Market2' is not loaded"));
    EXPECT_EQ(changer.toNextScene, "Market1");
    Settle();
    EXPECT_EQ(LoadedScenes(), Strings{"Market1"});
    // The refused request must not run later either, so the whole record is searched once
    // everything has settled.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Market2"), 0);

    // Once it has finished, the next change runs.
    changer.LoadLevel("Market2");
    Settle();
    EXPECT_EQ(LoadedScenes(), Strings{"Market2"});
}

TEST_F(SceneChangeTest, AFailedStageEndsTheChangeSoTheNextOneRuns) {
    StartInMain();
    auto& changer = Changer("changer.async");
    // Nowhere is not in scenes.json, so the first stage fails. The check that follows comes
    // without a step, which shows that the change ends inside the LoadLevel call.
    changer.loadingScene = "Nowhere";
    changer.LoadLevel("Market2");
    EXPECT_FALSE(changer.IsChanging());
    changer.loadingScene = "Loading";
    changer.LoadLevel("Missing");  // the loading scene loads, the target is not in the build
    Settle();
    EXPECT_FALSE(changer.IsChanging());
    // The first stage had already replaced Main, so a failed second stage leaves the loading scene
    // as the only one.
    EXPECT_EQ(LoadedScenes(), Strings{"Loading"});
    changer.LoadLevel("Market2");
    Settle();
    EXPECT_EQ(LoadedScenes(), Strings{"Market2"});
    // One error for Nowhere and one for Missing; further error lines are allowed.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(SceneChangeTest, AChangerWithoutAnAttributeLoadsNothing) {
    StartInMain();
    auto& changer = Changer("changer.sync");
    changer.SetStringLevelAttribute(nullptr);
    EXPECT_EQ(changer.ActualScene(), "");
    changer.LoadLevel();
    // Steps at least one frame, so a load started by mistake would have a chance to show up.
    Settle();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LevelSceneChanger 'SyncChanger' has no scene attribute"));
    EXPECT_EQ(LoadedScenes(), Strings{"Main"});
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneChangeTest, ReloadLoadsTheActiveSceneAgain) {
    StartInMain();
    auto* before = rt().FindObjectByName("Main");
    // The id is copied now because the reload destroys this object, and the pointer must not be
    // used afterwards.
    const auto id = before->InstanceId();
    Quenlo::Levels::SceneManagerUtils::Reload();
    Settle();
    EXPECT_EQ(LoadedScenes(), Strings{"Main"});
    ASSERT_NE(rt().FindObjectByName("Main"), nullptr);
    // A new instance id proves that the object was created again and not merely kept.
    EXPECT_NE(rt().FindObjectByName("Main")->InstanceId(), id);
}

}  // namespace

namespace {

// Scene names held in data assets are checked against the build list before the game runs.
TEST(SceneNameCheckTest, NamesInDataAssetsMissingFromTheBuildListAreProblems) {
    // This check needs files only, so the test uses a temporary folder of its own and starts no
    // runtime.
    engine::testing::TempDataFolder data;
    const auto root = data.Path() / "content";
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    write("scenes.json", R"({"scenes": ["Start", "Market1"]})");
    write("scenes/Start.json", R"({"objects": []})");
    write("scenes/Market1.json", R"({"objects": []})");
    // Four names are missing from the build list: Loading, Market9, Market3 and Market2. Market1
    // is listed, and Hello is no scene name because its attribute does not set isSceneAttribute,
    // so neither may be reported.
    write("assets/levels.json", R"([
        {"id": "changer", "type": "Quenlo.Levels.Multi.LevelSceneChanger",
         "fields": {"loadingScene": "Loading", "staticScenes": ["Market1", "Market9"]}},
        {"id": "scenes", "type": "Quenlo.Upgrades.StringAttribute",
         "fields": {"isSceneAttribute": true, "staticAttributeValues": ["Market1", "Market2"],
                    "staticAttributeValue": [{"value": "Market3"}]}},
        {"id": "labels", "type": "Quenlo.Upgrades.StringAttribute", "fields": {"staticAttributeValues": ["Hello"]}}
    ])");
    std::vector<std::string> lines;
    for (auto& p : engine::CheckContent(root)) lines.push_back(p.Text());
    // Sorting makes the comparison independent of the order in which problems are found. The
    // expected lines are in byte order, where staticAttributeValue/ comes before
    // staticAttributeValues because the slash sorts before the letter s.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "assets/levels.json: /0/fields/loadingScene: scene 'Loading' is not in the build list",
                         "assets/levels.json: /0/fields/staticScenes/1: scene 'Market9' is not in the build list",
                         "assets/levels.json: /1/fields/staticAttributeValue/0/value: scene 'Market3' is not in the "
                         "build list",
                         "assets/levels.json: /1/fields/staticAttributeValues/1: scene 'Market2' is not in the build "
                         "list",
                     }));
}

}  // namespace
