// Test fixture: a content folder with a splash scene, a loading scene, two market scenes, a loader-only
// scene and a big scene, plus the market upgrade, its scene attribute and level scene changers.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/testing/Testing.h"

namespace levelstest {

class LevelContentTest : public engine::testing::RuntimeTest {
protected:
    LevelContentTest();
    // The runtime goes first: its unload notifications write to the lists below.
    ~LevelContentTest() override { runtime_.reset(); }

    engine::SceneLoader& loader() { return rt().Service<engine::SceneLoader>(); }
    engine::AssetDatabase& db() { return rt().Service<engine::AssetDatabase>(); }
    template <class T>
    T* Asset(const std::string& id) {
        return db().Find<T>(id);
    }
    // Names of the loaded scenes, in load order, without the scene of objects kept across loads.
    std::vector<std::string> LoadedScenes() const;
    void Write(const std::string& relative, const std::string& text) const;

    std::filesystem::path root;
    std::vector<std::string> loaded, unloaded;  // scene names, as the loader reports them
};

}  // namespace levelstest
