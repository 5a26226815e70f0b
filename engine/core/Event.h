// Event<Args...>: synchronous multicast with identity-based removal and handlers that die with their object.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Names a lambda handler so it can be removed later.
struct EventToken {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
uint64_t NextEventToken();

// How a subscription reaches its event; the event clears it when it goes first.
struct EventLink {
    void* event = nullptr;
    void (*remove)(void* event, uint64_t token) = nullptr;
};

template <class C>
LifeHandle LifeOfOwner(const C* owner) {
    if constexpr (std::is_base_of_v<Object, C>) {
        return owner ? owner->LifeOf() : LifeHandle{};
    } else if constexpr (std::is_polymorphic_v<C>) {
        auto* obj = dynamic_cast<const Object*>(owner);
        return obj ? obj->LifeOf() : LifeHandle{};
    } else {
        return {};
    }
}

using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;
template <class M>
MemberKey KeyOf(M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey));
    MemberKey key{};
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
}
}  // namespace detail

// A handler added without an owner, removed when the subscription goes: held by the object whose state
// the handler reaches, it can never outlive that object. Dropping it unheld removes the handler at once.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : link_(std::move(o.link_)), token_(std::exchange(o.token_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            link_ = std::move(o.link_);
            token_ = std::exchange(o.token_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now.
    void Reset() {
        if (auto link = link_.lock(); link && link->event) link->remove(link->event, token_);
        link_.reset();
        token_ = 0;
    }
    // Leaves the handler for the event's whole life, for one that reaches nothing that can go first.
    EventToken Release() {
        link_.reset();
        return EventToken{std::exchange(token_, 0)};
    }
    explicit operator bool() const { return token_ != 0; }

private:
    template <class...>
    friend class Event;
    Subscription(std::weak_ptr<detail::EventLink> link, uint64_t token) : link_(std::move(link)), token_(token) {}
    std::weak_ptr<detail::EventLink> link_;
    uint64_t token_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (link_) link_->event = nullptr;
        for (Raise* r = raising_; r; r = r->outer) r->eventGone = true;
    }

    // A lambda or free function, there until the subscription goes.
    Subscription Add(Handler fn) {
        if (!link_) link_ = std::make_shared<detail::EventLink>(detail::EventLink{this, &RemoveByLink});
        EventToken token = Push(std::move(fn), nullptr, {}, {});
        return Subscription(link_, token.value);
    }

    // A lambda tied to an object: skipped once the object is destroyed, then dropped.
    EventToken Add(const Object* owner, Handler fn) {
        return Push(std::move(fn), nullptr, {}, owner ? owner->LifeOf() : detail::LifeHandle{});
    }

    // A member function; removed by the same object and member.
    template <class C>
    void Add(C* obj, void (C::*member)(Args...)) {
        Push([obj, member](Args... a) { (obj->*member)(a...); }, obj, detail::KeyOf(member),
             detail::LifeOfOwner<C>(obj));
    }

    void Remove(EventToken token) {
        if (!token) return;
        for (auto i = entries_.size(); i-- > 0;)
            if (!entries_[i]->removed && entries_[i]->token == token.value) return Erase(i);
    }

    void Remove(Subscription& subscription) { subscription.Reset(); }

    // Removes the most recently added copy of this handler; absent handlers are ignored.
    template <class C>
    void Remove(C* obj, void (C::*member)(Args...)) {
        auto key = detail::KeyOf(member);
        for (auto i = entries_.size(); i-- > 0;) {
            auto& e = *entries_[i];
            if (!e.removed && e.obj == obj && e.key == key) return Erase(i);
        }
    }

    template <class C>
    bool Contains(C* obj, void (C::*member)(Args...)) const {
        auto key = detail::KeyOf(member);
        for (auto& e : entries_)
            if (Live(*e) && e->obj == obj && e->key == key) return true;
        return false;
    }

    void Clear() {
        for (auto i = entries_.size(); i-- > 0;) Erase(i);
    }

    // Live handlers: removed ones and those of destroyed owners do not count.
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += Live(*e) ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    // Runs the handlers present when the raise began, in the order added. A handler removed during the
    // raise is not called; one whose object died is skipped and dropped.
    void Invoke(Args... args) {
        if (entries_.empty()) return;
        Raise raise{raising_};
        raising_ = &raise;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];  // stable: entries are boxed and only marked during a raise
            if (e.removed) continue;
            if (!Live(e)) {
                Erase(i);
                continue;
            }
            e.fn(args...);
            if (raise.eventGone) return;
        }
        raising_ = raise.outer;
        if (!raising_ && pendingErase_) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Handler fn;
        uint64_t token = 0;
        const void* obj = nullptr;
        detail::MemberKey key{};
        detail::LifeHandle owner;
        bool owned = false;
        bool removed = false;
    };
    struct Raise {
        Raise* outer;
        bool eventGone = false;
    };

    static bool Live(const Entry& e) { return !e.removed && (!e.owned || e.owner.Alive()); }

    static void RemoveByLink(void* event, uint64_t token) { static_cast<Event*>(event)->Remove(EventToken{token}); }

    EventToken Push(Handler fn, const void* obj, detail::MemberKey key, detail::LifeHandle owner) {
        // Owners destroyed since the last raise leave with the next add once the list has doubled, so an
        // event that is added to but rarely raised does not grow with every destroyed subscriber.
        if (!raising_ && entries_.size() >= pruneAt_) {
            std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !Live(*e); });
            pruneAt_ = std::max<size_t>(8, 2 * entries_.size());
        }
        auto e = std::make_unique<Entry>();
        e->fn = std::move(fn);
        e->token = detail::NextEventToken();
        e->obj = obj;
        e->key = key;
        e->owned = !owner.Empty();
        e->owner = std::move(owner);
        entries_.push_back(std::move(e));
        return EventToken{entries_.back()->token};
    }

    void Erase(size_t i) {
        if (raising_) {
            entries_[i]->removed = true;
            pendingErase_ = true;
        } else {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        pendingErase_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    Raise* raising_ = nullptr;
    bool pendingErase_ = false;
    size_t pruneAt_ = 8;
    std::shared_ptr<detail::EventLink> link_;  // made on the first subscription
};

}  // namespace engine
