/*
 * Turns an object to match the main camera's forward direction. Awake looks the camera up once,
 * replacing any value already in lookAtTransform, and each update copies its direction.
 */
#include "src/Quenlo.Utils/Components/LookAtMainCamera.h"

#include "engine/cameras/Camera.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void LookAtMainCamera::Awake() {
    engine::Camera* camera = engine::Camera::Main();
    lookAtTransform.Reset(camera ? &camera->Owner() : nullptr);
}

void LookAtMainCamera::UpdateLookAtRotation() {
    engine::SceneObject* camera = lookAtTransform.Get();
    if (!camera) {
        // Disabling stops the updates, so a camera that appears later isn't picked up by itself.
        SetEnabled(false);
        return;
    }
    GetTransform().SetForward(camera->GetTransform().Forward());
}

void LookAtMainCamera::Describe(engine::Schema<LookAtMainCamera>& s) {
    s.Field("lookAtTransform", &LookAtMainCamera::lookAtTransform);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::LookAtMainCamera, "Quenlo.Utils.LookAtMainCamera", engine::Behaviour)
