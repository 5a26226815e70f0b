// The UI's part of the frame. Right after input sampling it lays out every canvas (layout groups, rect
// transforms, selectable tints), only where something changed, and routes each pointer: down, up, click, enter, exit,
// begin drag, drag and end drag go to the topmost element under the pointer that takes hits (highest root-canvas
// sorting order, then later in hierarchy order), skipping graphics that do not take hits or whose canvas groups let
// hits through. A press on the UI consumes the pointer, so the world does not see it until it is released. Before
// drawing it lays out again, so the window draws this frame's state.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Canvas;
class Graphic;

class EventSystem : public RuntimeService, public RuntimeSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;

    static EventSystem& Of(Runtime& runtime) { return runtime.Service<EventSystem>(); }
    // Of the current runtime, when it has one; does not create it.
    static EventSystem* Current();
    // Whether the pointer (finger id, or -1 for the mouse) was over a UI element at the last routing.
    static bool IsPointerOverUI(int pointerId = Input::kMousePointerId);

    // Pixels a pressed pointer moves before a drag begins.
    float dragThreshold = 10.f;

    int Order() const override { return SystemOrder::kUiPointerRouting; }
    void SampleInput() override;
    void Draw() override;

    // Lays out every canvas now: what moved, resized, changed its children, components or settings, and
    // everything that depends on it.
    void UpdateLayout();
    // Every hit under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen);
    // Every drawn graphic, bottom first.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Enabled root canvases, bottom first.
    std::vector<Canvas*> RootCanvasesInOrder() const;

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

private:
    struct PointerRecord {
        PointerEventData data;
        std::vector<Ref<SceneObject>> hovered;  // the entered objects, from the element up
        bool overUI = false;
    };

    struct Cache;

    void Route(const PointerState& pointer);
    void UpdateHover(PointerRecord& record, SceneObject* target);
    // Walks the canvases again when the scene graph or the canvases' order changed since the last walk.
    void Refresh() const;
    std::vector<Canvas*> SortRootCanvases() const;

    Runtime& runtime_;
    std::vector<Ref<Canvas>> canvases_;
    uint64_t canvasesChanged_ = 0;
    std::map<int, PointerRecord> pointers_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace engine::ui
