/*
 * Works out how large a sprite is and how to cut it for a sliced draw. PixelSize feeds both
 * WorldSize and SliceSprite. SliceSprite limits the borders to the sprite, turns them into
 * fractions of the drawn rectangle and of the sprite, and pairs the two grids piece by piece.
 */
#include "engine/render/Texture.h"
#include "engine/core/Types.h"

#include <algorithm>
#include <utility>

namespace engine {

void Texture::Describe(Schema<Texture>& s) {
    s.Field("path", &Texture::path).Field("width", &Texture::width).Field("height", &Texture::height);
}

void Sprite::Describe(Schema<Sprite>& s) {
    s.Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Field("border", &Sprite::border);
}

Vec2 Sprite::PixelSize() const {
    // Both sides must be positive; a rectangle with only one set also falls back to the whole
    // texture.
    if (rect.z > 0.f && rect.w > 0.f) return {rect.z, rect.w};
    if (Texture* t = texture.Get()) return {static_cast<float>(t->width), static_cast<float>(t->height)};
    return {0.f, 0.f};
}

Vec2 Sprite::WorldSize() const { return pixelsPerUnit > 0.f ? PixelSize() / pixelsPerUnit : Vec2(0.f); }

std::vector<SpriteSlice> SliceSprite(const Sprite& sprite, Vec2 size, float unitsPerPixel) {
    const Vec2 pixels = sprite.PixelSize();
    if (!(pixels.x > 0.f) || !(pixels.y > 0.f) || !(size.x > 0.f) || !(size.y > 0.f)) return {};
    // Borders in pixels, each at most the sprite's own size on its axis.
    const float left = std::clamp(sprite.border.x, 0.f, pixels.x), bottom = std::clamp(sprite.border.y, 0.f, pixels.y);
    // The left border has first claim: 10 pixels with borders 8 and 5 leave the right one 2.
    const float right = std::clamp(sprite.border.z, 0.f, pixels.x - left);
    const float top = std::clamp(sprite.border.w, 0.f, pixels.y - bottom);
    const float scale = unitsPerPixel > 0.f ? unitsPerPixel : 1.f;
    // Edge lengths in the drawn rectangle; a rectangle smaller than both borders shrinks them together.
    auto edges = [](float a, float b, float length) {
        // Borders 1 and 3 in a length of 2 give k = 0.5 and fractions 0.25 and 0.75, so the centre
        // has no width. The length is above zero because of the early return.
        const float sum = a + b;
        const float k = sum > length ? length / sum : 1.f;
        return std::pair{a * k / length, b * k / length};
    };
    const auto [x0, x1] = edges(left * scale, right * scale, size.x);
    const auto [y0, y1] = edges(bottom * scale, top * scale, size.y);
    const float xs[] = {0.f, x0, 1.f - x1, 1.f};
    const float ys[] = {0.f, y0, 1.f - y1, 1.f};
    // Taken from the unshrunk borders, so a squeezed corner still shows its whole part of the
    // sprite.
    const float us[] = {0.f, left / pixels.x, 1.f - right / pixels.x, 1.f};
    const float vs[] = {0.f, bottom / pixels.y, 1.f - top / pixels.y, 1.f};
    std::vector<SpriteSlice> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j])) continue;  // a zero border has no piece
            out.push_back({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
        }
    return out;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Texture, "Texture", engine::DataAsset)
ENGINE_REGISTER_TYPE(engine::Sprite, "Sprite", engine::DataAsset)
