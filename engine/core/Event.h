// Event<Args...>: synchronous multicast with identity-based removal and handlers that die with their object.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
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
        if (index_) {
            auto it = index_->byToken.find(token.value);
            if (it != index_->byToken.end()) Erase(*it->second);
            return;
        }
        for (auto i = entries_.size(); i-- > 0;)
            if (!entries_[i]->removed && entries_[i]->token == token.value) return Erase(*entries_[i]);
    }

    void Remove(Subscription& subscription) { subscription.Reset(); }

    // Removes the most recently added copy of this handler; absent handlers are ignored.
    template <class C>
    void Remove(C* obj, void (C::*member)(Args...)) {
        auto key = detail::KeyOf(member);
        if (index_) {
            auto it = index_->byMember.find(MemberSlot{obj, key});
            if (it != index_->byMember.end() && !it->second.empty()) Erase(*it->second.back());
            return;
        }
        for (auto i = entries_.size(); i-- > 0;) {
            auto& e = *entries_[i];
            if (!e.removed && e.obj == obj && e.key == key) return Erase(e);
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
        if (raising_) {
            for (auto& e : entries_) Erase(*e);  // only marks: the raise still walks the list
            return;
        }
        entries_.clear();
        index_.reset();
        removedCount_ = 0;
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
                Erase(e);
                continue;
            }
            e.fn(args...);
            if (raise.eventGone) return;
        }
        raising_ = raise.outer;
        Settle();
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
    // A long list (a class-wide event that many objects hear) finds what it removes through an index and
    // leaves a mark in its place, so a teardown of many subscribers stays linear; a short one just scans.
    static constexpr size_t kIndexAt = 32;
    struct MemberSlot {
        const void* obj;
        detail::MemberKey key;
        friend bool operator==(const MemberSlot&, const MemberSlot&) = default;
    };
    struct MemberSlotHash {
        size_t operator()(const MemberSlot& m) const {
            size_t h = std::hash<const void*>{}(m.obj);
            for (unsigned char c : m.key) h = h * 131 + c;
            return h;
        }
    };
    struct Index {
        std::unordered_map<uint64_t, Entry*> byToken;
        std::unordered_map<MemberSlot, std::vector<Entry*>, MemberSlotHash> byMember;  // in the order added
    };

    static bool Live(const Entry& e) { return !e.removed && (!e.owned || e.owner.Alive()); }

    static void RemoveByLink(void* event, uint64_t token) { static_cast<Event*>(event)->Remove(EventToken{token}); }

    EventToken Push(Handler fn, const void* obj, detail::MemberKey key, detail::LifeHandle owner) {
        // Owners destroyed since the last raise leave with the next add once the list has doubled, so an
        // event that is added to but rarely raised does not grow with every destroyed subscriber.
        if (!raising_ && entries_.size() >= pruneAt_) {
            std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
                if (Live(*e)) return false;
                if (index_ && !e->removed) DropFromIndex(*e);
                return true;
            });
            removedCount_ = 0;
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
        Entry& added = *entries_.back();
        if (index_)
            AddToIndex(added);
        else if (entries_.size() >= kIndexAt)
            BuildIndex();
        return EventToken{added.token};
    }

    void BuildIndex() {
        index_ = std::make_unique<Index>();
        for (auto& e : entries_)
            if (!e->removed) AddToIndex(*e);
    }
    void AddToIndex(Entry& e) {
        index_->byToken[e.token] = &e;
        if (e.obj) index_->byMember[MemberSlot{e.obj, e.key}].push_back(&e);
    }
    void DropFromIndex(const Entry& e) {
        index_->byToken.erase(e.token);
        if (!e.obj) return;
        auto it = index_->byMember.find(MemberSlot{e.obj, e.key});
        if (it == index_->byMember.end()) return;
        auto& list = it->second;
        for (auto i = list.size(); i-- > 0;)
            if (list[i] == &e) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        if (list.empty()) index_->byMember.erase(it);
    }

    void Erase(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        if (index_) DropFromIndex(e);
        ++removedCount_;
        Settle();
    }

    // Outside a raise: a short list drops its marks at once, a long one once they are half of it.
    void Settle() {
        if (raising_ || removedCount_ == 0) return;
        if (!index_ || 2 * removedCount_ >= entries_.size()) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        removedCount_ = 0;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    Raise* raising_ = nullptr;
    size_t removedCount_ = 0;  // entries marked removed and not yet dropped
    std::unique_ptr<Index> index_;
    size_t pruneAt_ = 8;
    std::shared_ptr<detail::EventLink> link_;  // made on the first subscription
};

}  // namespace engine
