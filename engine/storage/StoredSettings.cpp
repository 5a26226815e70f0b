/*
 * Keeps typed settings in memory and stores the changed ones in an SQLite table. Opening reads the
 * whole table into values_; getters and setters work on that map alone, and a setter that changes
 * something puts the entry on the dirty list. Save writes that list in one transaction and clears
 * the marks only after the commit. A deleted key stays in the map as a monostate value until then.
 * When the database cannot be used as it is, opening falls back to reading a private copy, to a
 * fresh database with the old one moved aside, or to memory alone.
 */
#include "engine/storage/StoredSettings.h"

#include "engine/core/Runtime.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// These numbers are stored in the kind column. Renumbering them would make existing rows load as
// another type or be ignored.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// The value column has no declared type, so SQLite keeps what is bound in its own storage class,
// and the load can check that class against kind.
constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* SelectAll = "SELECT key, kind, value FROM settings";
constexpr const char* Upsert = "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* Erase = "DELETE FROM settings WHERE key = ?1";

bool IsBusy(int rc) {
    // The low byte of an extended code is the primary one: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, SQLITE_BUSY.
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Keys and texts may hold any bytes, so the length comes from SQLite rather than a terminator.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length: this call may convert the value, and
    // sqlite3_column_bytes then counts the converted form. A NULL comes out as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// SQLite keeps no NaN (it stores NULL) and infinities only as reals; all four are kept as text.
std::optional<std::string> NonFiniteText(float v) {
    // The sign needs signbit, since a NaN compares false with everything, v < 0 included.
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    return std::nullopt;
}

// Reverses NonFiniteText. Other text gives nothing, and the load then skips that row with a
// warning.
std::optional<float> NonFiniteFromText(std::string_view text) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    if (text == "nan") return nan;
    if (text == "-nan") return -nan;
    if (text == "inf") return inf;
    if (text == "-inf") return -inf;
    return std::nullopt;
}

// Empty before the first Current and again after CloseCurrent, so the quit hook tests it before
// saving.
std::unique_ptr<StoredSettings>& CurrentSlot() {
    static std::unique_ptr<StoredSettings> current;
    return current;
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path databasePath) : path_(std::move(databasePath)) { Open(); }

// Does not save: changes made since the last successful Save are lost with the store.
StoredSettings::~StoredSettings() { Close(); }

// Null when the key is absent, is deleted but not yet saved, or holds another type. Nothing is
// converted: GetFloat on a key set with SetInt gives the default.
template <class T>
const T* StoredSettings::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

// The setters differ only in the type they put into the variant. Setting a key with another type
// replaces both its value and its kind.
void StoredSettings::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) { Put(key, value); }
void StoredSettings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

std::optional<int32_t> StoredSettings::FindInt(std::string_view key) const {
    const auto* v = Find<int32_t>(key);
    return v ? std::optional<int32_t>(*v) : std::nullopt;
}

bool StoredSettings::HasKey(std::string_view key) const {
    auto it = values_.find(key);
    // Being in the map is not enough, because a deleted key stays there until the next successful
    // save.
    return it != values_.end() && !std::holds_alternative<std::monostate>(it->second.value);
}

std::vector<StoredEntry> StoredSettings::Entries() const {
    std::vector<StoredEntry> out;
    for (auto& [key, entry] : values_) {
        // A deleted entry matches none of these branches and so is left out of the list.
        if (auto* i = std::get_if<int32_t>(&entry.value))
            out.push_back({key, "int", std::to_string(*i)});
        else if (auto* f = std::get_if<float>(&entry.value))
            out.push_back({key, "float", fmt::format("{}", *f)});
        else if (auto* t = std::get_if<std::string>(&entry.value))
            out.push_back({key, "string", *t});
    }
    std::sort(out.begin(), out.end(), [](const StoredEntry& a, const StoredEntry& b) { return a.key < b.key; });
    return out;
}

