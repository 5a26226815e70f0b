// The game's stored settings: string keys to 32-bit ints, floats and strings, read from memory and saved to
// an SQLite database in the data folder, one transaction per save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One stored value as the debug panel lists it.
struct StoredEntry {
    std::string key;
    std::string type;  // "int", "float" or "string"
    std::string value;
};

class StoredSettings {
public:
    static constexpr std::string_view DatabaseName = "settings.db";

    // Opens or creates the database and loads every value. A file that is not a sound settings database is
    // moved aside (kept for inspection) and a fresh one is used. One that can be read but not written (a
    // read-only folder, a lock, a data folder in use by another instance) is read and the store works on
    // it in memory, with one warning; when nothing can be read, or the path is empty, the store works in
    // memory only. Save reports failure in both cases.
    explicit StoredSettings(std::filesystem::path databasePath);
    // Closes without saving: what was not saved is lost, as in a crash. The runtime saves at quit.
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // A key written with another type reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // The value when the key holds an int; nothing when it is absent or of another type.
    std::optional<int32_t> FindInt(std::string_view key) const;
    // Every key with a value, sorted by key; numbers as invariant text.
    std::vector<StoredEntry> Entries() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes since the last save (deletions included) in one transaction. False, with an error
    // line, when nothing could be written; the changes then stay pending for the next save.
    // While a SaveHold is open on the store, Save only notes the request (and reports true); the outermost
    // hold's end then saves once.
    bool Save();

    // A copy of the database as last saved, beside it under a new name (kept for inspection); nothing, with
    // an error line, when there is no open database or the copy cannot be made.
    std::optional<std::filesystem::path> KeepCopyAside();
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

    // Keeps related writes to one save, so that they reach the disk together or not at all, whichever
    // handlers save in between. Safe to outlive its store (the store may be closed while it is held).
    class [[nodiscard]] SaveHold {
    public:
        explicit SaveHold(StoredSettings& store);
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;

    private:
        StoredSettings* store_;
        std::weak_ptr<int> alive_;
    };
    bool IsSaveHeld() const { return holds_ > 0; }

    const std::filesystem::path& DatabasePath() const { return path_; }
    // False when the store is working in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // True when the values were read this run from a settings database that was already there; false for
    // a new, a moved-aside or an unreadable one.
    bool WasRead() const { return readFromDisk_; }

    // The run's store, opened on first use from the data folder.
    static StoredSettings& Current();
    // Drops the run's store without saving, as a crash would; the next Current() opens it again from the
    // data folder (which a test may have pointed elsewhere). Save first to simulate a clean restart.
    static void CloseCurrent();

private:
    // A deleted key stays as an empty value until the save has written the deletion.
    using Value = std::variant<std::monostate, int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
    };
    // Deliberately not noexcept: that makes the standard containers keep each key's hash beside it, which
    // spares rehashing neighbours on every lookup.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void MarkDirty(Map::value_type& entry);

    // Bad: not a settings database (moved aside). Unusable: cannot be opened here. ReadOnly: read, but
    // cannot be written.
    enum class OpenResult { Ok, ReadOnly, Busy, Unusable, Bad };
    void Open();
    OpenResult TryOpen(std::string& reason);
    OpenResult ReadDatabase(const std::filesystem::path& file, std::string& reason);
    OpenResult ReadCopy(std::string& reason);
    bool HasSettingsSchema(std::string& reason);
    bool PrepareWrites(std::string& reason);
    void Close();
    bool Exec(const char* sql, std::string& reason);

    std::filesystem::path path_;
    Map values_;
    // The entries changed since the last save; map nodes do not move, so these stay valid until erased.
    std::vector<Map::value_type*> dirty_;
    bool clearAll_ = false;
    bool readFromDisk_ = false;
    bool readOnlyWarned_ = false;
    bool lockedByOther_ = false;  // a save found another program's write lock; said once, kept in memory
    int holds_ = 0;
    bool saveAskedWhileHeld_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // observed by the holds
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

}  // namespace engine
