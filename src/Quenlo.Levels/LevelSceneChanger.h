// Loads the scene named, at the market upgrade's current level, by a string attribute: at once, or in the
// background through an intermediate loading scene. One change runs at a time; a request made while one is
// running is refused with a warning, so it never redirects the running one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/Attributes.h"

namespace engine {
class AsyncLoad;
}

namespace Quenlo::Levels::Multi {

class LevelSceneChanger : public engine::DataAsset {
public:
    engine::Ref<Quenlo::Upgrades::StringAttribute> levelScenesStringAttribute;
    bool isAsyncLoad = false;
    std::string loadingScene;
    bool useStaticScenes = false;
    std::vector<std::string> staticScenes;
    std::string toNextScene;  // run-time: the target while the loading scene loads

    // Matches an upgrade's level-change arguments, which it ignores: loads the current level's scene.
    virtual void LoadLevel(int32_t oldValue, int32_t newValue);
    // The scene named for the upgrade's current level.
    virtual void LoadLevel();
    virtual void LoadLevel(const std::string& sceneName);

    void SetStringLevelAttribute(Quenlo::Upgrades::StringAttribute* attribute);

    const std::vector<std::string>& MainScene() const { return staticScenes; }
    const std::string& LoadingScene() const { return loadingScene; }
    bool HasMainScene() const { return useStaticScenes; }
    bool IsAsyncLoad() const { return isAsyncLoad; }
    Quenlo::Upgrades::StringAttribute* LevelSceneStringAttribute() const { return levelScenesStringAttribute.Get(); }
    // The attribute's current value; empty without an attribute.
    std::string ActualScene() const;
    // A background change is between its first request and its last step.
    bool IsChanging() const { return changing; }

    static void Describe(engine::Schema<LevelSceneChanger>& s);

private:
    void LoadingSceneLoaded(engine::AsyncLoad& load);
    void Finished(engine::AsyncLoad& load);
    bool changing = false;
};

}  // namespace Quenlo::Levels::Multi
