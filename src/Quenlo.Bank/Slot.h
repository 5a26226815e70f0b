// One slot of an inventory: an amount, a capacity and the resource it holds (none takes any), with its
// change, add and remove events. Slots are values: read a copy, change it, write it back.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Bank {

class Resource;

// A slot's instance event. Copies of a slot share one handler list, so a handler added through a copy stays
// with the slot once the copy is written back.
template <class... Args>
class SlotEvent {
public:
    using Handler = typename engine::Event<Args...>::Handler;

    SlotEvent() : event_(std::make_shared<engine::Event<Args...>>()) {}

    engine::Subscription Add(Handler fn) { return event_->Add(std::move(fn)); }
    engine::EventToken Add(const engine::Object* owner, Handler fn) { return event_->Add(owner, std::move(fn)); }
    template <class C>
    void Add(C* obj, void (C::*member)(Args...)) {
        event_->Add(obj, member);
    }
    void Remove(engine::EventToken token) { event_->Remove(token); }
    void Remove(engine::Subscription& subscription) { subscription.Reset(); }
    template <class C>
    void Remove(C* obj, void (C::*member)(Args...)) {
        event_->Remove(obj, member);
    }
    size_t Count() const { return event_->Count(); }
    void Invoke(Args... args) {
        auto keep = event_;  // a handler may overwrite the slot that holds this event
        keep->Invoke(args...);
    }

private:
    std::shared_ptr<engine::Event<Args...>> event_;
};

class Slot {
public:
    int32_t amount = 0;
    int32_t maxAmount = 0;
    engine::Ref<Quenlo::Bank::Resource> resource;
    SlotEvent<int32_t, int32_t> OnChanged;                       // old, new
    static inline engine::Event<int32_t, int32_t> OnAnyChanged;  // old, new
    SlotEvent<int32_t> OnAdd;                                    // units added
    static inline engine::Event<int32_t> OnAnyAdd;
    SlotEvent<int32_t> OnRemove;  // units removed
    static inline engine::Event<int32_t> OnAnyRemove;

    static void Describe(engine::Schema<Slot>& s);

    int32_t Amount() const { return amount; }
    // Raises the change events, also when the value is unchanged.
    void SetAmount(int32_t value);
    int32_t MaxAmount() const { return maxAmount; }
    Quenlo::Bank::Resource* Resource() const { return resource.Get(); }
    int32_t Remaining() const;
    bool IsFull() const { return amount == maxAmount; }
    bool IsEmpty() const { return amount == 0; }

    // Each returns the part of `count` that did not fit or was not there. An add never lowers the amount
    // and a remove never raises it, even in a slot holding more than its capacity.
    int32_t Add(int32_t count);
    // A slot of another resource takes nothing and raises nothing.
    int32_t Add(Quenlo::Bank::Resource* currency, int32_t count);
    int32_t Remove(int32_t count);
    int32_t Remove(Quenlo::Bank::Resource* currency, int32_t count);
    void Fill() { SetAmount(maxAmount); }
    void Clear() { SetAmount(0); }
    void SetMaxAmount(int32_t max) { maxAmount = max; }
    void SetResource(Quenlo::Bank::Resource* value) { resource.Reset(value); }
    bool Holds(const Quenlo::Bank::Resource* currency) const { return resource.Get() == currency; }

    // A slot with those values and no handlers.
    static Slot CreateSlot(Quenlo::Bank::Resource* currency, int32_t amount, int32_t maxAmount);
};

}  // namespace Quenlo::Bank
