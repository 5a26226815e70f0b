// Moves a visual token from a point to a target over a time, its first child hopping along a curve, then
// reports and deactivates the token (a pooled token thereby goes back to its pool). Added at run time.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Types.h"

namespace engine {
class Transform;
}

namespace Quenlo::Bank {

class ArcMovement : public engine::Behaviour {
public:
    void StartMovement(const engine::Vec3& origin, const engine::AnimationCurve& curve, engine::Transform* target,
                       const engine::Vec3& offset, float duration, std::function<void()> callback,
                       const std::string& animationBool);

    static void Describe(engine::Schema<ArcMovement>&) {}

protected:
    // The component goes with the movement, so a reused token carries none.
    void OnDisable() override;

private:
    engine::AnimationCurve curve_;  // the hop reads it while it runs
};

}  // namespace Quenlo::Bank
