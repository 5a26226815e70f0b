/*
 * Moves units in and out of a slot, clamped to what fits or what is there, and returns the rest.
 * Both directions write through SetAmount, so listeners hear the change before the add or remove,
 * and the slot's own event before the shared one.
 */
#include "src/Quenlo.Bank/Slot.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Amounts.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Bank {

void Slot::Describe(engine::Schema<Slot>& s) {
    s.Field("amount", &Slot::amount).Field("maxAmount", &Slot::maxAmount).Field("resource", &Slot::resource);
}

void Slot::SetAmount(int32_t value) {
    const int32_t old = amount;
    amount = value;
    OnChanged.Invoke(old, value);
    OnAnyChanged.Invoke(old, value);
}

int32_t Slot::Remaining() const { return SaturateToInt32(static_cast<int64_t>(maxAmount) - amount); }

int32_t Slot::Add(int32_t count) {
    // Taken in 64 bits so the subtraction cannot overflow. Amount 8, capacity 10 and count 5 leave
    // room for 2, so 2 go in and 3 come back.
    const int64_t room = static_cast<int64_t>(maxAmount) - amount;
    const auto taken = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(count, room)));
    SetAmount(amount + taken);
    OnAdd.Invoke(taken);
    OnAnyAdd.Invoke(taken);
    return count - taken;
}

int32_t Slot::Add(Quenlo::Bank::Resource* currency, int32_t count) { return Holds(currency) ? Add(count) : count; }

int32_t Slot::Remove(int32_t count) {
    const auto given = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(count, amount)));
    SetAmount(amount - given);
    OnRemove.Invoke(given);
    OnAnyRemove.Invoke(given);
    return count - given;
}

int32_t Slot::Remove(Quenlo::Bank::Resource* currency, int32_t count) {
    return Holds(currency) ? Remove(count) : count;
}

Slot Slot::CreateSlot(Quenlo::Bank::Resource* currency, int32_t amount, int32_t maxAmount) {
    // Fields are set directly, so building a slot raises no event.
    Slot slot;
    slot.amount = amount;
    slot.maxAmount = maxAmount;
    slot.resource.Reset(currency);
    return slot;
}

}  // namespace Quenlo::Bank
