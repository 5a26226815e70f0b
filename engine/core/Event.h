// Event<Args...>: synchronous multicast with identity-based removal and handlers that die with their object.
#pragma once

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

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (Raise* r = raising_; r; r = r->outer) r->eventGone = true;
    }

    // A lambda or free function; keep the token to remove it.
    EventToken Add(Handler fn) { return Push(std::move(fn), nullptr, {}, {}); }

    // A lambda tied to an object: skipped once the object is destroyed.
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
            if (!e->removed && e->obj == obj && e->key == key) return true;
        return false;
    }

    void Clear() {
        for (auto i = entries_.size(); i-- > 0;) Erase(i);
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    // Runs the handlers present when the raise began, in the order added. A handler removed during the
    // raise is not called; one whose object died is skipped.
    void Invoke(Args... args) {
        if (entries_.empty()) return;
        Raise raise{raising_};
        raising_ = &raise;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];  // stable: entries are boxed and only marked during a raise
            if (e.removed || (e.owned && !e.owner.Alive())) continue;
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

    EventToken Push(Handler fn, const void* obj, detail::MemberKey key, detail::LifeHandle owner) {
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
};

}  // namespace engine