void StoredSettings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || std::holds_alternative<std::monostate>(it->second.value)) return;
    // The entry is kept as a marker and not erased: Save needs its key for the DELETE, and dirty_
    // may already point at it.
    it->second.value = std::monostate{};
    MarkDirty(*it);
}

void StoredSettings::DeleteAll() {
    values_.clear();
    // The list holds pointers into values_, so it must be emptied together with the map.
    dirty_.clear();
    // Save first empties the table and then writes what was set after this call: DeleteAll
    // followed by SetInt("a", 1) leaves just "a".
    clearAll_ = true;
}

void StoredSettings::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        Value& old = it->second.value;
        // The types are compared first, because std::get for a type the new value does not hold
        // would throw. A deleted entry differs in type from any new value, so setting the key
        // again always counts as a change.
        bool same = old.index() == value.index() &&
                    std::visit(
                        [&](const auto& was) {
                            using T = std::decay_t<decltype(was)>;
                            const T& now = std::get<T>(value);
                            // Bitwise for floats, so that -0 replaces 0.
                            if constexpr (std::is_same_v<T, float>)
                                return std::bit_cast<uint32_t>(was) == std::bit_cast<uint32_t>(now);
                            else
                                return was == now;
                        },
                        old);
        // Setting 3 over 3 ends here and gives Save nothing to write.
        if (same) return;
        old = std::move(value);
    }
    MarkDirty(*it);
}

// An entry is listed once, however often it changes before a save, and Save writes the value it
// has by then. The list keeps the element's address, so the map type must leave its elements in
// place when others are added.
void StoredSettings::MarkDirty(Map::value_type& entry) {
    if (entry.second.dirty) return;
    entry.second.dirty = true;
    dirty_.push_back(&entry);
}

bool StoredSettings::Exec(const char* sql, std::string& reason) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    // Copied before the free below, as SQLite allocated the message. It may be null, which
    // sqlite3_free accepts.
    reason = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

bool StoredSettings::HasSettingsSchema(std::string& reason) {
    // Exactly the settings table, keyed by its key: anything else belongs to someone else, and a table
    // without that key would take every save and give the old rows back.
    sqlite3_stmt* objects = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &objects, nullptr);
    bool found = false, foreign = false;
    while (rc == SQLITE_OK && sqlite3_step(objects) == SQLITE_ROW) {
        // Indexes, views and triggers count as foreign too. The settings table brings no index row
        // of its own, because WITHOUT ROWID keeps the primary key in the table itself; an ordinary
        // table with a text key would show one and be refused.
        if (ColumnText(objects, 0) == "table" && ColumnText(objects, 1) == "settings")
            found = true;
        else
            foreign = true;
    }
    sqlite3_finalize(objects);
    if (found && !foreign) {
        sqlite3_stmt* columns = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings')", -1, &columns, nullptr);
        std::string shape;
        while (rc == SQLITE_OK && sqlite3_step(columns) == SQLITE_ROW)
            shape += ColumnText(columns, 0) + ":" + std::to_string(sqlite3_column_int(columns, 1)) + " ";
        sqlite3_finalize(columns);
        // pk is a column's place in the primary key, counted from 1, with 0 for a column outside
        // it. The text therefore asks for exactly these three columns, in this order, with key
        // alone as the primary key. A change to CreateTable has to be matched here.
        if (shape == "key:1 kind:0 value:0 ") return true;
    }
    reason = "it holds other tables than the settings table, or that table in another shape";
    return false;
}

