// Draws the runtime's canvases through a Dear ImGui draw list, in the order the event system routes them:
// images (colour, sprite, fill), text (alignment, wrapping by the font, rich-text colour, size, bold and
// italic, inline sprites), RectMask2D as clip rectangles, Mask through the stencil, canvas-group opacity.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/window/Fonts.h"
#include "engine/window/GpuResources.h"

struct ImDrawList;

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class EventSystem;
class Graphic;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::window {

class UiDrawer {
public:
    UiDrawer(GpuResources& gpu, Fonts& fonts) : gpu_(gpu), fonts_(fonts) {}

    // Screen pixels (origin bottom left) of a drawable `height` high map to the list's units by `scale`.
    void Draw(ImDrawList& list, ui::EventSystem& events, float height, Vec2 scale);
    // Elements drawn in the last Draw.
    int Elements() const { return elements_; }

    // How a graphic meets the stencil: test against `ref` with `compare` (an engine StencilCompare), and
    // raise or lower the value where it draws.
    struct StencilState {
        int compare = 8;
        int ref = 0;
        int write = 0;  // +1, -1 or 0
        bool color = true;
        bool operator==(const StencilState&) const = default;
    };

private:
    using Quad = std::array<Vec2, 4>;  // list units: bottom left, top left, top right, bottom right
    struct OpenMask {
        Ref<SceneObject> owner;
        Quad quad;
        int level;
    };
    bool CornersOf(const ui::Graphic& g, Quad& quad) const;
    void DrawImage(const ui::Image& image, const Quad& quad);
    void DrawText(const ui::Text& text, const Quad& quad);
    void DrawFilledQuad(const Quad& quad, unsigned color);
    void SetStencil(const StencilState& state);
    void CloseMasksNotAbove(const SceneObject& element);

    GpuResources& gpu_;
    Fonts& fonts_;
    ImDrawList* list_ = nullptr;
    float height_ = 0;
    Vec2 scale_{1.f};
    std::vector<OpenMask> masks_;
    std::deque<StencilState> states_;  // the callbacks point into it until the list is drawn
    StencilState current_;
    int elements_ = 0;
};

}  // namespace engine::window
