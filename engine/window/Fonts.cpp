/*
 * Picks a Dear ImGui font for a requested pixel height and style, and rebuilds the atlas from the
 * sizes asked for so far. Get rounds the height to a bucket, notes a new bucket and style as
 * wanted, and returns the closest font already loaded. Build then loads the whole wanted set. It
 * clears the atlas first, so font pointers handed out earlier do not survive it.
 */
#include "engine/window/Fonts.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::window {

namespace {
// Latin, Latin-1 and Latin Extended, general punctuation and currency signs; large sizes keep to Latin-1
// and the currency signs, so the atlas stays small.
const ImWchar kRanges[] = {0x0020, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};
// Both tables are inclusive first and last pairs ended by a zero. The atlas keeps the pointer
// until it is built, so the arrays need static lifetime.
const ImWchar kLargeRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20A0, 0x20CF, 0};
constexpr int kLargeFrom = 48;

std::string FontFile(int style) {
    static const char* files[] = {"/DejaVuSans.ttf", "/DejaVuSans-Bold.ttf", "/DejaVuSans-Oblique.ttf",
                                  "/DejaVuSans-BoldOblique.ttf"};
    return std::string(TILLBROOK_FONT_DIR) + files[style & 3];
}
}  // namespace

// Rounds log2 to the nearest quarter: 20 pixels gives 4.32, then 4.25, so bucket 19, while 17
// falls to 16. Clamping first keeps zero and negative heights out of the logarithm.
int Fonts::Bucket(float pixels) {
    pixels = std::clamp(pixels, 6.f, 128.f);
    return static_cast<int>(std::lround(std::exp2(std::round(std::log2(pixels) * 4.f) / 4.f)));
}

ImFont* Fonts::Get(float pixels, bool bold, bool italic) {
    const int bucket = Bucket(pixels);
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    // Only the first request for a missing pair raises the flag, so a size that could not be
    // loaded does not ask for a rebuild every frame.
    if (!built_.count({bucket, style}) && wanted_.insert({bucket, style}).second) pending_ = true;
    ImFont* best = nullptr;
    int bestDistance = 1 << 30;
    for (auto& l : loaded_) {
        // The right style at another size before another style at this size.
        int d = std::abs(l.bucket - bucket) + (l.style == style ? 0 : 1000);
        if (d < bestDistance) {
            bestDistance = d;
            best = l.font;
        }
    }
    // Before any styled font is loaded this falls back to the atlas's first font, or null while
    // the atlas is empty.
    return best ? best : ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
}

void Fonts::Build() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    loaded_.clear();
    built_.clear();
    pending_ = false;
    bool present = true;
    // All four files or none: a single missing style sends every style to the built-in font.
    for (int style = 0; style < 4; ++style) present &= std::filesystem::exists(FontFile(style));
    if (!present) {
        if (!missingReported_)
            Log::Error(
                "Window: the DejaVu fonts are missing from '{}' (package fonts-dejavu-core); text uses "
                "the built-in font",
                TILLBROOK_FONT_DIR);
        missingReported_ = true;
        panel_ = atlas.AddFontDefault();
        return;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    panel_ = atlas.AddFontFromFileTTF(FontFile(0).c_str(), 15.f, &config, kRanges);
    for (auto& [bucket, style] : wanted_) {
        ImFont* f = atlas.AddFontFromFileTTF(FontFile(style).c_str(), static_cast<float>(bucket), &config,
                                             bucket >= kLargeFrom ? kLargeRanges : kRanges);
        if (!f) continue;
        loaded_.push_back({bucket, style, f});
        built_.insert({bucket, style});
    }
    atlas.Build();
}

}  // namespace engine::window
