// Sizes a wall piece: tall when its height part faces backwards (yaw 179 to 271 degrees), short otherwise,
// and as long as authored. Run when its values change in the editor.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook {

class WallBehavior : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> heightTransform;
    engine::Ref<engine::SceneObject> lengthTransform;
    int32_t wallLength = 1;
    int32_t shortWallHeight = 1;
    int32_t tallWallHeight = 3;

    bool ShouldBeTallWall() const;
    void UpdateWallSize();
    // The editor's change hook: nothing on a template; the own transform stands in for a missing height part.
    void OnValidate();

    static void Describe(engine::Schema<WallBehavior>& s);
};

}  // namespace Quenlo::Tillbrook
