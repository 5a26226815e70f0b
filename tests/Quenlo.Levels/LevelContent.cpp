/*
 * Builds the content that the level tests share: it writes scene and asset files into the
 * fixture's folder, then loads that folder. The scenes and assets refer to each other by name and
 * id, so a rename has to be made in each place that uses it. LoadContent runs last because it
 * reads the folder as it stands and only then starts the lists of loaded and unloaded scenes.
 */
#include "LevelContent.h"

namespace levelstest {

LevelContentTest::LevelContentTest() {
    Write("scenes.json", R"({"scenes": ["Loading", "Market1", "Market2", "Main", "MainLoad"]})");
    Write("scenes/Loading.json", R"({"objects": [{"name": "Loading screen"}]})");
    // Thirty objects at SceneChangeTest's four per frame make eight portions, so tests can watch
    // this load while it runs.
    Write("scenes/Market1.json", Crates(30));
    Write("scenes/Market2.json", R"({"objects": [{"name": "Market2 floor"}]})");
    Write("scenes/Main.json", R"({"objects": [{"name": "Main"}]})");
    Write("scenes/MainLoad.json", R"({"objects": [{"name": "Main", "components": [
        {"type": "Quenlo.Levels.LevelSceneMainLoad", "fields": {"levelSceneChanger": "changer.async"}}]}]})");
    // The position in staticAttributeValues is the upgrade's level: level 0 gives Market1, level 1
    // gives Market2.
    Write("assets/market.json", R"([
      {"id": "market", "type": "Quenlo.Upgrades.Upgrade", "name": "Market"},
      {"id": "market.scenes", "type": "Quenlo.Upgrades.StringAttribute", "name": "MarketScenes",
       "fields": {"upgrade": "market", "hasStaticValues": true, "staticAttributeValues": ["Market1", "Market2"],
                  "isSceneAttribute": true}},
      {"id": "changer.sync", "type": "Quenlo.Levels.Multi.LevelSceneChanger", "name": "SyncChanger",
       "fields": {"levelScenesStringAttribute": "market.scenes"}},
      {"id": "changer.async", "type": "Quenlo.Levels.Multi.LevelSceneChanger", "name": "AsyncChanger",
       "fields": {"levelScenesStringAttribute": "market.scenes", "isAsyncLoad": true, "loadingScene": "Loading"}},
      {"id": "changer.static", "type": "Quenlo.Levels.Multi.LevelSceneChanger", "name": "StaticChanger",
       "fields": {"levelScenesStringAttribute": "market.scenes", "isAsyncLoad": true, "loadingScene": "Loading",
                  "useStaticScenes": true, "staticScenes": ["Main"]}}
    ])");
    LoadContent();
}

}  // namespace levelstest
