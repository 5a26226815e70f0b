// The place of one box in a stock area: occupied while a box's collider overlaps its space.
#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Tillbrook::Interactables {

class BoxSpawnSpot : public engine::Behaviour {
public:
    bool IsOccupied();
    bool LastResult() const { return isOccupied; }

    static void Describe(engine::Schema<BoxSpawnSpot>& s);

protected:
    void Awake() override;

private:
    bool isOccupied = false;
    std::array<engine::Ref<engine::Collider>, 50> hits;
    engine::Ref<engine::Collider> collider;
};

}  // namespace Quenlo::Tillbrook::Interactables
