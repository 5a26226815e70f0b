/*
 * Keeps save values as text in a map and exchanges the whole map with one JSON file. SceneCreated
 * loads the file once and hooks the application's pause and focus events; from then on Tick, scene
 * teardown, those events and checkpoints all end in SaveToFile. Setters change only memory, so a
 * change reaches the disk at the next save. The loaded flag stops an unread file from being
 * replaced by an empty map, and fileBlocked protects a file that could be neither read nor set
 * aside.
 */
#include "src/Quenlo.SaveSystem/JsonBinarySaveSystem.h"

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "engine/services/NumberText.h"
#include "engine/storage/Files.h"

namespace Quenlo::SaveSystem {

using engine::Files;
using engine::Log;

// The event callbacks capture this, so they must be removed before the store goes away.
JsonBinarySaveSystem::~JsonBinarySaveSystem() { Unsubscribe(); }

void JsonBinarySaveSystem::OnUnloaded() {
    Unsubscribe();
    // Saves are written in the background, so pending ones are finished before the store is
    // unloaded.
    Files::FlushWrites();
}

void JsonBinarySaveSystem::Subscribe() {
    // Both tokens are set and cleared together, so testing one is enough to prevent a double
    // subscription.
    if (pauseToken) return;
    pauseToken = engine::Application::OnPause.Add(this, [this](bool paused) {
        if (!paused) return;
        SaveIfLoaded();
        // The system may end a paused application without a quit.
        Files::FlushWrites();
    });
    // Losing focus saves but does not wait for the write, unlike a pause.
    focusToken = engine::Application::OnFocus.Add(this, [this](bool focused) {
        if (!focused) SaveIfLoaded();
    });
}

void JsonBinarySaveSystem::Unsubscribe() {
    engine::Application::OnPause.Remove(pauseToken);
    engine::Application::OnFocus.Remove(focusToken);
    // Cleared tokens let Subscribe work again. This method can run twice, at unload and again in
    // the destructor.
    pauseToken = {};
    focusToken = {};
}

void JsonBinarySaveSystem::SceneCreated() {
    // Every later scene's loader forwards its creation here too; reloading then would throw away what was
    // written since the last save, so the file is read once per run.
    if (loaded) return;
    // Overrides the configured value, so saves in the running game are written on one line.
    useReadableSaves = false;
    saveTimer = 0.f;
    LoadFromFile();
    Subscribe();
    if (logOperations && !isPersistent) Log::Warning(Name() + " is set as non-persistent!");
}

void JsonBinarySaveSystem::Tick() {
    // Comes before the loaded test, so write failures are reported even when this store holds
    // nothing.
    Files::ReportWriteFailures();
    if (!loaded) return;
    saveTimer += engine::Time::DeltaTime();
    // The timer restarts from zero and drops the excess: with an interval of 30, a timer at 29.99
    // plus a frame of 0.02 gives 30.01, which saves and resets to 0.
    if (saveTimer > timeBetweenSaves) {
        saveTimer = 0.f;
        SaveToFile();
    }
}

void JsonBinarySaveSystem::SceneDestroyed() { SaveIfLoaded(); }

void JsonBinarySaveSystem::SaveIfLoaded() {
    if (loaded) SaveToFile();
}

std::string JsonBinarySaveSystem::SavePath() {
    auto path = Files::PathOf(FileName);
    return path ? path->string() : std::string(FileName);
}

void JsonBinarySaveSystem::LoadFromFile() {
    // A background write may still be under way; reading before it finishes could return older
    // contents.
    Files::FlushWrites();
    saveDict.clear();
    // Set before the file is tried, so a missing or unreadable file also counts as loaded and
    // later saves can create a new one.
    loaded = true;
    fileBlocked = false;
    auto fullPath = Files::PathOf(FileName);
    const std::string path = fullPath ? fullPath->string() : std::string(FileName);
    // With an error code, exists does not throw; a failed lookup gives false and is treated like a
    // missing file.
    std::error_code ec;
    if (fullPath && std::filesystem::exists(*fullPath, ec)) {
        std::string error;
        auto text = Files::Read(FileName);
        if (!text) {
            error = "the file cannot be read";
        } else {
            if (auto parsed = Quenlo::Utils::SerializableStrDict::FromJson(*text, error)) {
                if (logOperations) Log::Info("load JSON:\n" + (useReadableSaves ? *text : parsed->ToJson(true)));
                // Moved rather than copied through ToDict: a save can hold many keys.
                for (auto& pair : *parsed->Pairs) saveDict.insert_or_assign(std::move(pair.Key), std::move(pair.Value));
            }
        }
        // The error text decides, not the parse result, because a missing file leaves it empty and
        // is a normal first start.
        if (!error.empty()) {
            // Never overwrite what could not be read: keep it beside for inspection and start empty.
            if (auto aside = Files::MoveAside(FileName)) {
                Log::Error("Save: {} is not a readable save ({}); it was moved aside to {} and the store starts empty.",
                           path, error, *aside);
            } else {
                // SaveToFile refuses to write while this is set. A new load resets it, and a clear
                // can lift it once the file is gone.
                fileBlocked = true;
                Log::Error(
                    "Save: {} is not a readable save ({}) and could not be moved aside; the store starts empty "
                    "and will not overwrite it.",
                    path, error);
            }
            return;
        }
    }
    if (logOperations) Log::Info("Load with success from " + path + "!");
}

void JsonBinarySaveSystem::SaveToFile() {
    using Quenlo::Utils::SerializableStrDict;
    std::string pretty;
    // The indented text is built only when it will be logged or written; otherwise only the
    // one-line form is made.
    if (logOperations || useReadableSaves) pretty = SerializableStrDict::ToJson(saveDict, true);
    if (logOperations) Log::Info("save JSON:\n" + pretty);
    if (fileBlocked) {
        Log::Error("Save: {} could not be read nor moved aside; it is left as it is and the store is not saved.",
                   SavePath());
        return;
    }
    // Written off the frame; the text is taken now, so later changes wait for the next save.
    if (!Files::WriteInBackground(FileName,
                                  useReadableSaves ? std::move(pretty) : SerializableStrDict::ToJson(saveDict, false)))
        return;
    // Confirming success means waiting for the background write, so only saves with logging on pay
    // for it.
    if (!logOperations) return;
    // Success is only told once it is known.
    if (Files::FlushWrites()) Log::Info("Save with success to " + SavePath() + "!");
}

// Works on the file first and the stores second. If deletion fails, the stores are emptied all the
// same, and a block already set on one remains.
void JsonBinarySaveSystem::ClearSave() {
    const std::string path = SavePath();
    if (Files::Exists(FileName)) {
        if (Files::Delete(FileName)) Log::Info(path + " deleted with success!");
    } else {
        Log::Info(path + " already deleted.");
    }
    EmptyStores(false);
}

void JsonBinarySaveSystem::ClearSaveKeepingItAside() {
    bool blocked = false;
    if (Files::Exists(FileName)) {
        if (auto aside = Files::MoveAside(FileName)) {
            Log::Warning("Save: {} was cleared; the old file is kept aside as {}.", SavePath(), *aside);
        } else {
            // The old file is still in place, so the stores must be barred from writing over it
            // with their emptied maps.
            blocked = true;
            Log::Error("Save: {} could not be moved aside; the store starts empty and will not overwrite it.",
                       SavePath());
        }
    }
    EmptyStores(blocked);
}

void JsonBinarySaveSystem::EmptyStores(bool blockFile) {
    // The stores hold what they loaded; left alone, they would write the cleared values back.
    if (auto* runtime = engine::Runtime::CurrentOrNull())
        for (auto& asset : runtime->Assets())
            if (auto* store = dynamic_cast<JsonBinarySaveSystem*>(asset.get())) {
                // Only the map is emptied; the loaded flag stays as it was, so a store that has
                // not loaded yet still reads the file in its turn.
                store->saveDict.clear();
                if (blockFile)
                    store->fileBlocked = true;
                else if (!Files::Exists(FileName))
                    store->fileBlocked = false;
            }
}

// Reads from the disk and not from the map, so changes made since the last save do not appear.
void JsonBinarySaveSystem::LogSaveFile() {
    const std::string path = SavePath();
    if (auto text = Files::Read(FileName))
        Log::Info("Save File in " + path + ":\n\n" + *text + "\n\n");
    else
        Log::Info(path + " no save file found.");
}

// ---- values ----

int32_t JsonBinarySaveSystem::GetIntLocal(std::string_view key) const { return GetIntLocal(key, 0); }
float JsonBinarySaveSystem::GetFloatLocal(std::string_view key) const { return GetFloatLocal(key, 0.f); }
std::string JsonBinarySaveSystem::GetStringLocal(std::string_view key) const { return GetStringLocal(key, {}); }

// Numbers are stored as text and parsed on each read. A missing key gives the default silently,
// while text such as "abc" gives it with a warning and stays in the map.
int32_t JsonBinarySaveSystem::GetIntLocal(std::string_view key, int32_t defaultValue) const {
    auto it = saveDict.find(key);
    if (it == saveDict.end()) return defaultValue;
    if (auto value = engine::NumberText::TryParseInt(it->second)) return *value;
    Log::Warning("Save: \"{}\" under \"{}\" is not a whole number; {} is used instead.", it->second, key, defaultValue);
    return defaultValue;
}

float JsonBinarySaveSystem::GetFloatLocal(std::string_view key, float defaultValue) const {
    auto it = saveDict.find(key);
    if (it == saveDict.end()) return defaultValue;
    if (auto value = engine::NumberText::TryParseFloat(it->second)) return *value;
    Log::Warning("Save: \"{}\" under \"{}\" is not a number; {} is used instead.", it->second, key,
                 engine::NumberText::General(defaultValue));
    return defaultValue;
}

// Returns the raw text whatever setter wrote it: after SetIntLocal with 7 this gives "7".
std::string JsonBinarySaveSystem::GetStringLocal(std::string_view key, std::string_view defaultValue) const {
    auto it = saveDict.find(key);
    return it == saveDict.end() ? std::string(defaultValue) : it->second;
}

void JsonBinarySaveSystem::SetIntLocal(std::string_view key, int32_t value) {
    SetStringLocal(key, std::to_string(value));
}

// std::to_string would keep only six decimals and turn 0.0000001 into 0.000000.
void JsonBinarySaveSystem::SetFloatLocal(std::string_view key, float value) {
    SetStringLocal(key, engine::NumberText::General(value));
}

// The numeric setters end here too, so a key has one value and the last write wins, whatever its
// type.
void JsonBinarySaveSystem::SetStringLocal(std::string_view key, std::string_view value) {
    auto it = saveDict.find(key);
    if (it == saveDict.end())
        saveDict.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
}

bool JsonBinarySaveSystem::HasKeyLocal(std::string_view key) const { return saveDict.find(key) != saveDict.end(); }

void JsonBinarySaveSystem::DeleteKeyLocal(std::string_view key) {
    auto it = saveDict.find(key);
    if (it != saveDict.end()) saveDict.erase(it);
}

// Empties only the map; the file keeps its old values until the next save writes the empty map.
void JsonBinarySaveSystem::DeleteAllLocal() { saveDict = {}; }

void JsonBinarySaveSystem::CheckpointLocal() {
    // Restarts the autosave interval, so the next automatic save comes a full interval after the
    // checkpoint.
    saveTimer = 0.f;
    if (!loaded) {
        Log::Warning("Save: {} is not loaded yet; the checkpoint writes nothing.", FileName);
        return;
    }
    SaveToFile();
}

// Exposes the settings only; the map stays out because its contents come from the JSON file.
void JsonBinarySaveSystem::Describe(engine::Schema<JsonBinarySaveSystem>& s) {
    s.Field("timeBetweenSaves", &JsonBinarySaveSystem::timeBetweenSaves)
        .Field("useReadableSaves", &JsonBinarySaveSystem::useReadableSaves)
        .Field("logOperations", &JsonBinarySaveSystem::logOperations);
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::JsonBinarySaveSystem, "Quenlo.SaveSystem.JsonBinarySaveSystem",
                     Quenlo::SaveSystem::Save)
