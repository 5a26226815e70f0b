/*
 * Drives an inventory of product slots through adds, removes, clears and totals, and checks the
 * amounts, the leftovers and the events that result. A table covers the single adds and removes:
 * the fixture builds the slots from a compact notation of amount, capacity and product letter,
 * runs one operation, and reads the slots back in the same notation. The other tests cover what
 * the table can't express: the order of event layers, slots copied out and written back, clearing,
 * and totals at the limits. Handlers on the slots' static events are removed by hand before the
 * locals they capture go away.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"

namespace bank_test {
namespace {

using Quenlo::Bank::Inventory;
using Quenlo::Bank::Resource;
using Quenlo::Bank::Slot;
using AddOrder = Inventory::AddOrder;
using RemoveOrder = Inventory::RemoveOrder;

// Serves both as the capacity a created slot is expected to get and as the value at which totals
// must saturate.
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// A slot as the cases write it: amount, capacity, and which product it holds ('A', 'B' or '-' for none).
struct S {
    int32_t amount;
    // Not an upper bound on amount: the table has a slot written as 7/5 to check that an add takes
    // nothing away from it.
    int32_t max;
    char product = '-';
    // Compares amount, capacity and product together, so comparing two slot lists also checks
    // their length and order.
    friend bool operator==(const S&, const S&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints a slot as 3/5A
// instead of raw bytes.
void PrintTo(const S& s, std::ostream* os) { *os << s.amount << "/" << s.max << s.product; }

// The Of variants call the overload that takes a product; the other two pass only an amount.
enum class Op { Add, AddOf, Remove, RemoveOf };
// Names which of OnFull and OnEmpty must be raised exactly once. The other one must stay silent,
// and None demands silence from both.
enum class Ending { None, Full, Empty };

// The table fills this by position, so inserting or reordering a field here changes what the rows
// mean. The trailing fields have defaults, which lets a row stop as soon as the rest is ordinary.
struct Case {
    const char* name;
    std::vector<S> slots;
    Op op;
    char product;  // for AddOf / RemoveOf
    int32_t amount;
    int32_t leftover;
    std::vector<S> after;
    // No value means that OnAmountChanged must not be raised at all.
    std::optional<std::pair<int32_t, int32_t>> changed;  // old, new total
    // Zero means that neither OnAdd nor OnRemove may be raised.
    int32_t moved = 0;                                   // reported by the add or remove events
    Ending ending = Ending::None;
    AddOrder addOrder = AddOrder::InOrder;
    RemoveOrder removeOrder = RemoveOrder::InOrder;
    bool createSlotIfNeeded = false;
    bool removeSlotIfEmpty = false;
};

class InventoryTest : public engine::testing::RuntimeTest {
protected:
    InventoryTest() {
        a = rt().CreateAsset<Resource>("Apples");
        b = rt().CreateAsset<Resource>("Bread");
        inventory = rt().CreateObject("Shelf").AddComponent<Inventory>();
    }

    // Letter undoes this mapping, so a list that goes in through Fill can be compared with what
    // Slots returns. A letter other than 'A' or 'B' gives a null resource.
    Resource* Product(char c) const { return c == 'A' ? a : (c == 'B' ? b : nullptr); }
    char Letter(const Resource* r) const { return r == a ? 'A' : (r == b ? 'B' : '-'); }

    // Replaces the slot list directly instead of calling Add, so a case can start from a state
    // such as 7/5, and the slots an earlier case left behind are gone.
    void Fill(const std::vector<S>& slots) {
        inventory->slots.clear();
        for (auto& s : slots) inventory->slots.push_back(Slot::CreateSlot(Product(s.product), s.amount, s.max));
    }
    std::vector<S> Slots() const {
        std::vector<S> out;
        for (auto& s : inventory->slots) out.push_back({s.amount, s.maxAmount, Letter(s.Resource())});
        return out;
    }

    Resource* a;
    Resource* b;
    Inventory* inventory;
};

TEST_F(InventoryTest, AddAndRemoveReturnWhatDidNotFitOrWasMissing) {
    // Lowest first compares amounts, not free room: with 5/5 and 7/10 it picks the 5/5 slot, finds
    // it full and returns both units, although the other slot has room for 3. With
    // createSlotIfNeeded those 2 units go to a new slot and the total rises from 12 to 14. Highest
    // first among the 'A' slots 2/5 and 3/5 takes 3 from the second and then 1 from the first, and
    // ignores the larger 'B' slot. Where dropping leaves no slots, Full is expected rather than
    // Empty: such a list counts as both, and only full is reported.
    const Case cases[] = {
        {"in order fills the first slot, then the next",
         {{3, 5}, {0, 5}},
         Op::Add,
         '-',
         4,
         0,
         {{5, 5}, {2, 5}},
         {{3, 7}},
         4},
        {"lowest first takes the smaller slot",
         {{3, 5}, {0, 5}},
         Op::Add,
         '-',
         4,
         0,
         {{3, 5}, {4, 5}},
         {{3, 7}},
         4,
         Ending::None,
         AddOrder::LowestValueFirst},
        {"lowest first keeps picking a full slot",
         {{5, 5}, {7, 10}},
         Op::Add,
         '-',
         2,
         2,
         {{5, 5}, {7, 10}},
         std::nullopt,
         0,
         Ending::None,
         AddOrder::LowestValueFirst},
        {"a created slot takes the rest",
         {{5, 5}, {7, 10}},
         Op::Add,
         '-',
         2,
         0,
         {{5, 5}, {7, 10}, {2, Max}},
         {{12, 14}},
         2,
         Ending::None,
         AddOrder::LowestValueFirst,
         RemoveOrder::InOrder,
         true},
        {"an overflowing add ends full", {{0, 6}}, Op::Add, '-', 10, 4, {{6, 6}}, {{0, 6}}, 6, Ending::Full},
        {"adding to a full inventory raises full again",
         {{6, 6}},
         Op::Add,
         '-',
         1,
         1,
         {{6, 6}},
         std::nullopt,
         0,
         Ending::Full},
        {"an add of a product skips other products",
         {{0, 5, 'B'}, {1, 5, 'A'}, {0, 5, 'A'}},
         Op::AddOf,
         'A',
         6,
         0,
         {{0, 5, 'B'}, {5, 5, 'A'}, {2, 5, 'A'}},
         {{1, 7}},
         6},
        {"lowest first among the product's slots",
         {{0, 5, 'B'}, {2, 5, 'A'}, {1, 5, 'A'}},
         Op::AddOf,
         'A',
         3,
         0,
         {{0, 5, 'B'}, {2, 5, 'A'}, {4, 5, 'A'}},
         {{3, 6}},
         3,
         Ending::None,
         AddOrder::LowestValueFirst},
        {"no slot of the product",
         {{0, 5, 'B'}},
         Op::AddOf,
         'A',
         3,
         3,
         {{0, 5, 'B'}},
         std::nullopt,
         0,
         Ending::Empty,
         AddOrder::LowestValueFirst},
        {"a slot created for a product holds it",
         {{5, 5, 'A'}},
         Op::AddOf,
         'A',
         3,
         0,
         {{5, 5, 'A'}, {3, Max, 'A'}},
         {{5, 8}},
         3,
         Ending::None,
         AddOrder::InOrder,
         RemoveOrder::InOrder,
         true},
        {"an over-full slot gives nothing back on an add", {{7, 5}}, Op::Add, '-', 3, 3, {{7, 5}}, std::nullopt, 0},
        {"emptied slots are dropped",
         {{3, 5, 'A'}, {5, 5, 'A'}},
         Op::Remove,
         '-',
         6,
         0,
         {{2, 5, 'A'}},
         {{8, 2}},
         6,
         Ending::None,
         AddOrder::InOrder,
         RemoveOrder::InOrder,
         false,
         true},
        {"highest first runs a pass per slot",
         {{5, 5}, {5, 5}, {5, 5}},
         Op::Remove,
         '-',
         15,
         0,
         {},
         {{15, 0}},
         15,
         Ending::Full,
         AddOrder::InOrder,
         RemoveOrder::HighestValueFirst,
         false,
         true},
        {"highest first breaks ties to the earliest",
         {{3, 5}, {3, 5}},
         Op::Remove,
         '-',
         2,
         0,
         {{1, 5}, {3, 5}},
         {{6, 4}},
         2,
         Ending::None,
         AddOrder::InOrder,
         RemoveOrder::HighestValueFirst},
        {"removing from empty slots raises empty again",
         {{0, 5}, {0, 5}},
         Op::Remove,
         '-',
         1,
         1,
         {{0, 5}, {0, 5}},
         std::nullopt,
         0,
         Ending::Empty},
        {"dropping every empty slot leaves a full inventory",
         {{0, 5}, {0, 5}},
         Op::Remove,
         '-',
         1,
         1,
         {},
         std::nullopt,
         0,
         Ending::Full,
         AddOrder::InOrder,
         RemoveOrder::InOrder,
         false,
         true},
        {"a product's removal drops other empty slots too",
         {{0, 5, 'B'}, {4, 5, 'A'}},
         Op::RemoveOf,
         'A',
         2,
         0,
         {{2, 5, 'A'}},
         {{4, 2}},
         2,
         Ending::None,
         AddOrder::InOrder,
         RemoveOrder::InOrder,
         false,
         true},
        {"highest first among the product's slots",
         {{9, 9, 'B'}, {2, 5, 'A'}, {3, 5, 'A'}},
         Op::RemoveOf,
         'A',
         4,
         0,
         {{9, 9, 'B'}, {1, 5, 'A'}, {0, 5, 'A'}},
         {{14, 10}},
         4,
         Ending::None,
         AddOrder::InOrder,
         RemoveOrder::HighestValueFirst},
        {"without units of the product the first slot is picked",
         {{0, 5, 'A'}, {4, 5, 'B'}},
         Op::RemoveOf,
         'A',
         5,
         5,
         {{4, 5, 'B'}},
         std::nullopt,
         0,
         Ending::None,
         AddOrder::InOrder,
         RemoveOrder::HighestValueFirst,
         false,
         true},
        {"a removal larger than the stock",
         {{2, 5, 'A'}},
         Op::RemoveOf,
         'A',
         5,
         3,
         {{0, 5, 'A'}},
         {{2, 0}},
         2,
         Ending::Empty},
    };

    // The same inventory serves each case, so the slots and all four settings are assigned again;
    // otherwise a case would inherit the order or flags of the one before.
    for (const Case& c : cases) {
        // Adds the case's name to failure messages, which would otherwise point to the same lines
        // for each row.
        SCOPED_TRACE(c.name);
        Fill(c.slots);
        inventory->addOrder = c.addOrder;
        inventory->removeOrder = c.removeOrder;
        inventory->createSlotIfNeeded = c.createSlotIfNeeded;
        inventory->removeSlotIfEmpty = c.removeSlotIfEmpty;

        // Starts without a value in each round, so that no event at all can be told from an event
        // that reports an unchanged total.
        std::optional<std::pair<int32_t, int32_t>> changed;
        // Adds and removes share one list, so a case that expects one event also fails if the
        // other kind is raised alongside it.
        std::vector<std::pair<Resource*, int32_t>> moves;
        int full = 0, empty = 0;
        // Release yields bare tokens, which the end of the loop body passes to Remove. That has to
        // happen in each round, because the handlers capture this round's locals by reference
        // while the inventory lives on.
        auto t1 = inventory->OnAmountChanged.Add([&](int32_t o, int32_t n) { changed = {o, n}; }).Release();
        auto t2 = inventory->OnAdd.Add([&](Resource* r, int32_t n) { moves.emplace_back(r, n); }).Release();
        auto t3 = inventory->OnRemove.Add([&](Resource* r, int32_t n) { moves.emplace_back(r, n); }).Release();
        auto t4 = inventory->OnFull.Add([&] { ++full; }).Release();
        auto t5 = inventory->OnEmpty.Add([&] { ++empty; }).Release();

        // '-' gives null, so a plain Add or Remove is expected to report a null resource even when
        // the slots it touched hold a product, as in the row that removes 6 units from two 'A'
        // slots.
        Resource* product = Product(c.product);
        int32_t leftover = 0;
        switch (c.op) {
            case Op::Add:
                leftover = inventory->Add(c.amount);
                break;
            case Op::AddOf:
                leftover = inventory->Add(product, c.amount);
                break;
            case Op::Remove:
                leftover = inventory->Remove(c.amount);
                break;
            case Op::RemoveOf:
                leftover = inventory->Remove(product, c.amount);
                break;
        }

        // For an add this is what did not fit, for a remove what was missing: taking 5 from a slot
        // that holds 2 gives 3.
        EXPECT_EQ(leftover, c.leftover);
        EXPECT_EQ(Slots(), c.after);
        EXPECT_EQ(changed, c.changed);
        if (c.moved) {
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(moves[0].first, product);
            EXPECT_EQ(moves[0].second, c.moved);
        } else {
            EXPECT_TRUE(moves.empty());
        }
        // The raises are counted rather than flagged, so a second raise within one operation fails
        // too.
        EXPECT_EQ(full, c.ending == Ending::Full ? 1 : 0);
        EXPECT_EQ(empty, c.ending == Ending::Empty ? 1 : 0);

        for (auto t : {t1, t4, t5}) {
            inventory->OnAmountChanged.Remove(t);
            inventory->OnFull.Remove(t);
            inventory->OnEmpty.Remove(t);
        }
        inventory->OnAdd.Remove(t2);
        inventory->OnRemove.Remove(t3);
    }
}

// Adding 5 to empty slots of 2 and 3 fills both exactly, so a single call sets off slot, change,
// add and full events. Within a layer the object's own event comes first, then the Any event, then
// the editor event where there is one.
TEST_F(InventoryTest, TheUpdateStepRaisesEachLayerInOrderAfterTheSlots) {
    Fill({{0, 2, 'A'}, {0, 3, 'A'}});
    std::vector<std::string> calls;
    // Only the second slot gets a handler of its own, so the first one shows up in the log through
    // the static event alone.
    Keep(inventory->slots[1].OnAdd.Add([&](int32_t n) { calls.push_back("slot add " + std::to_string(n)); }));
    auto slotAny = Slot::OnAnyAdd.Add([&](int32_t n) { calls.push_back("any slot add " + std::to_string(n)); });
    Keep(inventory->OnAmountChanged.Add(
        [&](int32_t o, int32_t n) { calls.push_back("changed " + std::to_string(o) + " " + std::to_string(n)); }));
    // The sender is compared with this inventory, so an event raised on behalf of another one
    // would show up as a different line.
    Keep(inventory->OnAnyAmountChanged.Add([&](Inventory* i, int32_t, int32_t) {
        calls.push_back(i == inventory ? "any changed" : "any changed from elsewhere");
    }));
    Keep(inventory->onAmountChangedEvent.AddListener([&] { calls.push_back("editor changed"); }));
    Keep(inventory->OnAdd.Add(
        [&](Resource* r, int32_t n) { calls.push_back(r->Name() + " added " + std::to_string(n)); }));
    Keep(inventory->OnAnyAdd.Add([&](Inventory*, Resource*, int32_t) { calls.push_back("any added"); }));
    Keep(inventory->onAddEvent.AddListener([&] { calls.push_back("editor added"); }));
    Keep(inventory->OnFull.Add([&] { calls.push_back("full"); }));
    Keep(inventory->OnAnyFull.Add([&](Inventory*) { calls.push_back("any full"); }));
    Keep(inventory->onFullEvent.AddListener([&] { calls.push_back("editor full"); }));

    EXPECT_EQ(inventory->Add(a, 5), 0);
    // The event is static and outlives the test while its handler writes to a local list, so it is
    // detached before the test returns.
    Slot::OnAnyAdd.Remove(slotAny);
    // Both slots are visited in order; the slot handler added through the list stays on the slot.
    EXPECT_EQ(calls, (std::vector<std::string>{"any slot add 2", "slot add 3", "any slot add 3", "changed 0 5",
                                               "any changed", "editor changed", "Apples added 5", "any added",
                                               "editor added", "full", "any full", "editor full"}));
}

TEST_F(InventoryTest, SlotsAreValuesThatStickWhenWrittenBack) {
    Fill({{1, 5, 'A'}});
    int changes = 0;
    // This is a value, not a reference: changing it leaves the list alone until SetSlot stores it.
    Slot copy = (*inventory)[0];
    Keep(copy.OnChanged.Add([&](int32_t, int32_t) { ++changes; }));
    copy.SetAmount(4);
    EXPECT_EQ(inventory->Amount(), 1);  // not written back yet
    inventory->SetSlot(0, copy);
    EXPECT_EQ(inventory->Amount(), 4);
    // The counter stands at 1 from setting the copy to 4. This add takes the stored slot from 4 to
    // 5 and makes it 2, so SetSlot itself must not raise a change.
    inventory->Add(1);
    EXPECT_EQ(changes, 2);  // the handler came along with the copy

    EXPECT_EQ((*inventory)[3].Amount(), 0);  // outside the list: an error, and an empty slot
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no slot 3"));
}

TEST_F(InventoryTest, ClearRaisesOnlySlotEventsAndSetAmountCountsFromZero) {
    Fill({{2, 5}, {3, 5}});
    int slotChanges = 0;
    auto token = Slot::OnAnyChanged.Add([&](int32_t, int32_t) { ++slotChanges; });
    std::vector<std::pair<int32_t, int32_t>> totals;
    std::vector<std::pair<Resource*, int32_t>> adds;
    Keep(inventory->OnAmountChanged.Add([&](int32_t o, int32_t n) { totals.emplace_back(o, n); }));
    Keep(inventory->OnAdd.Add([&](Resource* r, int32_t n) { adds.emplace_back(r, n); }));

    // Emptying the two slots gives one slot change each, but the inventory's own total event stays
    // silent, so a listener to OnAmountChanged does not learn of a clear.
    inventory->Clear();
    EXPECT_EQ(slotChanges, 2);
    EXPECT_TRUE(totals.empty());
    EXPECT_EQ(inventory->Amount(), 0);

    inventory->Add(3);
    // Forgets the events of the preceding add, so that the lists hold only what SetAmount raises.
    totals.clear();
    adds.clear();
    // The 3 units already there go without being reported, so the event says 0 to 8 rather than 3
    // to 8, and all 8 count as added with a null resource. The slots hold 10 in total, so
    // everything fits.
    inventory->SetAmount(8);
    EXPECT_EQ(totals, (std::vector<std::pair<int32_t, int32_t>>{{0, 8}}));
    EXPECT_EQ(adds, (std::vector<std::pair<Resource*, int32_t>>{{nullptr, 8}}));
    Slot::OnAnyChanged.Remove(token);

    // With this set, Clear takes the slots themselves out of the list instead of leaving them at
    // 0.
    inventory->removeSlotIfEmpty = true;
    inventory->Clear();
    EXPECT_TRUE(inventory->slots.empty());
}

TEST_F(InventoryTest, TotalsAndQueries) {
    Fill({{2, 4, 'A'}, {3, 4, 'B'}, {2, 4, 'A'}});
    // The slots sum to 2 + 3 + 2 = 7 of 12, which leaves room for 5. The two 'A' slots hold 4
    // together, so the queries by product must add up all matching slots.
    EXPECT_EQ(inventory->Amount(), 7);
    EXPECT_EQ(inventory->MaxAmount(), 12);
    EXPECT_EQ(inventory->Remaining(), 5);
    EXPECT_FLOAT_EQ(inventory->Percent(), 7.f / 12.f);
    EXPECT_EQ(inventory->GetAmountOf(a), 4);
    EXPECT_TRUE(inventory->Contains(a, 4));
    EXPECT_FALSE(inventory->Contains(a, 5));
    // Asking for 0 units of a product holds, while a null resource does not count as contained
    // even for 0.
    EXPECT_TRUE(inventory->Contains(b, 0));
    EXPECT_FALSE(inventory->Contains(nullptr, 0));

    // Capacities beyond the 32-bit range saturate rather than wrap.
    Fill({{Max, Max}, {Max, Max}});
    // The true sum would be 4294967294, so it is held at the 32-bit maximum. Amount and capacity
    // then match, and the inventory counts as full.
    EXPECT_EQ(inventory->Amount(), Max);
    EXPECT_EQ(inventory->MaxAmount(), Max);
    EXPECT_TRUE(inventory->IsFull());
    Fill({});
    // Without slots, 0 of 0 counts as full and empty at once, and the percentage is 0 rather than
    // the result of a division by zero.
    EXPECT_TRUE(inventory->IsFull());
    EXPECT_TRUE(inventory->IsEmpty());
    EXPECT_EQ(inventory->Percent(), 0.f);
}

}  // namespace
}  // namespace bank_test
