// The save store kept in memory as a string-to-string map and written whole to "SaveGame.json" in the data
// folder: loaded once per run, saved by the autosave, at teardown, on a checkpoint and when the application
// goes to the background or loses focus.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "src/Quenlo.SaveSystem/Save.h"
#include "src/Quenlo.SaveSystem/SerializableStrDict.h"

namespace Quenlo::SaveSystem {

class JsonBinarySaveSystem : public Save {
public:
    static constexpr std::string_view FileName = "SaveGame.json";

    float timeBetweenSaves = 30.f;
    // Pretty-printed JSON when on; the same JSON on one line when off (the running game's form).
    bool useReadableSaves = true;
    bool logOperations = false;
    float saveTimer = 0.f;
    Quenlo::Utils::StrDict saveDict;

    ~JsonBinarySaveSystem() override;

    void SceneCreated() override;
    void Tick() override;
    void SceneDestroyed() override;

    int32_t GetIntLocal(std::string_view key) const override;
    float GetFloatLocal(std::string_view key) const override;
    std::string GetStringLocal(std::string_view key) const override;
    int32_t GetIntLocal(std::string_view key, int32_t defaultValue) const override;
    float GetFloatLocal(std::string_view key, float defaultValue) const override;
    std::string GetStringLocal(std::string_view key, std::string_view defaultValue) const override;
    void SetIntLocal(std::string_view key, int32_t value) override;
    void SetFloatLocal(std::string_view key, float value) override;
    void SetStringLocal(std::string_view key, std::string_view value) override;
    bool HasKeyLocal(std::string_view key) const override;
    void DeleteKeyLocal(std::string_view key) override;
    void DeleteAllLocal() override;
    void CheckpointLocal() override;

    void SaveToFile();
    // Reads the file into the map, replacing it; a missing file gives an empty map, a file that is not a
    // save is moved aside with an error line and also gives an empty map.
    void LoadFromFile();

    // The file's full path, or the bare file name when the data folder cannot be resolved.
    static std::string SavePath();
    // Deletes the file and empties every store of this kind in the run, so nothing deleted comes back at
    // the next save.
    static void ClearSave();
    // The same, but the file is moved aside (kept for inspection) rather than deleted. When it cannot be
    // moved, the stores are emptied and never overwrite it.
    static void ClearSaveKeepingItAside();
    static void LogSaveFile();

    void OnUnloaded() override;

    static void Describe(engine::Schema<JsonBinarySaveSystem>& s);

private:
    static void EmptyStores(bool blockFile);
    // The saves that follow a load; before the file is loaded, writing would replace it with nothing.
    void SaveIfLoaded();
    void Subscribe();
    void Unsubscribe();

    bool loaded = false;
    // Set when a file that could not be read could not be moved aside either: it is never overwritten.
    bool fileBlocked = false;
    engine::EventToken pauseToken;
    engine::EventToken focusToken;
};

}  // namespace Quenlo::SaveSystem
