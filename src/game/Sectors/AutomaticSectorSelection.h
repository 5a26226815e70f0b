// Asks the market grid once, at creation, which sector its object stands in and tells every sector-
// dependent component on the object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::Interactables {
class ISectorGrid;
}

namespace Quenlo::Market::Sectors {

class AutomaticSectorSelection : public engine::Behaviour {
public:
    // With the scene's grid; nothing without one.
    void UpdateWithGrid();
    void UpdateWithGrid(const Quenlo::Tillbrook::Interactables::ISectorGrid& grid);

    static void Describe(engine::Schema<AutomaticSectorSelection>&) {}

protected:
    void Awake() override { UpdateWithGrid(); }
};

}  // namespace Quenlo::Market::Sectors