// On Ok the connection stays open in db_; on any other result it is closed. Busy stands for a
// lock, Bad for a file that is damaged or not a settings database, and Unusable for the rest.
StoredSettings::OpenResult StoredSettings::ReadDatabase(const std::filesystem::path& file, std::string& reason) {
    values_.clear();
    // An absent file is created here. It then passes as an empty database and gives Ok.
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        // Read before Close, since the message belongs to the connection. db_ can be null when
        // SQLite could not even allocate one.
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        values_.clear();
        int primary = code & 0xff;
        if (IsBusy(code)) return OpenResult::Busy;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Bad : OpenResult::Unusable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2,000 ms for a lock held elsewhere before a call gives SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);

    // Everything up to the load only reads, so that a file found unsound is moved aside as it was found.
    sqlite3_stmt* check = nullptr;
    // A failed prepare leaves the statement null, so returning here without a finalize leaks
    // nothing.
    if (rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr); rc != SQLITE_OK) return fail(rc);
    // A sound database gives a single row, "ok"; otherwise the first row describes a problem, and
    // that text becomes the reason.
    rc = sqlite3_step(check);
    const std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc == SQLITE_ROW && verdict != "ok") {
        Close();
        reason = "integrity check: " + verdict;
        return OpenResult::Bad;
    }
    if (rc != SQLITE_ROW) return fail(rc);

    sqlite3_stmt* count = nullptr;
    if (rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &count, nullptr); rc != SQLITE_OK)
        return fail(rc);
    rc = sqlite3_step(count);
    const bool empty = rc == SQLITE_ROW && sqlite3_column_int(count, 0) == 0;
    sqlite3_finalize(count);
    if (rc != SQLITE_ROW) return fail(rc);
    // Nothing was loaded, so readFromDisk_ stays unset; PrepareWrites creates the table.
    if (empty) return OpenResult::Ok;
    if (!HasSettingsSchema(reason)) {
        Close();
        return OpenResult::Bad;
    }

    sqlite3_stmt* select = nullptr;
    if (rc = sqlite3_prepare_v2(db_, SelectAll, -1, &select, nullptr); rc != SQLITE_OK) return fail(rc);
    // A row is kept only if kind and storage class agree, and each branch that keeps it ends in
    // continue. The rest falls through to the warning, where key is still whole because only those
    // branches move it. The ignored row itself stays in the database.
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        int kind = sqlite3_column_int(select, 1);
        int type = sqlite3_column_type(select, 2);
        if (kind == KindInt && type == SQLITE_INTEGER) {
            auto v = sqlite3_column_int64(select, 2);
            // An integer of 3,000,000,000 is above 2,147,483,647, so it is ignored with the
            // warning and not cut down to 32 bits.
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                values_.emplace(std::move(key), Entry{static_cast<int32_t>(v)});
                continue;
            }
        } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            values_.emplace(std::move(key), Entry{static_cast<float>(sqlite3_column_double(select, 2))});
            continue;
        } else if (kind == KindFloat && type == SQLITE_TEXT) {
            if (auto v = NonFiniteFromText(ColumnText(select, 2))) {
                values_.emplace(std::move(key), Entry{*v});
                continue;
            }
        } else if (kind == KindString && type == SQLITE_TEXT) {
            values_.emplace(std::move(key), Entry{ColumnText(select, 2)});
            continue;
        }
        Log::Warning("Stored settings: ignored the stored value of \"{}\" in {}: it has an unexpected type.", key,
                     path_.string());
    }
    sqlite3_finalize(select);
    // The loop also ends on an error. fail then drops the rows read so far, so a half-read table
    // never passes for the whole.
    if (rc != SQLITE_DONE) return fail(rc);
    readFromDisk_ = true;
    return OpenResult::Ok;
}

// Runs after a successful read. On failure it closes the database but leaves values_ filled, which
// is why TryOpen can still answer ReadOnly.
bool StoredSettings::PrepareWrites(std::string& reason) {
    // Write-ahead logging without a sync per commit: a commit is in the log (the system's file cache) when
    // Save returns, so it survives the process being killed, and Save costs the frame no disk wait. Only a
    // power cut or a system crash can take back the last commits; the database itself stays whole. The
    // log is folded back (with its syncs) only when it grows past 10,000 pages, or when the store closes.
    int rc = SQLITE_OK;
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=10000", CreateTable})
        if (rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr); rc != SQLITE_OK) break;
    // The table has to exist before these two can be prepared, so they come after CreateTable.
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, Upsert, -1, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, Erase, -1, &erase_, nullptr);
    if (rc == SQLITE_OK) return true;
    reason = sqlite3_errmsg(db_);
    Close();
    return false;
}

