// Images as assets: a texture (the file the window loads, and its size) and a sprite (a rectangle of a
// texture with a pivot, a scale to world units, and borders that a sliced draw keeps at their size).
//
// Registered types: "Texture", "Sprite".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class Texture : public DataAsset {
public:
    std::string path;  // authored: image file, relative to the content folder
    int32_t width = 0;
    int32_t height = 0;

    static void Describe(Schema<Texture>& s);
};

class Sprite : public DataAsset {
public:
    Ref<Texture> texture;
    Vec4 rect{0.f};          // x, y, width, height in pixels; zero size: the whole texture
    Vec2 pivot{0.5f, 0.5f};  // within the rectangle, 0..1
    float pixelsPerUnit = 100.f;
    Vec4 border{0.f};  // left, bottom, right, top in pixels

    // Width and height in pixels.
    Vec2 PixelSize() const;
    // Width and height in world units.
    Vec2 WorldSize() const;

    static void Describe(Schema<Sprite>& s);
};

// One piece of a sliced sprite: where it lies in the drawn rectangle and what part of the sprite it shows,
// both as fractions (0 to 1, from the bottom left) of their rectangles.
struct SpriteSlice {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
};

// The pieces of a sprite drawn sliced into a rectangle of `size`, where one border pixel is `unitsPerPixel`
// long: corners at their size, edges stretched along, the centre both ways; nine, fewer where a border is
// zero. Borders that do not fit the rectangle shrink together; none without a size.
std::vector<SpriteSlice> SliceSprite(const Sprite& sprite, Vec2 size, float unitsPerPixel);

}  // namespace engine
