/*
 * Compares the stored save version with two configured limits while the component wakes, then
 * keeps, upgrades or wipes the saved data. Awake does the whole check and raises the first event
 * after the data has settled; Start schedules the second event with the same numbers. Both events
 * carry the version found before any rewrite.
 */
#include "src/Quenlo.SaveSystem/ClearSaveDataBeforeVersion.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/storage/Files.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.SaveSystem/JsonBinarySaveSystem.h"

namespace Quenlo::SaveSystem {

int32_t ClearSaveDataBeforeVersion::ActualVersion() const {
    PersistentIntegerBehaviour* stored = persistent.Get();
    return stored ? stored->Load() : 0;
}

void ClearSaveDataBeforeVersion::Awake() {
    PersistentIntegerBehaviour* stored = persistent.Get();
    // Leaving here keeps checked false, so neither event is raised.
    if (!stored) {
        engine::Log::Error("{}: no persistent component holds the save version; the save-version check is skipped.",
                           Owner().Name());
        return;
    }
    // The key must be set before the first load, or the component would read the version from
    // another key.
    stored->SetKey(std::string(ActualDatabaseKey));
    // Taken before any SetValue below, so listeners learn the old version. It can be a default,
    // which is why the decision uses the optional value read directly from the settings.
    InitialDatabaseversion = ActualVersion();
    auto& settings = engine::StoredSettings::Current();
    // Only a whole-number version read from a settings database that was itself read this run may
    // clear anything: an unreadable, foreign or locked database, or a lost key, says nothing about the
    // save file's age.
    const std::optional<int32_t> found = settings.WasRead() ? settings.FindInt(ActualDatabaseKey) : std::nullopt;
    // With a minimum of 3 and a current version of 5, a stored 4 is kept and becomes 5, a stored 7
    // is left at 7, and a stored 2 leads to the wipe.
    if (found && *found >= minCompatibilityDatabaseVersion) {
        if (*found < databaseVersion) stored->SetValue(databaseVersion);
    } else if (found) {
        engine::Log::Warning(
            "Save data of version {} is older than the oldest this build reads ({}); it is cleared and the old "
            "save file kept aside.",
            *found, minCompatibilityDatabaseVersion);
        engine::Log::Info("Save database created for new save version.");
        // Also empties the save store in memory, so the wipe holds whether or not it has loaded yet.
        JsonBinarySaveSystem::ClearSaveKeepingItAside();
        // The copy has to be made before DeleteAll, which leaves nothing to copy.
        if (auto copy = settings.KeepCopyAside())
            engine::Log::Warning("Stored settings were cleared; the old ones are kept aside as {}.", copy->string());
        settings.DeleteAll();
        // Written after DeleteAll, which would otherwise erase the new version along with the
        // other settings.
        stored->SetValue(databaseVersion);
    } else {
        if (settings.WasRead() || engine::Files::Exists(JsonBinarySaveSystem::FileName))
            engine::Log::Warning(
                "No save version could be read from the stored settings; the save data is kept and marked as "
                "version {}.",
                databaseVersion);
        else
            engine::Log::Info("Save database created for new save version.");
        stored->SetValue(databaseVersion);
    }
    checked = true;
    // InitialDatabaseversion is static and another instance may change it, so Start uses this
    // instance's own value.
    foundVersion = InitialDatabaseversion;
    OnTestDatabase.Invoke(InitialDatabaseversion, databaseVersion, minCompatibilityDatabaseVersion);
}

void ClearSaveDataBeforeVersion::Start() {
    if (checked) StartRoutine(RaisePosTest(foundVersion, databaseVersion, minCompatibilityDatabaseVersion));
}

engine::Routine ClearSaveDataBeforeVersion::RaisePosTest(int32_t initial, int32_t version, int32_t minimum) {
    // Waiting a frame lets components that start after this one subscribe before the event is
    // raised.
    co_await engine::NextFrame{};
    OnPosTestDatabase.Invoke(initial, version, minimum);
}

void ClearSaveDataBeforeVersion::Describe(engine::Schema<ClearSaveDataBeforeVersion>& s) {
    s.Field("minCompatibilityDatabaseVersion", &ClearSaveDataBeforeVersion::minCompatibilityDatabaseVersion)
        .Field("databaseVersion", &ClearSaveDataBeforeVersion::databaseVersion)
        .Field("persistent", &ClearSaveDataBeforeVersion::persistent);
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::ClearSaveDataBeforeVersion, "Quenlo.SaveSystem.ClearSaveDataBeforeVersion",
                     engine::Behaviour)