StoredSettings::OpenResult StoredSettings::ReadCopy(std::string& reason) {
    // A database that cannot be opened for writing where it is (a read-only folder, a lock) may still be
    // read: a private copy with its journals replays what was committed without touching the original.
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tillbrook-settings-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates a folder that only this user can enter.
    if (ec || !mkdtemp(pattern.data())) {
        reason = "no temporary folder to read a copy in";
        return OpenResult::Unusable;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path copy = folder / DatabaseName;
    bool copied = std::filesystem::is_regular_file(path_, ec) && std::filesystem::copy_file(path_, copy, ec);
    // The log can hold commits that are not yet in the main file, and the rollback journal what is
    // needed to undo an unfinished one. SQLite looks for them under the database's name, so they
    // are copied to match. The -shm file is not needed, as SQLite rebuilds it from the log.
    for (const char* sidecar : {"-wal", "-journal"})
        if (copied && std::filesystem::exists(path_.string() + sidecar, ec))
            copied = std::filesystem::copy_file(path_.string() + sidecar, copy.string() + sidecar, ec);
    OpenResult result = OpenResult::Unusable;
    if (!copied)
        reason = ec ? ec.message() : "it is not a file";
    else
        result = ReadDatabase(copy, reason);
    // The values read stay in values_. With db_ null again, no later Save can write into the
    // folder removed next.
    Close();
    std::filesystem::remove_all(folder, ec);
    return result;
}

// Ok means read and ready for writing. ReadOnly means the values are loaded but db_ is null, so
// Save cannot store anything.
StoredSettings::OpenResult StoredSettings::TryOpen(std::string& reason) {
    OpenResult result = ReadDatabase(path_, reason);
    if (result == OpenResult::Ok) return PrepareWrites(reason) ? OpenResult::Ok : OpenResult::ReadOnly;
    // A copy would carry the same damage, so none is tried.
    if (result == OpenResult::Bad) return result;
    std::string copyReason;
    OpenResult copy = ReadCopy(copyReason);
    if (copy == OpenResult::Ok) {
        if (result == OpenResult::Busy) reason = "it is locked by another program: " + reason;
        return OpenResult::ReadOnly;
    }
    if (copy == OpenResult::Bad) reason = copyReason;
    return copy == OpenResult::Bad ? OpenResult::Bad : result;
}

void StoredSettings::Open() {
    if (path_.empty()) {
        Log::Error("Stored settings: there is no data folder; values are kept in memory only for this run.");
        return;
    }
    if (!DataFolder::CanStore(path_.parent_path())) {
        std::string reason;
        // The original belongs to the other instance, so it is only copied and never opened here.
        if (std::filesystem::exists(path_)) ReadCopy(reason);
        Log::Warning(
            "Stored settings: the data folder is in use by another instance; {}changes are kept in "
            "memory only for this run.",
            readFromDisk_ ? "its settings were read, and " : "");
        // Save then returns false without logging the same thing again at every call.
        readOnlyWarned_ = true;
        return;
    }
    std::string reason;
    auto result = TryOpen(reason);
    if (result == OpenResult::Ok) return;
    if (result == OpenResult::ReadOnly) {
        Log::Warning(
            "Stored settings: the database {} was read but cannot be written ({}); changes are kept in memory "
            "only for this run and will not be stored.",
            path_.string(), reason);
        readOnlyWarned_ = true;
        return;
    }
    if (result == OpenResult::Busy) {
        Log::Error(
            "Stored settings: the database {} is locked by another program ({}); values are kept in memory "
            "only for this run.",
            path_.string(), reason);
        return;
    }
    auto aside = Files::MoveAsidePath(path_);
    if (!aside) {
        Log::Error(
            "Stored settings: the database {} cannot be read ({}) nor moved aside; values are kept in memory "
            "only for this run.",
            path_.string(), reason);
        return;
    }
    // The journal files belong to the bad database; a fresh one must not replay them.
    for (const char* sidecar : {"-wal", "-shm", "-journal"}) {
        // The journals get the aside name as well, so that the database moved away can still be
        // opened together with its log. One that cannot be renamed is removed.
        std::filesystem::path from = path_.string() + sidecar;
        std::error_code ec;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside->string() + sidecar, ec);
        if (ec) std::filesystem::remove(from, ec);
    }
    Log::Error(
        "Stored settings: the database {} cannot be read ({}); it was moved aside to {} and a fresh one is "
        "used.",
        path_.string(), reason, aside->string());
    // The path is free now, so this attempt creates a new, empty database.
    if (TryOpen(reason) != OpenResult::Ok)
        Log::Error(
            "Stored settings: a fresh database at {} cannot be opened either ({}); values are kept in memory "
            "only for this run.",
            path_.string(), reason);
}

