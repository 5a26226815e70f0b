// A run of the start-up content built in code: a scene whose singleton loader lists a save store, fresh
// stored settings per test, and restarts that end the run the way the game does.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "engine/services/NumberText.h"
#include "engine/storage/Files.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.SaveSystem/JsonBinarySaveSystem.h"
#include "src/Quenlo.SaveSystem/Save.h"
#include "src/Quenlo.SaveSystem/SerializableStrDict.h"
#include "src/Quenlo.Utils/SingletonSOLoader.h"
#include "src/Quenlo.Utils/SingletonSOTable.h"

namespace save_test {

using Quenlo::SaveSystem::JsonBinarySaveSystem;
using Quenlo::SaveSystem::Save;
using Quenlo::Utils::SingletonSOLoader;
using Quenlo::Utils::SingletonSOTable;

class SaveTest : public engine::testing::RuntimeTest {
protected:
    SaveTest() {
        // The run's stored settings must open in this test's data folder.
        engine::StoredSettings::CloseCurrent();
        engine::Application::Reset();
        engine::Culture::SetDisplay(engine::Culture::Invariant());
    }
    ~SaveTest() override {
        runtime_.reset();
        engine::StoredSettings::CloseCurrent();
        engine::Application::Reset();
        engine::Culture::SetDisplay(engine::Culture::Invariant());
    }

    engine::Scene& Scene(const std::string& name, int buildIndex) {
        engine::Scene& scene = rt().CreateScene(name, buildIndex);
        rt().SetActiveScene(scene);
        return scene;
    }

    // A loader serving `table`, brought to life after its table is set, as a scene load does.
    SingletonSOLoader* AddLoader(engine::Scene& scene, SingletonSOTable* table) {
        auto& object = rt().CreateDormantObject("SingletonSOLoader", nullptr, scene);
        auto* loader = object.AddComponent<SingletonSOLoader>();
        loader->singletonSOTable = table;
        rt().BringToLife(object);
        return loader;
    }

    // The first scene of a run, its loader listing a new store of kind S (configured before the loader
    // comes up); returns the store that serves, the run-time copy of the listed asset.
    template <class S = JsonBinarySaveSystem>
    S* StartRun(const std::function<void(std::type_identity_t<S>&)>& configure = {}) {
        engine::Scene& scene = Scene("Start", 0);
        auto* listed = rt().CreateAsset<S>("Save");
        if (configure) configure(*listed);
        table = rt().CreateAsset<SingletonSOTable>("SingletonSOTable");
        table->singletonSOs.emplace_back(listed);
        AddLoader(scene, table);
        return dynamic_cast<S*>(Save::Instance());
    }

    // Ends the run with its teardown, saves the stored settings as the engine does at quit, and starts a
    // fresh runtime in the same data folder.
    void RestartGame() {
        Restart();
        engine::StoredSettings::Current().Save();
        engine::StoredSettings::CloseCurrent();
    }

    // The save file's dictionary; nothing when there is no file or it is not a save. OnDisk reads past the
    // file calls, which would wait for a write still under way.
    static std::optional<Quenlo::Utils::StrDict> FileDict(bool onDisk = false) {
        auto text = onDisk ? RawFile() : engine::Files::Read(JsonBinarySaveSystem::FileName);
        if (!text) return std::nullopt;
        std::string error;
        auto dict = Quenlo::Utils::SerializableStrDict::FromJson(*text, error);
        return dict ? dict->ToDict() : std::nullopt;
    }
    static std::optional<std::string> FileValue(const std::string& key, bool onDisk = false) {
        auto dict = FileDict(onDisk);
        if (!dict) return std::nullopt;
        auto it = dict->find(key);
        return it == dict->end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    static std::optional<std::string> RawFile() {
        auto path = engine::Files::PathOf(JsonBinarySaveSystem::FileName);
        std::ifstream in(*path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string{std::istreambuf_iterator<char>(in), {}};
    }

    SingletonSOTable* table = nullptr;
};

}  // namespace save_test
