// Everything the player buys with money in the market: a for-sale look with a paying area that takes the
// player's money in paced amounts, keeps what was paid in stored settings, and once paid hands over the
// room it guards. Derived expansions say what they sell.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/game/Interactables/EExpansionTypes.h"

namespace Quenlo::Tillbrook::Interactables {

class ExpansionBuyable : public engine::Behaviour {
public:
    int32_t unlockIndex = 0;
    bool expansionDoesntCountTowardsUnlocks = false;
    engine::Ref<Quenlo::SaveSystem::PersistentIntegerBehaviour> moneySpentPersistent;

    // Class-wide events pass the expansion.
    engine::Event<> OnStartInteraction;
    engine::Event<> OnEndInteraction;
    static inline engine::Event<ExpansionBuyable*> OnAnyStartInteraction;
    static inline engine::Event<ExpansionBuyable*> OnAnyEndInteraction;
    static inline engine::Event<> OnPlayerSpentMoneyThisFrame;
    engine::Event<int32_t, int32_t> OnMoneySpentChanged;  // paid in so far, cost remaining
    engine::Event<> OnExpansionBought;
    static inline engine::Event<ExpansionBuyable*> OnAnyExpansionBought;
    static inline engine::Event<ExpansionBuyable*> OnBeforeAnyExpansion;
    static inline engine::Event<ExpansionBuyable*> OnAnyExpansion;
    engine::Event<> OnAboutToExpand;
    engine::Event<> OnAfterExpansionBought;
    engine::Event<> OnExpansion;

    virtual EExpansionTypes ExpansionType() const = 0;

    int32_t UnlockIndex() const { return unlockIndex; }
    int32_t Cost() const { return cost; }
    int32_t TotalCost() const { return cost; }
    int32_t CostRemaining() const;
    bool HasBoughtExpansionBefore() const { return CostRemaining() <= 0; }
    bool ExpansionDoesntCountTowardsUnlocks() const { return expansionDoesntCountTowardsUnlocks; }

    static void Describe(engine::Schema<ExpansionBuyable>& s);

protected:
    void Awake() override { SetUp(); }
    void OnDestroy() override { TearDown(); }
    // Creation and destruction steps; an override calls the base.
    virtual void SetUp();
    virtual void TearDown();

    int32_t cost = 0;
};

}  // namespace Quenlo::Tillbrook::Interactables
