/*
 * Describes an image's settings by name and keeps its fill amount between 0 and 1.
 */
#include "engine/ui/Image.h"
#include "engine/core/Types.h"

#include <cmath>

ENGINE_REGISTER_TYPE(engine::ui::Image, "UI.Image", engine::ui::Graphic)

namespace engine::ui {

void Image::Describe(Schema<Image>& s) {
    s.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount_);
}

void Image::Awake() {
    Graphic::Awake();
    // The schema binds the member directly, bypassing the setter, so the value is clamped here;
    // NaN or infinity becomes 1.
    SetFillAmount(std::isfinite(fillAmount_) ? fillAmount_ : 1.f);
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount_ = Clamp01(amount);
}

}  // namespace engine::ui
