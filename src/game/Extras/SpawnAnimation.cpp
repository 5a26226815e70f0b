/*
 * Counts actualTime down from animationTime after each enabling and places the object by the
 * fraction left, so the weight curve is read backwards and its value is the world height itself.
 */
#include "src/game/Extras/SpawnAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Extras {

void SpawnAnimation::OnEnable() {
    originPosition = GetTransform().Position();
    actualTime = animationTime;
}

void SpawnAnimation::Update() {
    if (actualTime <= 0.f) return;
    // With 0.25 of 1 second left the phase is 0.25, three quarters of the way to the target. A
    // zero animationTime returns above, before this division.
    const float phase = actualTime / animationTime;
    const float k = engine::Clamp01(phase);
    GetTransform().SetPosition({targetPosition.x + (originPosition.x - targetPosition.x) * k,
                                weightCurve.Evaluate(phase),
                                targetPosition.z + (originPosition.z - targetPosition.z) * k});
    actualTime -= engine::Time::DeltaTime();
}

void SpawnAnimation::Describe(engine::Schema<SpawnAnimation>& s) {
    s.Field("weightCurve", &SpawnAnimation::weightCurve)
        .Field("animationTime", &SpawnAnimation::animationTime)
        .Field("targetPosition", &SpawnAnimation::targetPosition);
}

}  // namespace Quenlo::Tillbrook::Extras

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Extras::SpawnAnimation, "Quenlo.Tillbrook.Extras.SpawnAnimation",
                     engine::Behaviour)