// May be called at any stage and more than once: finalizing a null statement does nothing, and the
// pointers are cleared. It does not touch values_ or the dirty list.
void StoredSettings::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

StoredSettings::SaveHold::SaveHold(StoredSettings& store) : store_(&store), alive_(store.alive_) { ++store.holds_; }

StoredSettings::SaveHold::~SaveHold() {
    // alive_ watches the store's own member, so a hold that outlives its store ends here and does
    // not touch freed memory.
    if (alive_.expired()) return;
    // Holds nest: with two of them, the first to end takes the count from 2 to 1 and returns; the
    // second reaches 0 and saves once, however many saves were asked for in between.
    if (--store_->holds_ > 0 || !store_->saveAskedWhileHeld_) return;
    store_->saveAskedWhileHeld_ = false;
    store_->Save();
}

bool StoredSettings::Save() {
    if (holds_ > 0) {
        saveAskedWhileHeld_ = true;
        // True here means postponed, not written. The save made when the last hold ends logs its
        // own failure, but its result reaches no caller.
        return true;
    }
    if (!HasUnsavedChanges()) return true;
    if (!db_) {
        // Already said once when the store was opened.
        if (readOnlyWarned_) return false;
        Log::Error("Stored settings: no database is open; {} changes are kept in memory only.",
                   dirty_.size() + (clearAll_ ? 1 : 0));
        return false;
    }
    std::string reason;
    // Runs one bound statement and makes it ready for the next entry. Clearing the bindings also
    // drops SQLite's pointers to text that is owned by the map.
    auto step = [&](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return true;
        reason = sqlite3_errmsg(db_);
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up here, before
    // anything is written, and not halfway through.
    bool ok = Exec("BEGIN IMMEDIATE", reason);
    if (!ok && IsBusy(sqlite3_extended_errcode(db_))) {
        // Another program holds the write lock: say so once, then try again at each save without waiting,
        // so the frame never stalls on it; the changes stay in memory until the lock is gone.
        if (!lockedByOther_) {
            lockedByOther_ = true;
            sqlite3_busy_timeout(db_, 0);
            Log::Error(
                "Stored settings: {} is locked by another program; the changes are kept in memory and "
                "written once it is free.",
                path_.string());
        }
        return false;
    }
    // The lock was obtained, so the 2,000 ms wait that was switched off while another program held
    // it comes back.
    if (ok && lockedByOther_) {
        lockedByOther_ = false;
        sqlite3_busy_timeout(db_, 2000);
        Log::Info("Stored settings: {} is free again; the changes kept in memory are written.", path_.string());
    }
    if (ok) {
        // Comes before the entries: DeleteAll emptied the dirty list, so whatever is on it now was
        // set later and must survive.
        if (clearAll_) ok = Exec("DELETE FROM settings", reason);
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
            const std::string& key = (*it)->first;
            const Value& value = (*it)->second.value;
            // For a deleted entry only the key is bound: Erase has no other parameter, and none of
            // the branches below match monostate.
            sqlite3_stmt* statement = std::holds_alternative<std::monostate>(value) ? erase_ : upsert_;
            // SQLITE_STATIC lets SQLite read the bytes in place. The map entry owns them and does
            // not change before the step is done.
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const auto* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(statement, 2, KindInt);
                sqlite3_bind_int(statement, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(statement, 2, KindFloat);
                // This text is gone before the step runs, so it is bound with SQLITE_TRANSIENT,
                // which makes SQLite copy it.
                if (auto text = NonFiniteText(*f))
                    sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_double(statement, 3, static_cast<double>(*f));
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                sqlite3_bind_int(statement, 2, KindString);
                sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
            }
            ok = step(statement);
        }
        if (ok) ok = Exec("COMMIT", reason);
        if (!ok) {
            // Kept apart, so that a failing rollback does not replace the first error in the log
            // line.
            std::string ignored;
            Exec("ROLLBACK", ignored);
        }
    }
    if (!ok) {
        Log::Error("Stored settings: saving to {} failed ({}); the changes stay unsaved.", path_.string(), reason);
        return false;
    }
    // Done only after the commit. After a failure the marks, the deleted entries and clearAll_ all
    // stay, so the next Save tries the same changes again.
    for (auto* entry : dirty_) {
        entry->second.dirty = false;
        // The row is gone from the table, so the entry can leave the map. This invalidates its
        // pointer in dirty_, which is not used again before the list is cleared.
        if (std::holds_alternative<std::monostate>(entry->second.value)) values_.erase(values_.find(entry->first));
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

std::optional<std::filesystem::path> StoredSettings::KeepCopyAside() {
    if (!db_) {
        Log::Error("Stored settings: no database is open, so no copy of it can be kept aside.");
        return std::nullopt;
    }
    auto target = Files::FreeAsidePath(path_);
    std::string reason;
    sqlite3_stmt* copy = nullptr;
    // VACUUM INTO writes a consistent copy through the open connection, with the commits that are
    // still only in the log; copying the main file alone would miss those. Changes not yet saved
    // are not in the copy.
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &copy, nullptr);
    if (rc == SQLITE_OK) {
        const std::string name = target.string();
        sqlite3_bind_text(copy, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(copy);
    }
    // Covers a failed prepare as well as a failed step, and reads the message before the finalize.
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
    sqlite3_finalize(copy);
    if (!reason.empty()) {
        Log::Error("Stored settings: no copy of {} could be kept aside ({}).", path_.string(), reason);
        return std::nullopt;
    }
    return target;
}

StoredSettings& StoredSettings::Current() {
    auto& current = CurrentSlot();
    // Also the case after CloseCurrent: the database is then opened again, while the quit hook
    // below is added once per process.
    if (!current) {
        auto folder = DataFolder::Ensure();
        // Without a data folder the store gets an empty path and keeps its values in memory only.
        current = std::make_unique<StoredSettings>(folder.empty() ? std::filesystem::path{} : folder / DatabaseName);
        // The run's settings are written when a runtime quits, as the last step of its teardown.
        static const bool hooked = [] {
            // Reaches only the process-wide slot, so it stays for the whole run.
            (void)Runtime::OnAnyQuit
                .Add([] {
                    if (auto& open = CurrentSlot()) open->Save();
                })
                .Release();
            return true;
        }();
        (void)hooked;
    }
    return *current;
}

// Ends the current store without saving, and references obtained from Current are no longer valid.
// Call Save first to keep the changes.
void StoredSettings::CloseCurrent() { CurrentSlot().reset(); }

}  // namespace engine
