// The UI's fonts in Dear ImGui's atlas: DejaVu Sans, regular, bold, oblique and bold oblique, at the pixel
// sizes the UI asks for.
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
    ImFont* Get(float pixels, bool bold, bool italic = false);
    // The debug panels' font.
    ImFont* Panel() const { return panel_; }
    bool NeedsRebuild() const { return pending_; }
    // Rebuilds the atlas with every size in use (the OpenGL font texture is remade by the caller).
    void Build();
    // Sizes are kept in quarter-octave steps, so a slowly growing label does not grow the atlas.
    static int Bucket(float pixels);

private:
    // Bit 0 bold, bit 1 italic.
    struct Loaded {
        int bucket;
        int style;
        ImFont* font;
    };
    std::set<std::pair<int, int>> wanted_{{16, 0}, {16, 1}, {32, 0}, {32, 1}};
    std::set<std::pair<int, int>> built_;
    std::vector<Loaded> loaded_;
    ImFont* panel_ = nullptr;
    bool pending_ = true;
    bool missingReported_ = false;
};

}  // namespace engine::window
