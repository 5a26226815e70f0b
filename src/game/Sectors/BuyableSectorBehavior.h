// A sector of the market bought as an expansion.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Tillbrook::Sectors {

class BuyableSectorBehavior : public Interactables::ExpansionBuyable {
public:
    engine::Ref<Quenlo::Bank::Resource> resource;

    static inline engine::Event<BuyableSectorBehavior*> OnBuySector;       // the full cost was just paid
    static inline engine::Event<BuyableSectorBehavior*> OnAfterBuySector;  // after the delay, before hand-over

    Quenlo::Bank::Resource* Resource() const { return resource.Get(); }
    Interactables::EExpansionTypes ExpansionType() const override { return Interactables::EExpansionTypes::Sector; }

    void RaiseOnAboutToBuySector() { OnBuySector.Invoke(this); }
    void RaiseOnSectorBought() { OnAfterBuySector.Invoke(this); }

    static void Describe(engine::Schema<BuyableSectorBehavior>& s);

protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace Quenlo::Tillbrook::Sectors
