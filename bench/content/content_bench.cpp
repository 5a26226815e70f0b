// Load and instantiate cost of a 1,000-object template, and load of a scene of the same objects, beside the
// raw JSON parse of the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/Ratios.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace bench {

// Has one field of each kind the loader is timed on: number, vector, list, and references to an
// object, a component and an asset.
class Probe : public engine::Behaviour {
public:
    float speed = 0;
    engine::Vec3 offset{0.f};
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> buddy;
    engine::Ref<engine::DataAsset> config;
    std::vector<int> levels;
    // These names are the keys ObjectJson writes under "fields"; a rename has to be made in both
    // places.
    static void Describe(engine::Schema<Probe>& s) {
        s.Field("speed", &Probe::speed).Field("offset", &Probe::offset).Field("target", &Probe::target);
        s.Field("buddy", &Probe::buddy).Field("config", &Probe::config).Field("levels", &Probe::levels);
    }
};

class Config : public engine::DataAsset {
public:
    int value = 0;
    static void Describe(engine::Schema<Config>& s) { s.Field("value", &Config::value); }
};

}  // namespace bench

// The quoted names are what the "type" entries in the JSON texts below refer to.
ENGINE_REGISTER_TYPE(bench::Probe, "Bench.Probe", engine::Behaviour)
ENGINE_REGISTER_TYPE(bench::Config, "Bench.Config", engine::DataAsset)

namespace {

// One root, 37 branches of 26 leaves each: 1,000 objects, each with a component whose references point
// to its parent (inside the template) and to an asset (outside it).
std::string ObjectJson(int id, int parent, const std::string& children) {
    // Objects are named "o" plus the number and their components "c" plus the same number.
    // ObjectJson(2, 1, "") gives o2 holding c2, with target o1 and buddy c1. The "fields" object
    // is left open here so that the parent references can still be added.
    std::string s =
        R"({"id": "o)" + std::to_string(id) + R"(", "name": "Object)" + std::to_string(id) +
        R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]}, "components": [{"type": "Bench.Probe", "id": "c)" +
        std::to_string(id) + R"(", "fields": {"speed": 2.5, "offset": [0, 1, 0], "levels": [1, 2, 3], "config": "cfg")";
    // The root passes -1 and gets no target or buddy, having no parent to point to.
    if (parent >= 0)
        s += R"(, "target": "o)" + std::to_string(parent) + R"(", "buddy": "c)" + std::to_string(parent) + "\"";
    // Closes the fields, the component and the component list, in that order.
    s += "}}]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

// Built on the first call and kept, so later calls cost next to nothing. The count is 1 root + 37
// branches + 37 * 26 leaves = 1,000, numbered 0 to 999.
const std::string& TemplateText() {
    static const std::string text = [] {
        int next = 1;
        std::string branches;
        for (int b = 0; b < 37; ++b) {
            // The branch takes its number before its leaves because they name it as their parent:
            // the first branch is 1 with leaves 2 to 27, the second is 28.
            int branch = next++;
            std::string leaves;
            for (int l = 0; l < 26; ++l) {
                if (l) leaves += ",";
                leaves += ObjectJson(next++, branch, "");
            }
            if (b) branches += ",";
            branches += ObjectJson(branch, 0, leaves);
        }
        return ObjectJson(0, -1, branches);
    }();
    return text;
}

// Gives each load an empty database apart from the "cfg" asset, which every object's config field
// refers to and which therefore has to be added first.
std::unique_ptr<engine::Runtime> FreshRuntime() {
    auto rt = std::make_unique<engine::Runtime>();
    rt->Service<engine::AssetDatabase>().AddAssetDocument(R"({"id": "cfg", "type": "Bench.Config"})",
                                                          "assets/cfg.json");
    return rt;
}

// The baseline for the template ratios. The parsed document is destroyed at the end of each pass,
// so freeing it is part of the time.
void BM_ParseJson(benchmark::State& state) {
    for (auto _ : state) {
        auto j = engine::Json::parse(TemplateText());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TemplateText().size()));
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMicrosecond);

// Parse, create 1,000 dormant objects and components, resolve every reference.
void BM_LoadTemplate(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = FreshRuntime();
        state.ResumeTiming();
        auto* root = rt->Service<engine::AssetDatabase>().AddTemplateDocument(TemplateText(), "templates/big.json");
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        // Checked with the timer stopped; the child count shows that all the branches arrived, not
        // just a root.
        if (!root || root->GetTransform().ChildCount() != 37) state.SkipWithError("the template did not load");
        // Destroyed here, while the timer is stopped; left to the end of the scope, the teardown
        // would be timed as loading.
        rt.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMicrosecond);

// Copy the loaded template into the scene: objects, fields, remapped references, Awake and OnEnable.
void BM_InstantiateTemplate(benchmark::State& state) {
    auto rt = FreshRuntime();
    // Loaded once before the loop, so the iterations time only the copying.
    auto* root = rt->Service<engine::AssetDatabase>().AddTemplateDocument(TemplateText(), "templates/big.json");
    if (!root) {
        state.SkipWithError("the template did not load");
        return;
    }
    for (auto _ : state) {
        auto* copy = rt->Instantiate(*root);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Each copy is removed before the next is made, so the scene does not grow from one
        // iteration to the next.
        rt->DestroyImmediate(copy);
        rt->Step(0.0);  // frees the destroyed copy
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// The scene holds the template's root as its single top-level object, so both loads build the same
// 1,000 objects and the text is just 15 characters longer.
const std::string& SceneText() {
    static const std::string text = R"({"objects": [)" + TemplateText() + "]}";
    return text;
}

// The scene load is measured against a parse of its own text, as the template load is against its.
void BM_ParseSceneJson(benchmark::State& state) {
    for (auto _ : state) {
        auto j = engine::Json::parse(SceneText());
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ParseSceneJson)->Unit(benchmark::kMicrosecond);

// Parse, create and resolve the scene, then Awake and OnEnable of its 1,000 objects.
void BM_LoadScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = FreshRuntime();
        state.ResumeTiming();
        auto* scene = rt->Service<engine::SceneLoader>().LoadSceneText(SceneText(), "Big");
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        // A null scene means the load failed, and its time would say nothing about loading.
        if (!scene) state.SkipWithError("the scene did not load");
        rt.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& reporter) {
        // Calls TemplateText again for its size, which also works when a filter kept the
        // benchmarks from running.
        std::printf("%zu bytes, 1000 objects:\n", TemplateText().size());
        reporter.PrintRatio("template load", "BM_LoadTemplate", "BM_ParseJson", "<= 2x");
        reporter.PrintRatio("template instantiate", "BM_InstantiateTemplate", "BM_ParseJson");
        reporter.PrintRatio("scene load", "BM_LoadScene", "BM_ParseSceneJson", "<= 2x");
    });
}
