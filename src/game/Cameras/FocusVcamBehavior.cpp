#include "src/game/Cameras/FocusVcamBehavior.h"

namespace Quenlo::Tillbrook::Cameras {

void FocusVcamBehavior::PutInFocus(engine::Transform& transform) {
    auto* focus = Instance();
    auto* camera = focus ? focus->focusCamera.Get() : nullptr;
    if (!camera) return;
    camera->SetFollow(&transform);
    camera->SetLookAt(&transform);
}

void FocusVcamBehavior::Describe(engine::Schema<FocusVcamBehavior>& s) {
    s.Field("focusCamera", &FocusVcamBehavior::focusCamera);
}

}  // namespace Quenlo::Tillbrook::Cameras

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::FocusVcamBehavior, "Quenlo.Tillbrook.Cameras.FocusVcamBehavior",
                     Quenlo::Utils::SingletonBase)
