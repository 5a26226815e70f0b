// Lets an expansion's paying trigger sit on a child object: every buyable call goes to the expansion.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Tillbrook::Interactables {

// Answers every IBuyable call by handing it to the ExpansionBuyable held in buyableBehaviorBase,
// so a buyer that meets this object pays into that expansion. Awake looks the expansion up through
// the parents, and each call then asks the reference again instead of keeping a raw pointer. When
// the reference yields nothing, Spend takes 0, the costs read 0 and the pointers are null.
class BuyerHelper : public engine::Behaviour, public Quenlo::Bank::IBuyable {
public:
    engine::Ref<ExpansionBuyable> buyableBehaviorBase;

    // Without an expansion above it, it takes nothing and names nothing.
    int32_t Spend(int32_t amount) override { return base() ? base()->Spend(amount) : 0; }
    Quenlo::Bank::Resource* Currency() const override { return base() ? base()->Currency() : nullptr; }
    int32_t AmountSpentIdeallyEachInteraction() const override {
        return base() ? base()->AmountSpentIdeallyEachInteraction() : 0;
    }
    Quenlo::Bank::TransationMethod* TransationMethod() const override {
        return base() ? base()->TransationMethod() : nullptr;
    }
    int32_t TotalCost() const override { return base() ? base()->TotalCost() : 0; }
    bool UseEffects() const override { return base() && base()->UseEffects(); }
    void EnterBuyable(Quenlo::Bank::Buyer* buyer) override {
        if (base()) base()->EnterBuyable(buyer);
    }
    void ExitBuyable(Quenlo::Bank::Buyer* buyer) override {
        if (base()) base()->ExitBuyable(buyer);
    }

    static void Describe(engine::Schema<BuyerHelper>& s);

protected:
    // The lookup replaces whatever the reference held before. Calls that arrive before Awake use
    // the earlier value, or the empty answers if there was none.
    void Awake() override { buyableBehaviorBase.Reset(GetComponentInParent<ExpansionBuyable>(true)); }

private:
    ExpansionBuyable* base() const { return buyableBehaviorBase.Get(); }
};

}  // namespace Quenlo::Tillbrook::Interactables
