// An inverted mask: an image drawn with a copy of its material whose stencil test passes only where the
// stencil differs. The copy is made once per base material and freed with the image.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Quenlo::Tillbrook {

class MaskUi : public engine::ui::Image {
public:
    static constexpr int32_t NotEqualStencil = 6;

    engine::Material* MaterialForRendering() override;

protected:
    void OnDestroy() override;

private:
    void FreeCopy();

    engine::Ref<engine::Material> copy;
    // The material the copy was made from (none: the UI's default).
    engine::Ref<engine::Material> copiedFrom;
    bool hasCopy = false;
};

}  // namespace Quenlo::Tillbrook
