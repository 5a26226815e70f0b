// The UI's share of a frame over a 300-element HUD (a bar, a list of rows with buttons, a grid of cells, and
// loose panels, in layout groups, on an overlay canvas) with the mouse resting on a button: unchanged, one
// label's text changed, one list item resized, the mouse moving, and an object outside the UI toggled (the
// scene graph changes shape). Each frame is a whole runtime step; the same runtime without the HUD is the
// baseline, so "UI per frame" is the difference. The frame lays out twice (after input and before drawing)
// and routes the mouse once; one layout pass and one raycast are also timed alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/Ratios.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int kElements = 300;
constexpr double kStep = 1.0 / 60.0;

struct Hud {
    Runtime rt;
    SceneObject* world = nullptr;  // outside the UI
    Text* label = nullptr;
    RectTransform* item = nullptr;
    Vec2 button{0.f};  // screen point of a button's centre
    int elements = 0;

    RectTransform& Element(const std::string& name, Transform& parent, Vec2 size) {
        auto& o = rt.CreateObject(name, &parent);
        auto* r = o.AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        ++elements;
        return *r;
    }
    RectTransform& Labelled(const std::string& name, Transform& parent, Vec2 size) {
        auto& r = Element(name, parent, size);
        r.Owner().AddComponent<Image>();
        auto& text = Element(name + ".Label", r.GetTransform(), size);
        label = text.Owner().AddComponent<Text>();
        label->text = name;
        return r;
    }

    explicit Hud(bool withUi) {
        world = &rt.CreateObject("World");
        rt.CreateObject("Prop", &world->GetTransform());
        Input::Current();
        if (!withUi) return;
        auto& canvasObject = rt.CreateObject("Hud");
        canvasObject.AddComponent<Canvas>();
        ++elements;
        Transform& canvas = canvasObject.GetTransform();

        auto& bar = Element("Bar", canvas, {1000, 120});
        bar.SetAnchoredPosition({0, 860});
        bar.Owner().AddComponent<HorizontalLayoutGroup>()->spacing = 10;
        for (int i = 0; i < 10; ++i) Labelled("Stat" + std::to_string(i), bar.GetTransform(), {90, 100});

        auto& list = Element("List", canvas, {500, 1400});
        list.SetAnchoredPosition({-280, -100});
        auto* column = list.Owner().AddComponent<VerticalLayoutGroup>();
        column->spacing = 6;
        column->childControlWidth = column->childForceExpandWidth = true;
        for (int i = 0; i < 20; ++i) {
            auto& row = Element("Row" + std::to_string(i), list.GetTransform(), {500, 64});
            row.Owner().AddComponent<HorizontalLayoutGroup>()->spacing = 8;
            Element("Icon", row.GetTransform(), {64, 64}).Owner().AddComponent<Image>();
            Labelled("Name", row.GetTransform(), {260, 64});
            auto& buy = Element("Buy", row.GetTransform(), {140, 64});
            buy.Owner().AddComponent<Image>();
            buy.Owner().AddComponent<Button>();
            if (i == 10) item = &row;
        }

        auto& grid = Element("Grid", canvas, {480, 1400});
        grid.SetAnchoredPosition({290, -100});
        auto* cells = grid.Owner().AddComponent<GridLayoutGroup>();
        cells->cellSize = {110, 110};
        cells->spacing = {10, 10};
        for (int i = 0; i < 40; ++i) Labelled("Cell" + std::to_string(i), grid.GetTransform(), {110, 110});

        for (int i = 0; elements < kElements; ++i) {
            auto& panel = Element("Panel" + std::to_string(i), canvas, {40, 40});
            panel.SetAnchoredPosition({-500.f + 45.f * static_cast<float>(i % 22), -900.f});
            panel.Owner().AddComponent<Image>();
        }

        rt.Step(kStep);
        // The mouse rests on the middle row's button.
        auto* buyButton = item->GetTransform().Child(2)->Owner().GetComponent<RectTransform>();
        button = buyButton->ScreenRect().Center();
        Input::Current().Driver().MoveMouse(button);
        rt.Step(kStep);
    }
};

enum Change { kUnchanged, kTextChanged, kItemResized, kPointerMoving, kWorldChanged };

void BM_EmptyFrame(benchmark::State& state) {
    Hud hud(false);
    for (auto _ : state) hud.rt.Step(kStep);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_HudFrame(benchmark::State& state) {
    auto hud = std::make_unique<Hud>(true);
    if (hud->elements != kElements) {
        state.SkipWithError("the HUD does not have 300 elements");
        return;
    }
    const auto change = static_cast<Change>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        switch (change) {
            case kUnchanged:
                break;
            case kTextChanged:
                hud->label->text = "Cell " + std::to_string(frame);
                break;
            case kItemResized:
                hud->item->SetSizeDelta({500, frame % 2 ? 70.f : 64.f});
                break;
            case kPointerMoving:
                Input::Current().Driver().MoveMouse(hud->button + Vec2(static_cast<float>(frame % 200), 0.f));
                break;
            case kWorldChanged:
                hud->world->GetTransform().Child(0)->Owner().SetActive(frame % 2 == 0);
                break;
        }
        hud->rt.Step(kStep);
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_HudFrame)
    ->ArgName("change")
    ->Arg(kUnchanged)
    ->Arg(kTextChanged)
    ->Arg(kItemResized)
    ->Arg(kPointerMoving)
    ->Arg(kWorldChanged)
    ->Unit(benchmark::kMicrosecond);

// The two halves of the UI's frame alone, unchanged: one layout pass, and one raycast at the mouse.
void BM_HudLayoutPass(benchmark::State& state) {
    auto hud = std::make_unique<Hud>(true);
    auto& events = EventSystem::Of(hud->rt);
    for (auto _ : state) events.UpdateLayout();
}
BENCHMARK(BM_HudLayoutPass)->Unit(benchmark::kMicrosecond);

void BM_HudRaycast(benchmark::State& state) {
    auto hud = std::make_unique<Hud>(true);
    auto& events = EventSystem::Of(hud->rt);
    for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAll(hud->button));
}
BENCHMARK(BM_HudRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& r) {
        const double empty = r.Median("BM_EmptyFrame");
        const char* names[] = {"unchanged", "one text changed", "one item resized", "pointer moving", "world changed"};
        for (int i = 0; i <= kWorldChanged; ++i) {
            const double t = r.Median("BM_HudFrame/change:" + std::to_string(i));
            if (t <= 0 || empty <= 0) continue;
            std::printf("UI per frame, %s: %.4f ms (frame %.4f ms less empty frame %.4f ms)%s\n", names[i],
                        (t - empty) / 1000.0, t / 1000.0, empty / 1000.0, i == kUnchanged ? "  goal <= 0.05 ms" : "");
        }
        if (double t = r.Median("BM_HudLayoutPass"); t > 0)
            std::printf("UI layout pass, unchanged: %.4f ms\n", t / 1000.0);
        if (double t = r.Median("BM_HudRaycast"); t > 0) std::printf("UI raycast at the mouse: %.4f ms\n", t / 1000.0);
    });
}
