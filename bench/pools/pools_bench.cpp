// Pools against plain creation: taking and giving back 10,000 objects (and, for scale, 100) from each pool
// package beside instantiating and destroying as many copies of the same template. Each iteration ends with
// a frame, in which destroys and the id pools' returns complete.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Corvane.Pools/Pool.h"
#include "src/Quenlo.Utils/Pools/PoolManager.h"

namespace BenchPools {
// A template with a little state of its own, as effects have.
class Spin : public engine::Behaviour {
public:
    float speed = 90.f;
    static void Describe(engine::Schema<Spin>& s) { s.Field("speed", &Spin::speed); }
};
}  // namespace BenchPools

ENGINE_REGISTER_TYPE(BenchPools::Spin, "Bench.Pools.Spin", engine::Behaviour)

namespace {

// The template stays dormant in a scene of its own. Main is made active last, so ActiveScene()
// afterwards gives Main and not the scene with the template.
engine::SceneObject& MakeTemplate(engine::Runtime& rt) {
    auto& templates = rt.CreateScene("Templates");
    auto& t = rt.CreateDormantObject("coin", nullptr, templates);
    t.AddComponent<BenchPools::Spin>();
    rt.SetActiveScene(rt.CreateScene("Main"));
    return t;
}

// Puts copy i at x = i, so the copies don't share a position.
engine::Vec3 At(int i) { return {static_cast<float>(i), 0.f, 0.f}; }

// The baseline that both pools are measured against.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    auto& t = MakeTemplate(rt);
    const int count = static_cast<int>(state.range(0));
    // Sized before the loop, so its allocation is not timed.
    std::vector<engine::SceneObject*> out(static_cast<size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[static_cast<size_t>(i)] = rt.Instantiate(t, At(i), engine::Quat(1, 0, 0, 0));
        for (auto* o : out) rt.Destroy(o);
        // The frame is inside the timing on purpose: without it the destroys would be left
        // unfinished and uncounted.
        rt.Step(1.0 / 60.0);
    }
    // One item is one object made and destroyed, so 10 iterations of 100 count as 1,000.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TemplatePoolTakeAndGiveBack(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    auto& t = MakeTemplate(rt);
    const int count = static_cast<int>(state.range(0));
    auto* pool = rt.CreateAsset<Corvane::Pools::Pool>("coins");
    // The pool is told the same count that an iteration takes, and its setup stays outside the
    // timing.
    pool->Setup({count}, &t);
    std::vector<engine::SceneObject*> out(static_cast<size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[static_cast<size_t>(i)] = pool->Instantiate(At(i), engine::Quat(1, 0, 0, 0));
        // Everything goes back before the next iteration takes again, so no more than count
        // objects are out at once.
        for (auto* o : out) pool->Enqueue(o);
        rt.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TemplatePoolTakeAndGiveBack)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_IdPoolTakeAndGiveBack(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    auto& t = MakeTemplate(rt);
    const int count = static_cast<int>(state.range(0));
    auto* pool = rt.CreateAsset<Quenlo::Utils::ObjectPool>("coin");
    pool->Id = "coin";
    pool->Template.Reset(&t);
    pool->StartSize = count;
    auto* group = rt.CreateAsset<Quenlo::Utils::PoolGroup>("effects");
    group->AddPool(pool);
    // The holder is created dormant so that the manager has its pool group before BringToLife
    // runs. The pool's id, template and size are likewise set before that.
    auto& holder = rt.CreateDormantObject("Pools", nullptr, *rt.ActiveScene());
    auto* manager = holder.AddComponent<Quenlo::Utils::PoolManager>();
    manager->poolGroup.Reset(group);
    rt.BringToLife(holder);
    // One frame passes before the timing starts, so work left for the first frame is not measured.
    rt.Step(1.0 / 60.0);
    std::vector<engine::SceneObject*> out(static_cast<size_t>(count));
    for (auto _ : state) {
        // The pool is found by its id through a static call, so this text must equal pool->Id.
        for (int i = 0; i < count; ++i)
            out[static_cast<size_t>(i)] = Quenlo::Utils::PoolManager::GetObject("coin", At(i));
        // Switching an object off is how it is given back; the step below completes the return, so
        // it has to come before the next round of takes.
        for (auto* o : out) o->SetActive(false);
        rt.Step(1.0 / 60.0);
    }
    // Read once after the loop, so it is a total for the pool and not a figure per iteration.
    state.counters["made on demand"] = pool->Instantiations;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_IdPoolTakeAndGiveBack)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& reporter) {
        // The benchmark library appends the argument to the name, so "/100" picks the runs of 100
        // objects. Each pool is set against plain creation of the same count.
        for (const char* n : {"/100", "/10000"}) {
            std::string plain = std::string("BM_InstantiateAndDestroy") + n;
            reporter.PrintRatio("template pool", std::string("BM_TemplatePoolTakeAndGiveBack") + n, plain, "<= 0.2x");
            reporter.PrintRatio("id pool", std::string("BM_IdPoolTakeAndGiveBack") + n, plain, "<= 0.2x");
        }
    });
}
