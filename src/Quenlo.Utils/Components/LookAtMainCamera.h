// A billboard: keeps its object turned the way the main camera looks, so the camera always sees the same face.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

class LookAtMainCamera : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> lookAtTransform;

    // Without a camera the component disables itself.
    void UpdateLookAtRotation();

    static void Describe(engine::Schema<LookAtMainCamera>& s);

protected:
    void Awake() override;
    void Update() override { UpdateLookAtRotation(); }
};

}  // namespace Quenlo::Utils
