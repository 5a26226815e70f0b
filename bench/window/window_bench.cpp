// One frame of the demo market in the window with Mesa's software renderer (llvmpipe under Xvfb): the
// whole frame (events, game step, drawing, present), with the sun's shadow map and without it, the time
// spent issuing the drawing, and the draw calls (the shadow pass included) beside the renderers they cover.
// Run it on a display: scripts/xvfb-test build/bench/window/window_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/window/Window.h"

namespace {

struct Market {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::Window> window;
    std::string error;

    Market() {
        const auto data =
            std::filesystem::temp_directory_path() / ("tillbrook-window-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        ::setenv("TILLBROOK_DATA_DIR", data.c_str(), 1);
        engine::Log::SetEcho(false);
        runtime = std::make_unique<engine::Runtime>();
        runtime->Service<engine::AssetDatabase>().LoadContent(TILLBROOK_SOURCE_CONTENT_DIR);
        window = engine::Window::Open(*runtime, engine::WindowOptions{}, error);
        if (!window) return;
        runtime->Service<engine::SceneLoader>().LoadScene(0);
        // Through the start-up splash and the loading scene into the market.
        for (int i = 0; i < 900 && !runtime->FindScene("Market1"); ++i) window->Frame(1.0 / 60.0);
        for (int i = 0; i < 60; ++i) window->Frame(1.0 / 60.0);
    }
};

Market& TheMarket() {
    static Market m;
    return m;
}

void BM_DrawDemoMarket(benchmark::State& state) {
    Market& m = TheMarket();
    if (!m.window) {
        state.SkipWithError(("no window: " + m.error).c_str());
        return;
    }
    auto& registry = engine::RenderRegistry::Of(*m.runtime);
    if (auto* sun = registry.MainDirectionalLight()) sun->shadows = state.range(0) != 0;
    double drawing = 0, frame = 0, events = 0, step = 0, scene = 0, ui = 0, present = 0;
    int drawCalls = 0, sceneCalls = 0, instances = 0;
    for (auto _ : state) {
        m.window->Frame(1.0 / 60.0);
        const auto& s = m.window->Stats();
        drawing += s.phaseMs[static_cast<size_t>(engine::window::FramePhase::Drawing)];
        for (double ms : s.phaseMs) frame += ms;
        frame += s.eventsMs + s.presentMs;
        events += s.eventsMs;
        step += s.stepMs;
        scene += s.sceneMs;
        ui += s.uiMs;
        present += s.presentMs;
        drawCalls = s.drawCalls;
        sceneCalls = s.sceneDrawCalls;
        instances = s.instances;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = drawing / n;
    // Where the frame goes: the game's step, issuing the scene (its shadow pass included) and the UI, and
    // the swap, which with a software renderer also waits for the rasterising still queued.
    state.counters["frame_ms"] = frame / n;
    state.counters["events_ms"] = events / n;
    state.counters["step_ms"] = step / n;
    state.counters["scene_ms"] = scene / n;
    state.counters["ui_ms"] = ui / n;
    state.counters["present_ms"] = present / n;
    state.counters["drawing_share"] = frame > 0 ? drawing / frame : 0;
    state.counters["draw_calls"] = drawCalls;
    state.counters["scene_draw_calls"] = sceneCalls;
    state.counters["scene_instances"] = instances;
    state.counters["renderers"] = static_cast<double>(registry.Renderers().size());
    state.counters["pixels"] = m.window->PixelWidth() * m.window->PixelHeight();
}
BENCHMARK(BM_DrawDemoMarket)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
