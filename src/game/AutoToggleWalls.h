// Shows each of its walls only where no neighbouring volume stands behind it: a box cast from the centre
// collider along each wall's backward direction decides.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Tillbrook {

class AutoToggleWalls : public engine::Behaviour {
public:
    bool disableAllWalls = false;
    bool tryRaycastAtCreation = false;
    bool onlyRaycastIfTransformChanged = false;
    float boxcastExtents = 1.f;
    float maxDistance = 6.f;
    uint32_t raycastLayers = 0;
    engine::Ref<engine::Collider> raycastCenter;
    std::vector<engine::Ref<engine::SceneObject>> walls;
    bool debug = false;
    engine::Vec3 lastPosition{0.f};
    engine::Quat lastRotation{1.f, 0.f, 0.f, 0.f};

    void TryRaycastingForAdjacentWalls();
    void RaycastIfTransformChanged();
    // True (the wall is shown) when the cast meets nothing but the centre collider itself.
    bool RaycastDirection(const engine::Vec3& direction);

    static void Describe(engine::Schema<AutoToggleWalls>& s);

protected:
    void Awake() override;
};

}  // namespace Quenlo::Tillbrook
