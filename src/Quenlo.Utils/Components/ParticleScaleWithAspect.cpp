/*
 * Sets a particle renderer's size limit from the main camera's aspect ratio. Awake caches the
 * components and camera, and LateUpdate recomputes the limit each frame, so a change of screen
 * shape takes effect without a restart.
 */
#include "src/Quenlo.Utils/Components/ParticleScaleWithAspect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Gravelump::Utils {

void ParticleScaleWithAspect::Awake() {
    particles.Reset(GetComponent<engine::ParticleSystem>());
    particleSystemRenderer.Reset(GetComponent<engine::ParticleSystemRenderer>());
    main.Reset(engine::Camera::Main());
}

void ParticleScaleWithAspect::LateUpdate() {
    engine::Camera* camera = main.Get();
    engine::ParticleSystemRenderer* renderer = particleSystemRenderer.Get();
    if (!camera || !renderer) return;
    // TallPhoneAspect gives t = 0 and a limit of 0.1, TabletAspect gives t = 1 and 0.065, and
    // halfway between them the limit is 0.0825.
    const float t = engine::InverseLerp(TallPhoneAspect, TabletAspect, camera->Aspect());
    renderer->maxParticleSize = 0.1f + (0.065f - 0.1f) * t;
}

void ParticleScaleWithAspect::Describe(engine::Schema<ParticleScaleWithAspect>& s) {
    s.Field("TallPhoneAspect", &ParticleScaleWithAspect::TallPhoneAspect)
        .Field("TabletAspect", &ParticleScaleWithAspect::TabletAspect)
        .Field("MIN", &ParticleScaleWithAspect::MIN)
        .Field("MAX", &ParticleScaleWithAspect::MAX);
}

}  // namespace Quenlo::Gravelump::Utils

ENGINE_REGISTER_TYPE(Quenlo::Gravelump::Utils::ParticleScaleWithAspect,
                     "Quenlo.Gravelump.Utils.ParticleScaleWithAspect", engine::Behaviour)
