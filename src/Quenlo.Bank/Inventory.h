// Amounts of resources held by a scene object (a shelf, a money pile, a cart), as a list of slots. Every
// add and remove returns what no slot took or gave and ends with one update step that raises the change,
// add, remove, full and empty events. Not stored: owners that persist a fill do so themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Slot.h"

namespace Quenlo::Bank {

class Resource;

class Inventory : public engine::Component {
public:
    enum class AddOrder { InOrder = 0, LowestValueFirst = 1 };
    enum class RemoveOrder { InOrder = 0, HighestValueFirst = 1 };
    friend engine::EnumNames<AddOrder> DescribeEnum(AddOrder) {
        return {{AddOrder::InOrder, "InOrder"}, {AddOrder::LowestValueFirst, "LowestValueFirst"}};
    }
    friend engine::EnumNames<RemoveOrder> DescribeEnum(RemoveOrder) {
        return {{RemoveOrder::InOrder, "InOrder"}, {RemoveOrder::HighestValueFirst, "HighestValueFirst"}};
    }

    std::vector<Slot> slots;
    AddOrder addOrder = AddOrder::InOrder;
    RemoveOrder removeOrder = RemoveOrder::InOrder;
    bool createSlotIfNeeded = false;
    bool removeSlotIfEmpty = false;

    // Every layer is per inventory; the OnAny... ones also pass the inventory.
    engine::Event<int32_t, int32_t> OnAmountChanged;  // old total, new total
    engine::Event<Inventory*, int32_t, int32_t> OnAnyAmountChanged;
    engine::AuthoredEvent<> onAmountChangedEvent;
    engine::Event<Resource*, int32_t> OnAdd;  // resource (none for the overloads without one), units
    engine::Event<Inventory*, Resource*, int32_t> OnAnyAdd;
    engine::AuthoredEvent<> onAddEvent;
    engine::Event<Resource*, int32_t> OnRemove;
    engine::Event<Inventory*, Resource*, int32_t> OnAnyRemove;
    engine::AuthoredEvent<> onRemoveEvent;
    engine::Event<> OnEmpty;
    engine::Event<Inventory*> OnAnyEmpty;
    engine::AuthoredEvent<> onEmptyEvent;
    engine::Event<> OnFull;
    engine::Event<Inventory*> OnAnyFull;
    engine::AuthoredEvent<> onFullEvent;

    static void Describe(engine::Schema<Inventory>& s);

    // Totals are summed in 64 bits and saturate at the 32-bit range (a created slot has the largest capacity).
    int32_t Amount() const;
    int32_t MaxAmount() const;
    int32_t Remaining() const;
    // 0 when the capacities sum to 0.
    float Percent() const;
    // True when there are no slots.
    bool IsFull() const;
    bool IsEmpty() const;
    std::vector<Slot>& Slots() { return slots; }
    const std::vector<Slot>& Slots() const { return slots; }

    // A copy of one slot; an index outside the list logs an error and gives an empty slot.
    Slot operator[](size_t index) const;
    // Replaces one slot, raising nothing; an index outside the list logs an error and changes nothing.
    void SetSlot(size_t index, const Slot& slot);

    // Each returns the leftover: the part of `amount` that no slot took or gave.
    int32_t Add(int32_t amount);
    int32_t Add(Resource* currency, int32_t amount);
    int32_t Remove(int32_t amount);
    int32_t Remove(Resource* currency, int32_t amount);

    int32_t GetAmountOf(const Resource* currency) const;
    // Whether the slots of `currency` together hold at least `amount`; Contains(c, 0) asks whether any holds c.
    bool Contains(const Resource* currency, int32_t amount) const;
    // Empties the slots (or drops them all with removeSlotIfEmpty); raises only the slots' events.
    void Clear();
    // Clear, then Add(amount): the events report a change from 0.
    void SetAmount(int32_t amount);
    // The update step that ends every add and remove.
    void GeneralUpdate(Resource* currency, int32_t oldValue);

private:
    int32_t AddTo(Resource* currency, bool anyResource, int32_t amount);
    int32_t RemoveFrom(Resource* currency, bool anyResource, int32_t amount);
    // Lets a copy of the slot act, then writes it back where it was (handlers may have changed the list).
    template <class Fn>
    void Change(size_t index, Fn&& fn);
};

}  // namespace Quenlo::Bank
