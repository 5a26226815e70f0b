/*
 * Draws the image with its own material copy, so the stencil change never reaches the shared base;
 * the copy is kept until the base changes.
 */
#include "src/game/MaskUi.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

engine::Material* MaskUi::MaterialForRendering() {
    engine::Material* base = Image::MaterialForRendering();
    // Both sides may be null: without a base material, the UI/Default copy is reused in the same
    // way.
    if (hasCopy && copy && copiedFrom.Get() == base) return copy.Get();
    FreeCopy();
    engine::Material* made = nullptr;
    if (base) {
        made = base->Copy();
    } else {
        made = GetRuntime().CreateAsset<engine::Material>("MaskUi");
        made->shader = "UI/Default";
    }
    made->SetInt("_StencilComp", NotEqualStencil);
    copy.Reset(made);
    copiedFrom.Reset(base);
    hasCopy = true;
    return made;
}

void MaskUi::FreeCopy() {
    // With no current runtime there is nothing to destroy through, so only the reference is
    // dropped.
    if (engine::Material* old = copy.Get())
        if (auto* rt = engine::Runtime::CurrentOrNull()) rt->Destroy(old);
    copy.Reset();
    hasCopy = false;
}

void MaskUi::OnDestroy() { FreeCopy(); }

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MaskUi, "Quenlo.Tillbrook.MaskUi", engine::ui::Image)
