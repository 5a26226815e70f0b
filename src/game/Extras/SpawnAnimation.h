// A drop-in motion for spawned collectables: from where the object was enabled to its target over
// animationTime seconds, its height read from the weight curve (from the curve's end back to its start).
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::Extras {

class SpawnAnimation : public engine::Behaviour {
public:
    engine::AnimationCurve weightCurve;
    float animationTime = 1.f;
    float actualTime = 0.f;
    engine::Vec3 originPosition{0.f};
    engine::Vec3 targetPosition{0.f};

    void SetTarget(const engine::Vec3& target) { targetPosition = target; }

    static void Describe(engine::Schema<SpawnAnimation>& s);

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Quenlo::Tillbrook::Extras
