// One cell object under the market grid, naming the sector product of its cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Interactables/ISector.h"

namespace Quenlo::Tillbrook::Grids {

class MarketGrid;

class MarketCell : public engine::Behaviour, public Quenlo::Market::Sectors::ISector {
public:
    engine::Ref<MarketGrid> Grid;
    engine::Ref<Quenlo::Bank::Resource> resource;

    Quenlo::Bank::Resource* Resource() const override { return resource.Get(); }
    void SetResource(Quenlo::Bank::Resource* value) { resource.Reset(value); }

    static void Describe(engine::Schema<MarketCell>& s);
};

}  // namespace Quenlo::Tillbrook::Grids
