// The focus camera: points a virtual camera at something worth the player's attention.
#pragma once

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Cameras {

class FocusVcamBehavior : public Quenlo::Utils::Singleton<FocusVcamBehavior> {
public:
    engine::Ref<engine::VirtualCamera> focusCamera;

    // Aims the focus camera (follow and look-at) at the transform; nothing without a focus camera.
    static void PutInFocus(engine::Transform& transform);

    static void Describe(engine::Schema<FocusVcamBehavior>& s);
};

}  // namespace Quenlo::Tillbrook::Cameras
