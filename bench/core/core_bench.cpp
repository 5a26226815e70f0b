// Engine dispatch overhead beside its bare equivalents: a frame of behaviours against a virtual-call loop,
// routines against a bare coroutine loop, component lookup against a scan by type id, event raise against a
// loop of functions, Ref reads against raw pointers, and destroy at two sizes (linear when the per-object
// times match).
#include <benchmark/benchmark.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "bench/Ratios.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

// Outside an anonymous namespace and with two overriders, so the compiler cannot prove the call's target.
namespace BenchCore {
// The bare counterpart of a behaviour: one virtual call that changes one number.
struct Work {
    virtual ~Work() = default;
    virtual void Tick() = 0;
    uint32_t value = 1;
};
// The same arithmetic as Ticker::Update, so the dispatch ratio compares the way the call is made
// and not the work inside it. Unsigned overflow wraps, so the value can run on for any number of
// frames.
struct Lcg : Work {
    void Tick() override { value = value * 1664525u + 1013904223u; }
};
// Exists to be the second overrider; the frame benchmark has no counterpart for it.
struct Xorshift : Work {
    void Tick() override { value ^= value << 13; }
};

class Ticker : public engine::Behaviour {
public:
    uint32_t value = 1;

protected:
    void Update() override { value = value * 1664525u + 1013904223u; }
};

// A behaviour with one long routine, and one that listens to a shared event from its creation to its end.
class LongWaiter : public engine::Behaviour {
protected:
    // The wait of a million seconds is far longer than the single 1/60 s frame an object lives
    // through, so the routine is still suspended when its object is destroyed.
    void OnEnable() override { StartRoutine(Wait()); }

private:
    engine::Routine Wait() { co_await engine::Seconds{1e6}; }
};
class Hearer : public engine::Behaviour {
public:
    // One event for all the Hearers, so that destroying n of them means n removals from a list
    // that starts out n long. A removal that searched the whole list would show up as quadratic
    // time.
    static inline engine::Event<int> Shared;
    void OnValue(int) {}

protected:
    // Paired with the Remove in OnDestroy. Without it, handlers of destroyed objects would pile up
    // from one iteration to the next.
    void Awake() override { Shared.Add(this, &Hearer::OnValue); }
    void OnDestroy() override { Shared.Remove(this, &Hearer::OnValue); }
};

// Components for the lookups: the one looked for is last of eight.
template <int N>
class Part : public engine::Component {};
class Wanted : public engine::Component {};
}  // namespace BenchCore

// The scan benchmark gets its type ids from TypeRegistry, so each component type is registered
// under a name of its own.
ENGINE_REGISTER_TYPE(BenchCore::Part<0>, "Bench.Core.Part0", engine::Component)
ENGINE_REGISTER_TYPE(BenchCore::Part<1>, "Bench.Core.Part1", engine::Component)
ENGINE_REGISTER_TYPE(BenchCore::Part<2>, "Bench.Core.Part2", engine::Component)
ENGINE_REGISTER_TYPE(BenchCore::Part<3>, "Bench.Core.Part3", engine::Component)
ENGINE_REGISTER_TYPE(BenchCore::Part<4>, "Bench.Core.Part4", engine::Component)
ENGINE_REGISTER_TYPE(BenchCore::Part<5>, "Bench.Core.Part5", engine::Component)
ENGINE_REGISTER_TYPE(BenchCore::Part<6>, "Bench.Core.Part6", engine::Component)
ENGINE_REGISTER_TYPE(BenchCore::Wanted, "Bench.Core.Wanted", engine::Component)

namespace {

using namespace BenchCore;

// Objects, calls or routines per frame; both sides of a ratio use it, so their times per iteration
// can be compared directly.
constexpr int kCount = 10000;

void BM_FrameOfBehaviours(benchmark::State& state) {
    engine::Runtime rt;
    auto& root = rt.CreateObject("root");
    for (int i = 0; i < kCount; ++i) rt.CreateObject("t", &root.GetTransform()).AddComponent<Ticker>();
    // One frame before the timing starts, so that work done once for new objects stays out of the
    // measurement.
    rt.Step(0);
    for (auto _ : state) rt.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameOfBehaviours);

void BM_VirtualCallLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Work>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<Lcg>());
    // Puts a second concrete type in the list, so the calls do not all have one possible target.
    items.push_back(std::make_unique<Xorshift>());
    for (auto _ : state) {
        for (auto& w : items) {
            Work* p = w.get();
            benchmark::DoNotOptimize(p);  // an opaque pointer: the call goes through the vtable
            p->Tick();
        }
        // Makes the compiler treat the changed values as read, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VirtualCallLoop);

// Its routine never ends: it waits for the next frame again each time it is resumed, so the number
// of waiting routines stays the same through the run.
class Waiter : public engine::Behaviour {
public:
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    engine::Runtime rt;
    auto* w = rt.CreateObject("w").AddComponent<Waiter>();
    // All the routines run on one behaviour, which keeps the cost of many objects out of the
    // figure.
    for (int i = 0; i < kCount; ++i) w->StartRoutine(w->Loop());
    for (auto _ : state) rt.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResumeWaitingRoutines);

// The least a coroutine resume costs: a handle per routine, resumed once a frame, with nothing scheduled.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Creating the coroutine runs none of its body; the first increment happens at the first
        // resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A plain handle with no destructor behind it: the coroutine frame outlives the BareTask, and
    // whoever keeps the handle has to destroy it.
    std::coroutine_handle<promise_type> handle;
};

