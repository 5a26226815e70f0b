// Test fixture: a content folder that the test writes and the runtime loads, with the names of the scenes
// the loader loads and unloads.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

namespace levelstest {

class ContentFolderTest : public engine::testing::RuntimeTest {
protected:
    ContentFolderTest() : root(data.Path() / "content") {}
    // The runtime goes first: its unload notifications write to the lists below.
    ~ContentFolderTest() override { runtime_.reset(); }

    engine::SceneLoader& loader() { return rt().Service<engine::SceneLoader>(); }
    engine::AssetDatabase& db() { return rt().Service<engine::AssetDatabase>(); }
    template <class T>
    T* Asset(const std::string& id) {
        return db().Find<T>(id);
    }

    // Loads what was written and starts recording the loader's loads and unloads.
    void LoadContent() {
        EXPECT_TRUE(db().LoadContent(root)) << (db().Problems().empty() ? "" : db().Problems()[0].Text());
        Keep(loader().OnSceneLoaded.Add([this](engine::Scene& s, engine::LoadMode) { loaded.push_back(s.Name()); }));
        Keep(rt().OnSceneUnloaded.Add([this](engine::Scene& s) { unloaded.push_back(s.Name()); }));
    }

    // Names of the loaded scenes, in load order, without the scene of objects kept across loads.
    std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        for (auto& s : rt().Scenes())
            if (s->IsLoaded() && s.get() != rt().FindPersistentScene()) names.push_back(s->Name());
        return names;
    }

    void Write(const std::string& relative, const std::string& text) const {
        auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A scene of bare objects, enough of them that a background load takes several frames.
    static std::string Crates(int objects) {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < objects; ++i)
            s += std::string(i ? "," : "") + R"({"name": "Crate)" + std::to_string(i) + R"("})";
        return s + "]}";
    }

    std::filesystem::path root;
    std::vector<std::string> loaded, unloaded;  // scene names, as the loader reports them
};

}  // namespace levelstest
