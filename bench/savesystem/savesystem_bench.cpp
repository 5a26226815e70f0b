// The save store's save and load of 10,000 keys, each beside the same JSON written and parsed with
// nlohmann-json alone through the same file calls, so the ratio shows what the store adds; and the main
// thread's share of an autosave with the writer thread against the same save written on the main thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/Ratios.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Files.h"
#include "src/Quenlo.SaveSystem/JsonBinarySaveSystem.h"

namespace {

constexpr int KeyCount = 10'000;
using Quenlo::SaveSystem::JsonBinarySaveSystem;

// A data folder that lives for one benchmark.
struct Scratch {
    Scratch() {
        engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "tillbrook-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        ::setenv("TILLBROOK_DATA_DIR", path.c_str(), 1);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
    engine::Runtime runtime;
};

// Keys and values like the analytics counters and per-object levels the store holds.
void Fill(JsonBinarySaveSystem& store, int keys = KeyCount) {
    for (int i = 0; i < keys; ++i) {
        const std::string key = "UniqueKey-Flag" + std::to_string(i);
        if (i % 2)
            store.SetIntLocal(key, i * 7);
        else
            store.SetStringLocal(key, "2024-05-" + std::to_string(i % 28 + 1) + "T10:00:00");
    }
}

nlohmann::json PlainJson(const Quenlo::Utils::StrDict& dict) {
    nlohmann::json pairs = nlohmann::json::array();
    for (auto& [key, value] : dict) pairs.push_back({{"Key", key}, {"Value", value}});
    return nlohmann::json{{"Pairs", std::move(pairs)}};
}

void StoreSave10k(benchmark::State& state) {
    Scratch scratch;
    auto* store = scratch.runtime.CreateAsset<JsonBinarySaveSystem>("Save");
    store->useReadableSaves = false;
    Fill(*store);
    // The whole save, the writer thread's part included, as the plain side writes on this thread.
    for (auto _ : state) {
        store->SaveToFile();
        engine::Files::FlushWrites();
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(StoreSave10k)->Unit(benchmark::kMillisecond)->UseRealTime();

void NlohmannWrite10k(benchmark::State& state) {
    Scratch scratch;
    auto* store = scratch.runtime.CreateAsset<JsonBinarySaveSystem>("Save");
    Fill(*store);
    for (auto _ : state) engine::Files::Write(JsonBinarySaveSystem::FileName, PlainJson(store->saveDict).dump());
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(NlohmannWrite10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// What one autosave holds up the frame: the text is made and handed to the writer thread, idle at the start
// as it is between autosaves 30 s apart. Wall time: the old stall was mostly waiting on fsync.
void AutosaveWithWriter(benchmark::State& state) {
    Scratch scratch;
    auto* store = scratch.runtime.CreateAsset<JsonBinarySaveSystem>("Save");
    store->useReadableSaves = false;
    Fill(*store, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        store->SaveToFile();
        state.PauseTiming();
        engine::Files::FlushWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(AutosaveWithWriter)->Arg(300)->Arg(KeyCount)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same autosave as it was before the writer thread: the text, then the atomic replace on this thread.
void AutosaveOnMainThread(benchmark::State& state) {
    Scratch scratch;
    auto* store = scratch.runtime.CreateAsset<JsonBinarySaveSystem>("Save");
    Fill(*store, static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine::Files::Write(JsonBinarySaveSystem::FileName,
                             Quenlo::Utils::SerializableStrDict::ToJson(store->saveDict, false));
}
BENCHMARK(AutosaveOnMainThread)->Arg(300)->Arg(KeyCount)->Unit(benchmark::kMillisecond)->UseRealTime();

void StoreLoad10k(benchmark::State& state) {
    Scratch scratch;
    auto* store = scratch.runtime.CreateAsset<JsonBinarySaveSystem>("Save");
    store->useReadableSaves = false;
    Fill(*store);
    store->SaveToFile();
    for (auto _ : state) {
        store->LoadFromFile();
        benchmark::DoNotOptimize(store->saveDict.size());
    }
    if (store->saveDict.size() != KeyCount) state.SkipWithError("the store did not load every key");
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(StoreLoad10k)->Unit(benchmark::kMillisecond);

void NlohmannParse10k(benchmark::State& state) {
    Scratch scratch;
    auto* store = scratch.runtime.CreateAsset<JsonBinarySaveSystem>("Save");
    store->useReadableSaves = false;
    Fill(*store);
    store->SaveToFile();
    for (auto _ : state) {
        auto text = engine::Files::Read(JsonBinarySaveSystem::FileName);
        auto root = nlohmann::json::parse(*text);
        Quenlo::Utils::StrDict dict;
        for (auto& pair : root["Pairs"])
            dict.insert_or_assign(pair["Key"].get<std::string>(), pair["Value"].get<std::string>());
        benchmark::DoNotOptimize(dict.size());
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(NlohmannParse10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& r) {
        // Benchmarks timed by wall clock carry "/real_time" in their names.
        r.PrintWallRatio("save", "StoreSave10k/real_time", "NlohmannWrite10k/real_time");
        r.PrintRatio("load", "StoreLoad10k", "NlohmannParse10k");
        for (const char* keys : {"300", "10000"}) {
            const std::string with = std::string("AutosaveWithWriter/") + keys + "/real_time";
            r.PrintWall("autosave stall with the writer thread", with, "ms", "<= 1 ms");
            r.PrintWallRatio("autosave stall against the old write", with,
                             std::string("AutosaveOnMainThread/") + keys + "/real_time");
        }
    });
}
