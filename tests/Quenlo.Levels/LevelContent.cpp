#include "LevelContent.h"

namespace levelstest {

namespace {

const char* kStart = R"({"objects": [
  {"id": "splash", "name": "Splash",
   "components": [{"type": "Quenlo.MarketSplashScreenController", "id": "splash.controller",
                   "fields": {"splashLogos": ["logo1.logo", "logo2.logo"], "screenLoader": "loader"}}],
   "children": [
     {"id": "logo1", "name": "Logo1", "components": [
        {"type": "UI.CanvasGroup", "id": "logo1.group"},
        {"type": "Quenlo.Utils.SplashLogo", "id": "logo1.logo", "fields": {"canvas": "logo1.group"}}]},
     {"id": "logo2", "name": "Logo2", "components": [
        {"type": "UI.CanvasGroup", "id": "logo2.group"},
        {"type": "Quenlo.Utils.SplashLogo", "id": "logo2.logo", "fields": {"canvas": "logo2.group"}}]}]},
  {"id": "loader", "name": "Loader", "components": [
     {"type": "UI.Slider", "id": "loader.slider"},
     {"type": "Quenlo.Tillbrook.ScreenLoader", "fields": {"slider": "loader.slider"}}]}
]})";

std::string Big(int objects) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < objects; ++i)
        s += std::string(i ? "," : "") + R"({"name": "Crate)" + std::to_string(i) + R"("})";
    return s + "]}";
}

}  // namespace

LevelContentTest::LevelContentTest() : root(data.Path() / "content") {
    Write("scenes.json",
          R"({"scenes": ["Start", "Loading", "Market1", "Market2", "LoaderOnly", "Big", "Main", "MainLoad"]})");
    Write("scenes/Start.json", kStart);
    Write("scenes/Loading.json", R"({"objects": [{"name": "Loading screen"}]})");
    Write("scenes/Market1.json", Big(30));
    Write("scenes/Market2.json", R"({"objects": [{"name": "Market2 floor"}]})");
    Write("scenes/LoaderOnly.json", R"({"objects": [{"id": "loader", "name": "Loader", "components": [
        {"type": "UI.Slider", "id": "loader.slider"},
        {"type": "Quenlo.Tillbrook.ScreenLoader", "fields": {"slider": "loader.slider"}}]}]})");
    Write("scenes/Big.json", Big(400));
    Write("scenes/Main.json", R"({"objects": [{"name": "Main"}]})");
    Write("scenes/MainLoad.json", R"({"objects": [{"name": "Main", "components": [
        {"type": "Quenlo.Levels.LevelSceneMainLoad", "fields": {"levelSceneChanger": "changer.async"}}]}]})");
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
    EXPECT_TRUE(db().LoadContent(root)) << (db().Problems().empty() ? "" : db().Problems()[0].Text());
    loader().OnSceneLoaded.Add([this](engine::Scene& s, engine::LoadMode) { loaded.push_back(s.Name()); });
    rt().OnSceneUnloaded.Add([this](engine::Scene& s) { unloaded.push_back(s.Name()); });
}

std::vector<std::string> LevelContentTest::LoadedScenes() const {
    std::vector<std::string> names;
    auto& r = const_cast<LevelContentTest*>(this)->rt();
    for (auto& s : r.Scenes())
        if (s->IsLoaded() && s.get() != r.FindPersistentScene()) names.push_back(s->Name());
    return names;
}

void LevelContentTest::Write(const std::string& relative, const std::string& text) const {
    auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace levelstest
