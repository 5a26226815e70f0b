/*
 * Changes scenes either with one direct load or with a chain of background loads. The chain runs
 * from LoadLevel through LoadingSceneLoaded to Finished, each step subscribed to the completion of
 * the load before it, while toNextScene carries the target across. With useStaticScenes both
 * scenes are loaded additively and the loading scene is unloaded at the end; otherwise both loads
 * are Single. The changing flag spans the chain and has to be cleared on every way out, because
 * LoadLevel refuses requests while it is set.
 */
#include "src/Quenlo.Levels/LevelSceneChanger.h"

#include "engine/content/ContentCheck.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Levels::Multi {

namespace {
engine::SceneLoader& Loader() { return engine::Runtime::Current().Service<engine::SceneLoader>(); }
}  // namespace

std::string LevelSceneChanger::ActualScene() const {
    auto* attribute = levelScenesStringAttribute.Get();
    return attribute ? attribute->Value() : std::string();
}

void LevelSceneChanger::SetStringLevelAttribute(Quenlo::Upgrades::StringAttribute* attribute) {
    levelScenesStringAttribute.Reset(attribute);
}

void LevelSceneChanger::LoadLevel(int32_t, int32_t) { LoadLevel(); }

void LevelSceneChanger::LoadLevel() {
    // Tested here because ActualScene turns a missing attribute into an empty string, which would
    // go on to the loader as a scene name.
    if (!levelScenesStringAttribute.Get()) {
        engine::Log::Error("LevelSceneChanger '{}' has no scene attribute; no scene is loaded", Name());
        return;
    }
    LoadLevel(ActualScene());
}

void LevelSceneChanger::LoadLevel(const std::string& sceneName) {
    if (changing) {
        engine::Log::Warning("LevelSceneChanger '{}': the change to '{}' is still running; '{}' is not loaded", Name(),
                             toNextScene, sceneName);
        return;
    }
    engine::Log::Info("LevelSceneChanger '{}': loading '{}'{}", Name(), sceneName,
                      isAsyncLoad ? " through '" + loadingScene + "'" : std::string());
    // A direct load leaves changing and toNextScene untouched; only the background path sets them.
    if (!isAsyncLoad) {
        Loader().LoadScene(sceneName, engine::LoadMode::Single);
        return;
    }
    auto load =
        Loader().LoadSceneAsync(loadingScene, useStaticScenes ? engine::LoadMode::Additive : engine::LoadMode::Single);
    if (!load) return;  // the loader has said why
    // Set only once the loader has accepted the request, so a refused one leaves the changer free,
    // and before subscribing, so the handler finds its target.
    toNextScene = sceneName;
    changing = true;
    load->Completed.Add(this, [this](engine::AsyncLoad& l) { LoadingSceneLoaded(l); });
}

void LevelSceneChanger::LoadingSceneLoaded(engine::AsyncLoad& load) {
    if (!load.Succeeded()) {
        changing = false;
        return;
    }
    // useStaticScenes is read again at each step, so it has to keep its value for the whole
    // change.
    auto next =
        Loader().LoadSceneAsync(toNextScene, useStaticScenes ? engine::LoadMode::Additive : engine::LoadMode::Single);
    if (!next) {
        changing = false;
        return;
    }
    next->Completed.Add(this, [this](engine::AsyncLoad& l) { Finished(l); });
}

void LevelSceneChanger::Finished(engine::AsyncLoad& load) {
    // After a Single load the target has replaced the loading scene, so there is nothing to
    // unload.
    if (!useStaticScenes || !load.Succeeded()) {
        changing = false;
        return;
    }
    auto unload = Loader().UnloadSceneAsync(loadingScene);
    if (!unload) {
        changing = false;
        return;
    }
    // The change counts as running until the unload completes, whatever its result.
    unload->Completed.Add(this, [this](engine::AsyncLoad&) { changing = false; });
}

void LevelSceneChanger::Describe(engine::Schema<LevelSceneChanger>& s) {
    s.Field("levelScenesStringAttribute", &LevelSceneChanger::levelScenesStringAttribute)
        .Field("isAsyncLoad", &LevelSceneChanger::isAsyncLoad)
        .Field("loadingScene", &LevelSceneChanger::loadingScene)
        .Field("useStaticScenes", &LevelSceneChanger::useStaticScenes)
        .Field("staticScenes", &LevelSceneChanger::staticScenes);
    // The cast picks the overload without arguments, as the bare name would be ambiguous.
    s.Method("LoadLevel", static_cast<void (LevelSceneChanger::*)()>(&LevelSceneChanger::LoadLevel));
}

}  // namespace Quenlo::Levels::Multi

ENGINE_REGISTER_TYPE(Quenlo::Levels::Multi::LevelSceneChanger, "Quenlo.Levels.Multi.LevelSceneChanger",
                     engine::DataAsset)

namespace {
// The scenes the changer names must be in the build list, or loading them fails at run time.
[[maybe_unused]] const bool sceneNamesChecked = engine::AddContentRule([](const engine::ContentRuleContext& check) {
    for (auto& asset : check.GetRuntime().Assets())
        if (auto* changer = dynamic_cast<Quenlo::Levels::Multi::LevelSceneChanger*>(asset.get())) {
            // The path names the field at fault: the second static scene is reported as
            // /fields/staticScenes/1.
            check.CheckSceneName(*changer, "/fields/loadingScene", changer->loadingScene);
            for (size_t i = 0; i < changer->staticScenes.size(); ++i)
                check.CheckSceneName(*changer, "/fields/staticScenes/" + std::to_string(i), changer->staticScenes[i]);
        }
});
}  // namespace
