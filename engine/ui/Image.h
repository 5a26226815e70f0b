// An image: a sprite drawn in its rectangle, tinted by its colour, optionally filled only in part
// (a bar or a radial sweep, by the fill amount from 0 to 1).
//
// Registered types: "UI.Image".
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

inline EnumNames<ImageType> DescribeEnum(ImageType) {
    return {{ImageType::Simple, "Simple"},
            {ImageType::Sliced, "Sliced"},
            {ImageType::Tiled, "Tiled"},
            {ImageType::Filled, "Filled"}};
}
inline EnumNames<FillMethod> DescribeEnum(FillMethod) {
    return {{FillMethod::Horizontal, "Horizontal"},
            {FillMethod::Vertical, "Vertical"},
            {FillMethod::Radial90, "Radial90"},
            {FillMethod::Radial180, "Radial180"},
            {FillMethod::Radial360, "Radial360"}};
}

class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge (or corner) the fill starts from
    bool fillClockwise = true;

    static void Describe(Schema<Image>& s);

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is ignored.
    void SetFillAmount(float amount);

protected:
    void Awake() override;

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine::ui
