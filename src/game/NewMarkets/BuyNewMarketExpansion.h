// The new-market expansion: buying it starts the move to the next market.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Schema.h"
#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Tillbrook::NewMarkets {

// The three static events are shared by all instances and carry no argument, so a listener learns
// that a market expansion was used but not which one.
class BuyNewMarketExpansion : public Interactables::ExpansionBuyable {
public:
    static inline engine::Event<> OnAboutToBuyNewMarketExpansion;
    static inline engine::Event<> OnBoughtNewMarketExpansion;
    static inline engine::Event<> OnInteractedWithMarketExpansion;

    Interactables::EExpansionTypes ExpansionType() const override { return Interactables::EExpansionTypes::Market; }

    // Adds no fields to the schema; a new authored field on this class would have to be registered
    // here.
    static void Describe(engine::Schema<BuyNewMarketExpansion>&) {}

protected:
    void SetUp() override;
    void TearDown() override;

private:
    // These private handlers only relay the instance's events to the static ones.
    void InteractedWithMarketExpansion() { OnInteractedWithMarketExpansion.Invoke(); }
    void AboutToBuyNewMarketExpansion() { OnAboutToBuyNewMarketExpansion.Invoke(); }
    void BoughtNewMarketExpansion();
};

}  // namespace Quenlo::Tillbrook::NewMarkets