// The frame stores only the pointer, so the counter has to outlive every resume.
BareTask BareLoop(uint32_t* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

void BM_ResumeBareCoroutines(benchmark::State& state) {
    uint32_t counter = 0;
    std::vector<std::coroutine_handle<>> handles;
    for (int i = 0; i < kCount; ++i) handles.push_back(BareLoop(&counter).handle);
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::DoNotOptimize(counter);
    }
    // The loops never return, so this is the only place their frames are freed.
    for (auto h : handles) h.destroy();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResumeBareCoroutines);

// Wanted is added last, so a scan in component order passes the seven Parts before reaching it.
// Both lookup benchmarks use this object.
engine::SceneObject& MakeCrowdedObject(engine::Runtime& rt) {
    auto& o = rt.CreateObject("crowded");
    o.AddComponent<Part<0>>();
    o.AddComponent<Part<1>>();
    o.AddComponent<Part<2>>();
    o.AddComponent<Part<3>>();
    o.AddComponent<Part<4>>();
    o.AddComponent<Part<5>>();
    o.AddComponent<Part<6>>();
    o.AddComponent<Wanted>();
    return o;
}

void BM_GetComponent(benchmark::State& state) {
    engine::Runtime rt;
    auto& o = MakeCrowdedObject(rt);
    for (auto _ : state) {
        auto* found = o.GetComponent<Wanted>();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetComponent);

// What a lookup by type id cannot beat: the object's components beside their registered types, compared by
// pointer.
void BM_ScanByTypeId(benchmark::State& state) {
    engine::Runtime rt;
    auto& o = MakeCrowdedObject(rt);
    std::vector<std::pair<const engine::TypeInfo*, engine::Component*>> typed;
    // Collected before the timing, so the loop compares ready pointers and does no registry
    // lookup.
    for (auto& c : o.Components()) typed.emplace_back(engine::TypeRegistry::Of(*c), c.get());
    const engine::TypeInfo* wanted = engine::TypeRegistry::Of<Wanted>();
    for (auto _ : state) {
        // Hides the pointer's value from the compiler, which could otherwise work out the search
        // once and reuse the result.
        benchmark::DoNotOptimize(wanted);
        engine::Component* found = nullptr;
        // The destroying check runs only when the type matches, so a pass here makes eight
        // comparisons and one check.
        for (auto& [type, c] : typed)
            if (type == wanted && !c->IsDestroying()) {
                found = c;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScanByTypeId);

class Listener : public engine::Behaviour {
public:
    uint32_t sum = 0;
    // Adding as unsigned lets the sum wrap over a long run, where a signed sum would overflow.
    void OnValue(int v) { sum += static_cast<uint32_t>(v); }
};

void BM_EventRaise(benchmark::State& state) {
    engine::Runtime rt;
    engine::Event<int> event;
    std::vector<Listener*> listeners;
    for (int i = 0; i < 100; ++i) {
        listeners.push_back(rt.CreateObject("l").AddComponent<Listener>());
        event.Add(listeners.back(), &Listener::OnValue);
    }
    for (auto _ : state) event.Invoke(1);
    benchmark::DoNotOptimize(listeners[0]->sum);
    // Counts handler calls and not raises: one raise with 100 listeners is 100 items.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventRaise);

void BM_FunctionLoop(benchmark::State& state) {
    engine::Runtime rt;
    std::vector<std::function<void(int)>> handlers;
    std::vector<Listener*> listeners;
    for (int i = 0; i < 100; ++i) {
        Listener* l = rt.CreateObject("l").AddComponent<Listener>();
        listeners.push_back(l);
        // Calls the same OnValue on the same kind of listener as the event does, leaving the
        // event's own bookkeeping as the difference.
        handlers.emplace_back([l](int v) { l->OnValue(v); });
    }
    for (auto _ : state)
        for (auto& h : handlers) h(1);
    benchmark::DoNotOptimize(listeners[0]->sum);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FunctionLoop);

// Reads through a Ref 1,000 times per pass. No frame is stepped, so every Ticker still holds 1 and
// each sum is 1,000.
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

// The objects are created in the same way and number as in BM_RefRead, so the two loops differ in
// how they reach the value.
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

// Destroys n roots, or n children of one parent, in one frame; the creation is outside the timing.
void BM_DestroyObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool children = state.range(1) != 0;
    engine::Runtime rt;
    std::vector<engine::SceneObject*> made(static_cast<size_t>(n));
    // Made in both modes and kept through all iterations, so the runs with roots have this one
    // extra object as well.
    auto& parent = rt.CreateObject("parent");
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& o : made) o = &rt.CreateObject("o", children ? &parent.GetTransform() : nullptr);
        state.ResumeTiming();
        // Both the requests and the frame that carries them out are timed, since the cost may fall
        // in either.
        for (auto* o : made) rt.Destroy(o);
        rt.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// The argument names become part of the benchmark's name, as in
// "BM_DestroyObjects/n:1000/children:0". The strings in main have to match that form exactly.
BENCHMARK(BM_DestroyObjects)
    ->ArgNames({"n", "children"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// Destroys n objects in one frame that each run a routine (kind 0) or listen to one shared event (kind 1).
void BM_DestroyBusyObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool handlers = state.range(1) != 0;
    engine::Runtime rt;
    std::vector<engine::SceneObject*> made(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        // The objects are all roots, so the figures differ from BM_DestroyObjects by what the
        // component adds.
        for (auto& o : made) {
            o = &rt.CreateObject("o");
            if (handlers)
                o->AddComponent<Hearer>();
            else
                o->AddComponent<LongWaiter>();
        }
        state.ResumeTiming();
        for (auto* o : made) rt.Destroy(o);
        rt.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// The two sizes are a factor of ten apart for each kind, as the ratios in main expect.
BENCHMARK(BM_DestroyBusyObjects)
    ->ArgNames({"n", "handlers"})
    ->Args({4000, 0})
    ->Args({40000, 0})
    ->Args({4000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& r) {
        // The ratio divides times per iteration, not per item, which works because both sides
        // handle kCount items in each pass.
        r.PrintRatio("dispatch", "BM_FrameOfBehaviours", "BM_VirtualCallLoop", "<= 1.25x");
        r.PrintRatio("routines", "BM_ResumeWaitingRoutines", "BM_ResumeBareCoroutines");
        r.PrintRatio("GetComponent", "BM_GetComponent", "BM_ScanByTypeId", "<= 2x");
        r.PrintRatio("event raise", "BM_EventRaise", "BM_FunctionLoop");
        r.PrintRatio("Ref read", "BM_RefRead", "BM_RawPointerRead");
        // Ten times the objects: 10x the time when linear.
        r.PrintRatio("destroy roots, 10x objects", "BM_DestroyObjects/n:10000/children:0",
                     "BM_DestroyObjects/n:1000/children:0", "~10x");
        r.PrintRatio("destroy children, 10x objects", "BM_DestroyObjects/n:10000/children:1",
                     "BM_DestroyObjects/n:1000/children:1", "~10x");
        // The same past the caches, where 1,000 objects fit and 10,000 do not.
        r.PrintRatio("destroy roots, 10x objects again", "BM_DestroyObjects/n:100000/children:0",
                     "BM_DestroyObjects/n:10000/children:0", "~10x");
        // The goal follows from whole-frame times: 2 ms for 10,000 objects and 20 ms for 100,000
        // print as 10.000x, while quadratic work would come out near 100x.
        r.PrintRatio("destroy children, 10x objects again", "BM_DestroyObjects/n:100000/children:1",
                     "BM_DestroyObjects/n:10000/children:1", "~10x");
        r.PrintRatio("destroy routine runners, 10x objects", "BM_DestroyBusyObjects/n:40000/handlers:0",
                     "BM_DestroyBusyObjects/n:4000/handlers:0", "~10x");
        r.PrintRatio("destroy event listeners, 10x objects", "BM_DestroyBusyObjects/n:40000/handlers:1",
                     "BM_DestroyBusyObjects/n:4000/handlers:1", "~10x");
    });
}
