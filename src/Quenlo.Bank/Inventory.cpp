/*
 * Spreads an add or remove over a list of slots, then reports the change in the total. The public
 * overloads lead to AddTo or RemoveFrom, which note the old total, let slots act one at a time
 * through Change, and hand the old total to GeneralUpdate for comparison. Slots are addressed by
 * index between steps, because handlers may alter the list while a slot acts. SetSlot and Clear do
 * not reach GeneralUpdate, and SetAmount depends on that.
 */
#include "src/Quenlo.Bank/Inventory.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Amounts.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Bank {

void Inventory::Describe(engine::Schema<Inventory>& s) {
    s.Field("slots", &Inventory::slots)
        .Field("addOrder", &Inventory::addOrder)
        .Field("removeOrder", &Inventory::removeOrder)
        .Field("createSlotIfNeeded", &Inventory::createSlotIfNeeded)
        .Field("removeSlotIfEmpty", &Inventory::removeSlotIfEmpty)
        .Field("onAmountChangedEvent", &Inventory::onAmountChangedEvent)
        .Field("onAddEvent", &Inventory::onAddEvent)
        .Field("onRemoveEvent", &Inventory::onRemoveEvent)
        .Field("onEmptyEvent", &Inventory::onEmptyEvent)
        .Field("onFullEvent", &Inventory::onFullEvent);
    s.Method("Clear", &Inventory::Clear).Method("SetAmount", &Inventory::SetAmount);
}

int32_t Inventory::Amount() const {
    int64_t sum = 0;
    for (auto& s : slots) sum += s.amount;
    return SaturateToInt32(sum);
}

int32_t Inventory::MaxAmount() const {
    int64_t sum = 0;
    for (auto& s : slots) sum += s.maxAmount;
    return SaturateToInt32(sum);
}

// Widened before subtracting, because a negative amount next to a huge capacity would overflow 32
// bits.
int32_t Inventory::Remaining() const { return SaturateToInt32(static_cast<int64_t>(MaxAmount()) - Amount()); }

float Inventory::Percent() const {
    const int32_t max = MaxAmount();
    return max == 0 ? 0.f : static_cast<float>(Amount()) / static_cast<float>(max);
}

// Compares slot by slot, not by totals: one slot at 9 of 10 is enough for false.
bool Inventory::IsFull() const {
    for (auto& s : slots)
        if (s.amount != s.maxAmount) return false;
    return true;
}

bool Inventory::IsEmpty() const {
    for (auto& s : slots)
        if (s.amount != 0) return false;
    return true;
}

Slot Inventory::operator[](size_t index) const {
    if (index < slots.size()) return slots[index];
    engine::Log::Error("{}: no slot {} in an inventory of {} slots", Owner().Name(), index, slots.size());
    return Slot{};
}

void Inventory::SetSlot(size_t index, const Slot& slot) {
    if (index < slots.size()) {
        slots[index] = slot;
        return;
    }
    engine::Log::Error("{}: no slot {} in an inventory of {} slots", Owner().Name(), index, slots.size());
}

template <class Fn>
void Inventory::Change(size_t index, Fn&& fn) {
    // The index must be valid on entry, as this read is unchecked. The check before the write is
    // still needed, because fn can run handlers that shorten the list.
    Slot copy = slots[index];
    fn(copy);
    if (index < slots.size()) slots[index] = copy;
}

// The flag, not a null currency, means any slot: Add(nullptr, 5) still tests slots with
// Holds(nullptr).
int32_t Inventory::Add(int32_t amount) { return AddTo(nullptr, true, amount); }
int32_t Inventory::Add(Resource* currency, int32_t amount) { return AddTo(currency, false, amount); }
int32_t Inventory::Remove(int32_t amount) { return RemoveFrom(nullptr, true, amount); }
int32_t Inventory::Remove(Resource* currency, int32_t amount) { return RemoveFrom(currency, false, amount); }

int32_t Inventory::AddTo(Resource* currency, bool anyResource, int32_t amount) {
    const int32_t old = Amount();
    auto takes = [&](const Slot& s) { return anyResource || s.Holds(currency); };
    if (addOrder == AddOrder::InOrder) {
        // Every slot is visited, also once the amount is used up: later slots see an add of 0.
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!takes(slots[i])) continue;
            Change(i, [&](Slot& s) { amount = s.Add(amount); });
        }
    } else {
        // Picks the lowest matching slot, ties going to the earliest. With slots at 3 of 10 and 5
        // of 10 that fill to capacity, adding 12 puts 7 in the first, then 5 in the second. The
        // pass limit ends the loop when slots stop taking anything.
        for (size_t passes = 0; amount >= 1 && passes < slots.size(); ++passes) {
            size_t pick = slots.size();
            for (size_t i = 0; i < slots.size(); ++i)
                if (takes(slots[i]) && (pick == slots.size() || slots[i].amount < slots[pick].amount)) pick = i;
            if (pick == slots.size()) break;
            Change(pick, [&](Slot& s) { amount = s.Add(amount); });
        }
    }
    // The new slot takes the whole rest, so the leftover becomes 0.
    if (amount >= 1 && createSlotIfNeeded) {
        slots.push_back(
            Slot::CreateSlot(anyResource ? nullptr : currency, amount, std::numeric_limits<int32_t>::max()));
        amount = 0;
    }
    GeneralUpdate(anyResource ? nullptr : currency, old);
    return amount;
}

