// Relay assets of the capture tools: each carries one kind of request (show a screen, toggle objects,
// recolour an outline, change a texture, switch a camera, change the stick figure, recolour an object) from
// whoever asks to the scene components subscribed to it. They live for the run; every request is carried
// out synchronously, in subscription order.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"

namespace Quenlo::Tillbrook::UA {

class ScreenUAData : public engine::DataAsset {
public:
    engine::Event<> OnRequestToShow;
    engine::Event<> OnRequestToHide;
    void RequestShow() { OnRequestToShow.Invoke(); }
    void RequestHide() { OnRequestToHide.Invoke(); }
    static void Describe(engine::Schema<ScreenUAData>& s);
};

class OutlineUAEvent : public engine::DataAsset {
public:
    engine::Color outlineColor = engine::Color::White();
    engine::Event<OutlineUAEvent*> OnChangeColor;
    const engine::Color& OutlineColor() const { return outlineColor; }
    void RequestChangeColor() { OnChangeColor.Invoke(this); }
    static void Describe(engine::Schema<OutlineUAEvent>& s);
};

class StickmanUAData : public engine::DataAsset {
public:
    float minSize = 0.5f;
    float maxSize = 2.f;
    int32_t animationID = 0;
    engine::Event<float> OnChangedSize;
    engine::Event<bool> OnToggled;
    engine::Event<int32_t> OnChangedWalkAnimation;

    float MinSize() const { return minSize; }
    void SetMinSize(float v) { minSize = v; }
    float MaxSize() const { return maxSize; }
    void SetMaxSize(float v) { maxSize = v; }
    int32_t AnimationID() const { return animationID; }
    void SetAnimationID(int32_t v) { animationID = v; }

    void ChangeSize(float size) { OnChangedSize.Invoke(size); }
    void ToggleAppearance(bool value) { OnToggled.Invoke(value); }
    void ChangeWalkAnim(int32_t id) { OnChangedWalkAnimation.Invoke(id); }
    static void Describe(engine::Schema<StickmanUAData>& s);
};

}  // namespace Quenlo::Tillbrook::UA

namespace Quenlo::Tillbrook {

class ObjectUAEvent : public engine::DataAsset {
public:
    engine::Event<bool> OnToggle;
    void RequestToggle(bool value) { OnToggle.Invoke(value); }
    static void Describe(engine::Schema<ObjectUAEvent>& s);
};

struct TextureProperty {
    std::string propertyName;
    engine::Ref<engine::Texture> texture;
    // The shared placeholder for a property without a texture, made on first need.
    static inline engine::Ref<engine::Texture> nullTexture;
    // `texture` when set, else the placeholder (32 x 32).
    engine::Texture* Texture() const;
    static void Describe(engine::Schema<TextureProperty>& s);
};

class TextureUAEvent : public engine::DataAsset {
public:
    TextureProperty textureProperty;
    engine::Event<TextureProperty> OnRequestChangeTexture;
    void RequestChangeTexture() { OnRequestChangeTexture.Invoke(textureProperty); }
    static void Describe(engine::Schema<TextureUAEvent>& s);
};

class CameraUAEvent : public engine::DataAsset {
public:
    engine::Event<bool> OnRequestToggle;
    void RequestToggle(bool value) { OnRequestToggle.Invoke(value); }
    static void Describe(engine::Schema<CameraUAEvent>& s);
};

class ColorPickerUserEvent : public engine::DataAsset {
public:
    engine::Color initialColor = engine::Color::White();
    engine::Event<ColorPickerUserEvent*, engine::Color> OnRequestChangeColor;
    engine::Event<engine::Color> OnUpdateUserColor;

    const engine::Color& InitialColor() const { return initialColor; }
    void SetInitialColor(const engine::Color& c) { initialColor = c; }
    void RequestChangeColor(engine::Color c) { OnRequestChangeColor.Invoke(this, c); }
    void UpdateUser(engine::Color c) { OnUpdateUserColor.Invoke(c); }
    static void Describe(engine::Schema<ColorPickerUserEvent>& s);
};

}  // namespace Quenlo::Tillbrook
