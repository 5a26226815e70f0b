#include "engine/render/Texture.h"

namespace engine {

void Texture::Describe(Schema<Texture>& s) {
    s.Field("path", &Texture::path).Field("width", &Texture::width).Field("height", &Texture::height);
}

void Sprite::Describe(Schema<Sprite>& s) {
    s.Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

Vec2 Sprite::PixelSize() const {
    if (rect.z > 0.f && rect.w > 0.f) return {rect.z, rect.w};
    if (Texture* t = texture.Get()) return {static_cast<float>(t->width), static_cast<float>(t->height)};
    return {0.f, 0.f};
}

Vec2 Sprite::WorldSize() const { return pixelsPerUnit > 0.f ? PixelSize() / pixelsPerUnit : Vec2(0.f); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Texture, "Texture", engine::DataAsset)
ENGINE_REGISTER_TYPE(engine::Sprite, "Sprite", engine::DataAsset)
