// Engine dispatch overhead: a frame of behaviours beside a plain virtual loop, routine resumption, Ref reads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

constexpr int kCount = 10000;

struct Work {
    virtual ~Work() = default;
    virtual void Tick() { value = value * 1664525u + 1013904223u; }
    uint32_t value = 1;
};

class Ticker : public engine::Behaviour {
public:
    uint32_t value = 1;

protected:
    void Update() override { value = value * 1664525u + 1013904223u; }
};

void BM_FrameOfBehaviours(benchmark::State& state) {
    engine::Runtime rt;
    auto& root = rt.CreateObject("root");
    for (int i = 0; i < kCount; ++i) rt.CreateObject("t", &root.GetTransform()).AddComponent<Ticker>();
    rt.Step(0);
    for (auto _ : state) rt.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameOfBehaviours);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Work>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<Work>());
    for (auto _ : state) {
        for (auto& w : items) w->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

class Waiter : public engine::Behaviour {
public:
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    engine::Runtime rt;
    auto* w = rt.CreateObject("w").AddComponent<Waiter>();
    for (int i = 0; i < kCount; ++i) w->StartRoutine(w->Loop());
    for (auto _ : state) rt.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResumeWaitingRoutines);

void BM_RefRead(benchmark::State& state) {
    engine::Runtime rt;
    std::vector<engine::Ref<Ticker>> refs;
    for (int i = 0; i < 1000; ++i) refs.emplace_back(rt.CreateObject("t").AddComponent<Ticker>());
    for (auto _ : state) {
        uint32_t sum = 0;
        for (auto& r : refs) sum += r->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RefRead);

void BM_RawPointerRead(benchmark::State& state) {
    engine::Runtime rt;
    std::vector<Ticker*> ptrs;
    for (int i = 0; i < 1000; ++i) ptrs.push_back(rt.CreateObject("t").AddComponent<Ticker>());
    for (auto _ : state) {
        uint32_t sum = 0;
        for (auto* p : ptrs) sum += p->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RawPointerRead);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
