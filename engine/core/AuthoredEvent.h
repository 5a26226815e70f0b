// AuthoredEvent<Args...>: an event list authored in content (target, registered method, optional constant
// argument) plus listeners added by code. Invoke runs the authored calls, then the listeners.
#pragma once

#include <string>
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
};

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
        calls_.push_back({Ref<Object>(target), std::move(method), std::move(argument), m});
        return true;
    }
    const std::vector<AuthoredCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    EventToken AddListener(typename Event<Args...>::Handler fn) { return listeners_.Add(std::move(fn)); }
    EventToken AddListener(const Object* owner, typename Event<Args...>::Handler fn) {
        return listeners_.Add(owner, std::move(fn));
    }
    template <class C>
    void AddListener(C* obj, void (C::*member)(Args...)) {
        listeners_.Add(obj, member);
    }
    void RemoveListener(EventToken token) { listeners_.Remove(token); }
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
                if (t && c.resolved) c.resolved->call(t, c.argument);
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
// [{"target": "id", "method": "Play", "argument": 3}, ...].
void ReadCalls(std::vector<AuthoredCall>& calls, const Json& j, ReadContext& ctx);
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
            .read = [](void* v, const Json& j,
                       ReadContext& ctx) { detail::ReadCalls(static_cast<E*>(v)->calls_, j, ctx); },
            .write = [](const void* v, Json& out) { detail::WriteCalls(static_cast<const E*>(v)->calls_, out); },
        };
        return ops;
    }
};

}  // namespace engine