int32_t Inventory::RemoveFrom(Resource* currency, bool anyResource, int32_t amount) {
    const int32_t old = Amount();
    auto gives = [&](const Slot& s) { return anyResource || s.Holds(currency); };
    // Returns true when it erased slot i, so the in-order loop stays at i, where the next slot now
    // sits. The bound is tested because handlers may have shortened the list.
    auto dropIfEmpty = [&](size_t i) {
        if (removeSlotIfEmpty && i < slots.size() && slots[i].amount == 0) {
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    };
    if (removeOrder == RemoveOrder::InOrder) {
        // Emptiness is tested for every visited slot, so slots of other resources are dropped when empty too.
        for (size_t i = 0; i < slots.size();) {
            if (gives(slots[i])) Change(i, [&](Slot& s) { amount = s.Remove(amount); });
            if (!dropIfEmpty(i)) ++i;
        }
    } else {
        // Fixed before the loop because erasing shrinks the list. Removing 12 from slots of 5, 4
        // and 3 needs three passes; with a live limit the third would compare 2 with a size of 1
        // and stop with 3 left.
        const size_t passesAllowed = slots.size();
        for (size_t passes = 0; amount >= 1 && passes < passesAllowed && !slots.empty(); ++passes) {
            // Strictly larger than the best so far, from 0: ties go to the earliest, all empty picks the first.
            size_t pick = 0;
            int32_t best = 0;
            for (size_t i = 0; i < slots.size(); ++i)
                if (gives(slots[i]) && slots[i].amount > best) {
                    pick = i;
                    best = slots[i].amount;
                }
            // When no matching slot holds anything, pick is still 0, which may be a slot of
            // another resource, so it is tested again.
            if (gives(slots[pick])) Change(pick, [&](Slot& s) { amount = s.Remove(amount); });
            dropIfEmpty(pick);
        }
    }
    GeneralUpdate(anyResource ? nullptr : currency, old);
    return amount;
}

int32_t Inventory::GetAmountOf(const Resource* currency) const {
    int64_t sum = 0;
    for (auto& s : slots)
        if (s.Holds(currency)) sum += s.amount;
    return SaturateToInt32(sum);
}

bool Inventory::Contains(const Resource* currency, int32_t amount) const {
    // Counts down and stops early: asking for 10 from matching slots of 4 and 7 goes 10, 6, -1 and
    // returns true.
    int64_t rest = amount;
    for (auto& s : slots) {
        if (!s.Holds(currency)) continue;
        rest -= s.amount;
        if (rest <= 0) return true;
    }
    return false;
}

void Inventory::Clear() {
    if (removeSlotIfEmpty) {
        slots.clear();
        return;
    }
    for (size_t i = 0; i < slots.size(); ++i) Change(i, [](Slot& s) { s.Clear(); });
}

void Inventory::SetAmount(int32_t amount) {
    // With removeSlotIfEmpty the list is empty after this, so the amount is held only if
    // createSlotIfNeeded is set.
    Clear();
    Add(amount);
}

void Inventory::GeneralUpdate(Resource* currency, int32_t oldValue) {
    // Total and flags are read before any event, so a handler that changes the inventory does not
    // alter what the rest of this step reports.
    const int32_t now = Amount();
    const bool full = IsFull();
    const bool empty = IsEmpty();
    if (now != oldValue) {
        OnAmountChanged.Invoke(oldValue, now);
        OnAnyAmountChanged.Invoke(this, oldValue, now);
        onAmountChangedEvent.Invoke();
    }
    if (now > oldValue) {
        const int32_t added = SaturateToInt32(static_cast<int64_t>(now) - oldValue);
        OnAdd.Invoke(currency, added);
        OnAnyAdd.Invoke(this, currency, added);
        onAddEvent.Invoke();
    }
    if (now < oldValue) {
        const int32_t removed = SaturateToInt32(static_cast<int64_t>(oldValue) - now);
        OnRemove.Invoke(currency, removed);
        OnAnyRemove.Invoke(this, currency, removed);
        onRemoveEvent.Invoke();
    }
    // Depends on the present state, not on a change, so an add that a full inventory rejects
    // raises the full events again. At most one of the two groups is raised.
    if (full) {
        OnFull.Invoke();
        OnAnyFull.Invoke(this);
        onFullEvent.Invoke();
    } else if (empty) {
        OnEmpty.Invoke();
        OnAnyEmpty.Invoke(this);
        onEmptyEvent.Invoke();
    }
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Inventory, "Quenlo.Bank.Inventory", engine::Component)
