// Stored settings: reads per frame must run at memory speed; a save of many changed keys is set beside a
// plain SQLite transaction of the same rows, so the ratio shows what the store adds; and the transaction
// the frame pays when the money changes, which stays on the main thread.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace {

constexpr int KeyCount = 10'000;

// A scratch folder that lives for one benchmark.
struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tillbrook-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    keys.reserve(KeyCount);
    for (int i = 0; i < KeyCount; ++i) keys.push_back("Quenlo.Upgrade.Level" + std::to_string(i));
    return keys;
}

void SettingsRead10k(benchmark::State& state) {
    Scratch scratch;
    engine::StoredSettings settings(scratch.path / "settings.db");
    const auto keys = Keys();
    for (int i = 0; i < KeyCount; ++i) settings.SetInt(keys[static_cast<size_t>(i)], i);
    settings.Save();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& key : keys) sum += settings.GetInt(key, -1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(SettingsRead10k);

void SettingsSave10kChanged(benchmark::State& state) {
    Scratch scratch;
    engine::StoredSettings settings(scratch.path / "settings.db");
    const auto keys = Keys();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < KeyCount; ++i) settings.SetInt(keys[static_cast<size_t>(i)], i + round);
        state.ResumeTiming();
        if (!settings.Save()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(SettingsSave10kChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// A wallet's save after a payment: two keys changed in a store of 1,000, one transaction with its fsync.
void SettingsSaveAfterPayment(benchmark::State& state) {
    Scratch scratch;
    engine::StoredSettings settings(scratch.path / "settings.db");
    const auto keys = Keys();
    for (int i = 0; i < 1000; ++i) settings.SetInt(keys[static_cast<size_t>(i)], i);
    settings.Save();
    int round = 0;
    for (auto _ : state) {
        ++round;
        settings.SetInt("Quenlo.Bank.Money", round);
        settings.SetInt("Quenlo.Bank.Money.Total", round * 2);
        if (!settings.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(SettingsSaveAfterPayment)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows, table and durability settings, written straight through SQLite.
void PlainSqliteTransaction10k(benchmark::State& state) {
    Scratch scratch;
    sqlite3* db = nullptr;
    sqlite3_open((scratch.path / "plain.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE settings (key TEXT PRIMARY KEY NOT "
                 "NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", -1, &upsert,
                       nullptr);
    const auto keys = Keys();
    int round = 0;
    for (auto _ : state) {
        ++round;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < KeyCount; ++i) {
            const auto& key = keys[static_cast<size_t>(i)];
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 0);
            sqlite3_bind_int(upsert, 3, i + round);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(PlainSqliteTransaction10k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& r) {
        r.PrintWallRatio("settings save", "SettingsSave10kChanged/real_time", "PlainSqliteTransaction10k/real_time");
        r.PrintWall("settings transaction after a payment", "SettingsSaveAfterPayment/real_time", "ms");
    });
}
