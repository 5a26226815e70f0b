// The UI's fonts in Dear ImGui's atlas: DejaVu Sans, regular and bold, at the pixel sizes the UI asks for.
// A size not yet in the atlas is drawn scaled from the nearest one this frame and added at the next
// rebuild, which the window runs between frames.
#pragma once

#include <set>
#include <utility>
#include <vector>

struct ImFont;

namespace engine::window {

class Fonts {
public:
    // The font for text of `pixels` height; records the size for the next rebuild when it is missing.
    ImFont* Get(float pixels, bool bold);
    // The debug panels' font.
    ImFont* Panel() const { return panel_; }
    bool NeedsRebuild() const { return pending_; }
    // Rebuilds the atlas with every size in use (the OpenGL font texture is remade by the caller).
    void Build();
    // Sizes are kept in quarter-octave steps, so a slowly growing label does not grow the atlas.
    static int Bucket(float pixels);

private:
    struct Loaded {
        int bucket;
        bool bold;
        ImFont* font;
    };
    std::set<std::pair<int, bool>> wanted_{{16, false}, {16, true}, {32, false}, {32, true}};
    std::set<std::pair<int, bool>> built_;
    std::vector<Loaded> loaded_;
    ImFont* panel_ = nullptr;
    bool pending_ = true;
    bool missingReported_ = false;
};

}  // namespace engine::window
