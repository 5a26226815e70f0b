// The save store's save and load of 10,000 keys, each beside the same JSON written and parsed with
// nlohmann-json alone through the same file calls, so the ratio shows what the store adds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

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
void Fill(JsonBinarySaveSystem& store) {
    for (int i = 0; i < KeyCount; ++i) {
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
    for (auto _ : state) store->SaveToFile();
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(StoreSave10k)->Unit(benchmark::kMillisecond);

void NlohmannWrite10k(benchmark::State& state) {
    Scratch scratch;
    auto* store = scratch.runtime.CreateAsset<JsonBinarySaveSystem>("Save");
    Fill(*store);
    for (auto _ : state) engine::Files::Write(JsonBinarySaveSystem::FileName, PlainJson(store->saveDict).dump());
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(NlohmannWrite10k)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
