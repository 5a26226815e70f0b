// AuthoredEvent<Args...>: an event list authored in content (target, registered method, an optional
// constant argument or the raised one) plus listeners added by code. Invoke runs the authored calls, then
// the listeners.
#pragma once

#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

// One authored call: a method registered on the target's type, with its constant argument.
struct AuthoredCall {
    Ref<Object> target;
    std::string method;
    CallArgument argument;
    const MethodInfo* resolved = nullptr;  // looked up against the target's type when the call is set
    bool forward = false;                  // passes the event's raised argument instead of `argument`
};

namespace detail {
// What an event raises, for the calls that forward it.
struct RaisedInfo {
    size_t count = 0;
    const char* kind = nullptr;  // of the one argument, when a call can take it
    const std::type_info* objectType = nullptr;
    const TypeInfo* (*objectTypeInfo)() = nullptr;
};

template <class... Args>
RaisedInfo RaisedOf() {
    RaisedInfo info;
    info.count = sizeof...(Args);
    if constexpr (sizeof...(Args) == 1) {
        using D = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        if constexpr (std::is_pointer_v<D>) {
            using P = std::remove_cv_t<std::remove_pointer_t<D>>;
            info.kind = "object";
            info.objectType = &typeid(P);
            info.objectTypeInfo = &TypeRegistry::Of<P>;
        } else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int32_t> || std::is_same_v<D, float> ||
                             std::is_same_v<D, std::string>) {
            info.kind = ArgumentKind<D>::name;
        }
    }
    return info;
}

// Why the method cannot take what the event raises; empty when it can.
std::string ForwardProblem(const MethodInfo& method, const RaisedInfo& raised);

template <class A>
CallArgument ToCallArgument(const A& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_cv_t<std::remove_pointer_t<D>>;
        auto* p = const_cast<P*>(a);
        if constexpr (std::is_base_of_v<Object, P>)
            return CallArgument(std::in_place_type<Ref<Object>>, p);
        else if constexpr (std::is_polymorphic_v<P>)
            return CallArgument(std::in_place_type<Ref<Object>>, dynamic_cast<Object*>(p));
        else
            return {};
    } else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int32_t> || std::is_same_v<D, float> ||
                         std::is_same_v<D, std::string>) {
        return CallArgument(std::in_place_type<D>, a);
    } else {
        return {};
    }
}

template <class... Args>
CallArgument RaisedArgument(const Args&... args) {
    if constexpr (sizeof...(Args) == 1)
        return ToCallArgument(args...);
    else
        return {};
}
}  // namespace detail

template <class... Args>
class AuthoredEvent {
public:
    AuthoredEvent() = default;
    AuthoredEvent(const AuthoredEvent&) = delete;
    AuthoredEvent& operator=(const AuthoredEvent&) = delete;

    // Adds an authored call from code; false (and nothing added) when the target's type has no such method.
    bool AddCall(Object* target, std::string method, CallArgument argument = {}) {
        const MethodInfo* m = Resolve(target, method);
        if (!m) return false;
        calls_.push_back({Ref<Object>(target), std::move(method), std::move(argument), m, false});
        return true;
    }
    // Adds a call that passes the raised argument on; false when the method cannot take it.
    bool AddForwardingCall(Object* target, std::string method) {
        const MethodInfo* m = Resolve(target, method);
        if (!m || !detail::ForwardProblem(*m, detail::RaisedOf<Args...>()).empty()) return false;
        calls_.push_back({Ref<Object>(target), std::move(method), {}, m, true});
        return true;
    }
    const std::vector<AuthoredCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    Subscription AddListener(typename Event<Args...>::Handler fn) { return listeners_.Add(std::move(fn)); }
    EventToken AddListener(const Object* owner, typename Event<Args...>::Handler fn) {
        return listeners_.Add(owner, std::move(fn));
    }
    template <class C>
    void AddListener(C* obj, void (C::*member)(Args...)) {
        listeners_.Add(obj, member);
    }
    void RemoveListener(EventToken token) { listeners_.Remove(token); }
    void RemoveListener(Subscription& subscription) { subscription.Reset(); }
    template <class C>
    void RemoveListener(C* obj, void (C::*member)(Args...)) {
        listeners_.Remove(obj, member);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

    // Authored calls in list order (a destroyed target is skipped), then the code listeners.
    void Invoke(Args... args) {
        if (!calls_.empty()) {
            // A called method may edit the list; run the list as it was when the raise began.
            auto calls = calls_;
            for (auto& c : calls) {
                Object* t = c.target.Get();
                if (t && c.resolved) c.resolved->call(t, c.forward ? detail::RaisedArgument(args...) : c.argument);
            }
        }
        listeners_.Invoke(args...);
    }

    static const MethodInfo* Resolve(const Object* target, std::string_view method) {
        if (!target) return nullptr;
        const TypeInfo* type = TypeRegistry::Of(*target);
        return type ? type->FindMethod(method) : nullptr;
    }

private:
    template <class M, class>
    friend struct FieldCodec;
    std::vector<AuthoredCall> calls_;
    Event<Args...> listeners_;
};

namespace detail {
// The JSON form of an authored call list (AuthoredEvent.cpp):
// [{"target": "id", "method": "Play", "argument": 3}, {"target": "id", "method": "Show", "forward": true}].
void ReadCalls(std::vector<AuthoredCall>& calls, const Json& j, ReadContext& ctx, const RaisedInfo& raised);
void WriteCalls(const std::vector<AuthoredCall>& calls, Json& out);
void CopyCalls(const std::vector<AuthoredCall>& src, std::vector<AuthoredCall>& dst, CloneContext& ctx);
}  // namespace detail

template <class... Args>
struct FieldCodec<AuthoredEvent<Args...>> : detail::Codec<AuthoredEvent<Args...>> {
    using E = AuthoredEvent<Args...>;
    static const FieldOps& Ops() {
        static const FieldOps ops{
            .kind = FieldKind::Event,
            .copy =
                [](const void* s, void* d, CloneContext& ctx) {
                    detail::CopyCalls(static_cast<const E*>(s)->calls_, static_cast<E*>(d)->calls_, ctx);
                },
            .read =
                [](void* v, const Json& j, ReadContext& ctx) {
                    detail::ReadCalls(static_cast<E*>(v)->calls_, j, ctx, detail::RaisedOf<Args...>());
                },
            .write = [](const void* v, Json& out) { detail::WriteCalls(static_cast<const E*>(v)->calls_, out); },
        };
        return ops;
    }
};

}  // namespace engine
