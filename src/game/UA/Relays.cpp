/*
 * Binds the relay assets to the schema, so that authored data can set their fields and authored
 * events can call their request methods by name. The requests themselves are short inline methods
 * that raise an event for the subscribers. The one piece of real logic here supplies a texture for
 * a property that has none, through a placeholder shared by all properties.
 */
#include "src/game/UA/Relays.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::UA {

void ScreenUAData::Describe(engine::Schema<ScreenUAData>& s) {
    s.Method("RequestShow", &ScreenUAData::RequestShow).Method("RequestHide", &ScreenUAData::RequestHide);
}

void OutlineUAEvent::Describe(engine::Schema<OutlineUAEvent>& s) {
    s.Field("outlineColor", &OutlineUAEvent::outlineColor)
        .Method("RequestChangeColor", &OutlineUAEvent::RequestChangeColor);
}

// The size limits are exposed as data only: ChangeSize hands on the value it receives without
// clamping it to them.
void StickmanUAData::Describe(engine::Schema<StickmanUAData>& s) {
    s.Field("minSize", &StickmanUAData::minSize)
        .Field("maxSize", &StickmanUAData::maxSize)
        .Field("animationID", &StickmanUAData::animationID)
        .Method("ChangeSize", &StickmanUAData::ChangeSize)
        .Method("ToggleAppearance", &StickmanUAData::ToggleAppearance)
        .Method("ChangeWalkAnim", &StickmanUAData::ChangeWalkAnim);
}

}  // namespace Quenlo::Tillbrook::UA

namespace Quenlo::Tillbrook {

void ObjectUAEvent::Describe(engine::Schema<ObjectUAEvent>& s) {
    s.Method("RequestToggle", &ObjectUAEvent::RequestToggle);
}

// The own texture is looked up on each call, so setting one later takes over from the placeholder
// at once. The result can still be null, when there is neither a texture nor a current runtime to
// create the placeholder in.
engine::Texture* TextureProperty::Texture() const {
    if (engine::Texture* t = texture.Get()) return t;
    // nullTexture is static, which is why a const method may fill it and why one creation serves
    // every property.
    if (!nullTexture)
        if (auto* runtime = engine::Runtime::CurrentOrNull()) {
            auto* placeholder = runtime->CreateAsset<engine::Texture>("nullTexture");
            placeholder->width = 32;
            placeholder->height = 32;
            nullTexture.Reset(placeholder);
        }
    return nullTexture.Get();
}

void TextureProperty::Describe(engine::Schema<TextureProperty>& s) {
    s.Field("propertyName", &TextureProperty::propertyName).Field("texture", &TextureProperty::texture);
}

void TextureUAEvent::Describe(engine::Schema<TextureUAEvent>& s) {
    s.Field("textureProperty", &TextureUAEvent::textureProperty)
        .Method("RequestChangeTexture", &TextureUAEvent::RequestChangeTexture);
}

void CameraUAEvent::Describe(engine::Schema<CameraUAEvent>& s) {
    s.Method("RequestToggle", &CameraUAEvent::RequestToggle);
}

// Only the initial colour is described. RequestChangeColor and UpdateUser are not bound as
// methods, so they are called from code and not by name from authored events.
void ColorPickerUserEvent::Describe(engine::Schema<ColorPickerUserEvent>& s) {
    s.Field("initialColor", &ColorPickerUserEvent::initialColor);
}

}  // namespace Quenlo::Tillbrook

// Each string repeats the type's full namespace with dots. TextureProperty is not registered,
// being a plain struct held inside TextureUAEvent and not an asset of its own.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UA::ScreenUAData, "Quenlo.Tillbrook.UA.ScreenUAData", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UA::OutlineUAEvent, "Quenlo.Tillbrook.UA.OutlineUAEvent", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UA::StickmanUAData, "Quenlo.Tillbrook.UA.StickmanUAData", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ObjectUAEvent, "Quenlo.Tillbrook.ObjectUAEvent", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::TextureUAEvent, "Quenlo.Tillbrook.TextureUAEvent", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::CameraUAEvent, "Quenlo.Tillbrook.CameraUAEvent", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ColorPickerUserEvent, "Quenlo.Tillbrook.ColorPickerUserEvent",
                     engine::DataAsset)
