// Shrinks the largest particle size from tall phone screens to tablet-shaped ones, late in each frame.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/ParticleSystem.h"

namespace Quenlo::Gravelump::Utils {

class ParticleScaleWithAspect : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<engine::ParticleSystemRenderer> particleSystemRenderer;
    float TallPhoneAspect = 0.46153846f;
    float TabletAspect = 0.75f;
    float MIN = 0.f;
    float MAX = 0.f;
    engine::Ref<engine::Camera> main;

    static void Describe(engine::Schema<ParticleScaleWithAspect>& s);

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Quenlo::Gravelump::Utils
