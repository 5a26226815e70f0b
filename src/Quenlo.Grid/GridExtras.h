// Small board helpers: the per-cell save collector, the board's outside colliders, and the two empty types
// the package keeps for content.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Grid.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/physics/Colliders.h"
#include "src/Quenlo.Grid/GridTypes.h"

namespace Quenlo::Grid {

class CellTransform;
class GridBehaviour;

// Gathers what a cell stores; the cell and its land load and save themselves.
class CellSave : public engine::Behaviour {
public:
    engine::Ref<CellTransform> cellTransform;
    engine::Ref<GridBehaviour> gridBehaviour;

    const std::vector<engine::Ref<engine::Component>>& Persistent() const { return persistent; }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::Component>> persistent;
};

class GridOutsideCollider : public engine::Behaviour {
public:
    engine::Ref<GridBehaviour> gridBehaviour;
    engine::Ref<engine::Grid> grid;
    std::vector<engine::Ref<engine::BoxCollider>> colliders;  // four, authored

    void UpdateColliderAndTrigger(int index, engine::Vec3 size, engine::Vec3 center);

    static void Describe(engine::Schema<GridOutsideCollider>& s);
};

class GridXPValues : public engine::DataAsset {};

class GridUtils {};

}  // namespace Quenlo::Grid
