// What a level-up needs of a cell: the player level that opens it and the tick that reveals it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Grid/GridTypes.h"

namespace Quenlo::Grid {

class GridCell;

class UnlockerCell : public engine::Behaviour, public IAnimationUnlocker {
public:
    int32_t cameraOrder = 0;
    int32_t level = 0;
    engine::Ref<GridCell> gridCell;

    int32_t LevelRequest() const { return level; }
    void SetLevel(int32_t value) { level = value; }

    engine::Transform& UnlockerTransform() override { return GetTransform(); }
    int32_t CameraOrder() const override { return cameraOrder; }
    void SetCameraOrder(int32_t order) override { cameraOrder = order; }
    void AnimationUnlock() override;

    static void Describe(engine::Schema<UnlockerCell>& s);

protected:
    void Awake() override;
};

}  // namespace Quenlo::Grid
