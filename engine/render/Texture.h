// Images as assets: a texture (the file the window loads, and its size) and a sprite (a rectangle of a
// texture with a pivot and a scale to world units).
//
// Registered types: "Texture", "Sprite".
#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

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

    // Width and height in pixels.
    Vec2 PixelSize() const;
    // Width and height in world units.
    Vec2 WorldSize() const;

    static void Describe(Schema<Sprite>& s);
};

}  // namespace engine
