// What the player's buyer pays into and its collector takes from, tick by tick, while it stands in their
// trigger.
#pragma once

#include <cstdint>

namespace Quenlo::Bank {

class Buyer;
class Resource;
class TransationMethod;

class IBuyable {
public:
    virtual ~IBuyable() = default;
    // Takes up to `amount`; returns what it took.
    virtual int32_t Spend(int32_t amount) = 0;
    virtual Resource* Currency() const = 0;
    virtual int32_t AmountSpentIdeallyEachInteraction() const = 0;
    // Its own pacing, or nothing for the buyer's.
    virtual Quenlo::Bank::TransationMethod* TransationMethod() const = 0;
    virtual int32_t TotalCost() const = 0;
    virtual bool UseEffects() const = 0;
    virtual void EnterBuyable(Buyer* buyer) = 0;
    virtual void ExitBuyable(Buyer* buyer) = 0;
};

class ICollectable {
public:
    virtual ~ICollectable() = default;
    // Gives up to `amount`; returns what it gave.
    virtual int32_t Gain(int32_t amount) = 0;
    virtual int32_t AmountGainIdeallyEachInteraction() const = 0;
    virtual Resource* Currency() const = 0;
    virtual Quenlo::Bank::TransationMethod* TransationMethod() const = 0;
    // What it still holds.
    virtual int32_t TotalValue() const = 0;
    virtual bool UseEffects() const = 0;
};

}  // namespace Quenlo::Bank
